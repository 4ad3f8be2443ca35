// The application object: the device language from the locale, the platform bridge, the running
// application, its settings store and the log line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/Application.h"

namespace engine {
namespace {

class TestApp : public Application {
public:
    TestApp() : Application(AppIdentity{"", "cardtable", "Card table"}) {}
    bool applicationDidFinishLaunching() override { return true; }
};

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // The old value is copied before the variable is changed, because the text getenv
            // points to may not survive setenv. An empty optional records that the variable was
            // not set at all.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Restoring in reverse means that a name listed twice ends with its oldest value, the one
        // it had before the scope.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Language, LocaleStringsMapToTheGamesLanguages) {
    const auto T = LanguageType::CHINESE_TRADITIONAL, S = LanguageType::CHINESE, J = LanguageType::JAPANESE,
               K = LanguageType::KOREAN, E = LanguageType::ENGLISH;
    // A script tag outweighs the region: zh-Hant-CN is traditional and zh-Hans-HK simplified.
    // Without one, TW, HK and MO give traditional and other Chinese locales simplified. Letter
    // case does not matter, and a hyphen counts like an underscore. The whole language code has to
    // match, so kok_IN is not taken for Korean.
    const std::pair<const char*, LanguageType> rows[] = {
        {"zh_TW.UTF-8", T}, {"zh_HK", T},        {"zh_MO.UTF-8", T}, {"zh-Hant", T},      {"zh_Hant_TW", T},
        {"zh-Hant-CN", T},  {"ZH_tw", T},        {"zh_CN.UTF-8", S}, {"zh_SG", S},        {"zh", S},
        {"zh-Hans-HK", S},  {"zh_CN.GB18030", S}, {"ja_JP.UTF-8", J}, {"ja", J},          {"ko_KR.eucKR", K},
        {"ko", K},          {"en_US.UTF-8", E},  {"fr_FR", E},       {"de", E},           {"C", E},
        {"POSIX", E},       {"C.UTF-8", E},      {"", E},            {"kok_IN", E},       {"jv_ID", E},
        {"zza", E},
    };
    for (const auto& [locale, expected] : rows) EXPECT_EQ(languageFromLocale(locale), expected) << locale;
}

TEST(Language, EnvironmentIsReadInTheDesktopsOrder) {
    struct Row {
        // Null leaves the variable unset and "" sets it to nothing; both must make the search go
        // on to the next variable.
        const char *language, *lcAll, *lcMessages, *lang;
        LanguageType expected;
    } rows[] = {
        {"ja:en", "ko_KR.UTF-8", "zh_TW", "en_US", LanguageType::JAPANESE},
        {":zh_TW:en", nullptr, nullptr, "en_US", LanguageType::CHINESE_TRADITIONAL},  // first non-empty entry
        {"", "ko_KR.UTF-8", "zh_TW", "en_US", LanguageType::KOREAN},
        {nullptr, "", "zh_HK.UTF-8", "en_US", LanguageType::CHINESE_TRADITIONAL},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", LanguageType::CHINESE},
        {":", nullptr, nullptr, "ja_JP", LanguageType::JAPANESE},
        {nullptr, nullptr, nullptr, "C", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, nullptr, LanguageType::ENGLISH},
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE is a list split at colons, so ":"
    // alone holds no entry and the row falls through to LANG, which gives Japanese.
    for (const Row& r : rows) {
        // Lives for one pass of the loop, so each row starts from the variables as they were
        // before the test.
        ScopedEnv env{{"LANGUAGE", r.language}, {"LC_ALL", r.lcAll}, {"LC_MESSAGES", r.lcMessages}, {"LANG", r.lang}};
        // Unset variables are printed as a dash, because streaming a null character pointer is
        // undefined behaviour.
        EXPECT_EQ(languageFromEnvironment(), r.expected)
            << (r.language ? r.language : "-") << " " << (r.lcAll ? r.lcAll : "-") << " "
            << (r.lcMessages ? r.lcMessages : "-") << " " << (r.lang ? r.lang : "-");
    }
}

TEST(PlatformBridge, CallsOnlyWhatIsRegisteredUnderTheExactName) {
    PlatformBridge bridge;
    int calls = 0;
    bridge.registerVoidMethod("org/game/Shell", "vibrate", "()V", [&] { ++calls; });
    bridge.registerIntMethod("org/game/Shell", "getScore", "()I", [] { return 42; });

    // With the signature left out, the void call looks for ()V and the int call below for ()I.
    EXPECT_TRUE(bridge.callStaticVoidMethod("org/game/Shell", "vibrate"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bridge.callStaticIntMethod("org/game/Shell", "getScore"), std::optional<int>(42));
    EXPECT_TRUE(bridge.hasMethod("org/game/Shell", "getScore", "()I"));

    // Any part that differs is a failed look-up: nothing is called.
    EXPECT_FALSE(bridge.callStaticVoidMethod("org/game/Other", "vibrate"));
    EXPECT_FALSE(bridge.callStaticVoidMethod("org/game/Shell", "vibrate", "(I)V"));
    EXPECT_FALSE(bridge.callStaticVoidMethod("org/game/Shell", "getScore", "()I")) << "an int method is not void";
    // An empty optional reports the failed look-up, so any int, zero included, remains a possible
    // result of a method.
    EXPECT_EQ(bridge.callStaticIntMethod("org/game/Shell", "getLevel"), std::nullopt);
    EXPECT_EQ(calls, 1);

    bridge.clear();
    EXPECT_FALSE(bridge.hasMethod("org/game/Shell", "vibrate", "()V"));
    EXPECT_EQ(bridge.callStaticIntMethod("org/game/Shell", "getScore"), std::nullopt);
}

TEST(Application, TheCurrentApplicationAndItsSettings) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("app-test-" + std::to_string(::getpid()));
    fs::remove_all(base);
    {
        TestApp first, second;
        first.makeCurrent();
        EXPECT_EQ(Application::getInstance(), &first);
        second.makeCurrent();
        EXPECT_EQ(Application::getInstance(), &second);
        EXPECT_NE(first.getDirector(), second.getDirector());

        first.setSettingsFolder((base / "a").string());
        Settings* a = first.getSettings();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->folder(), (base / "a").string());
        EXPECT_EQ(first.getSettings(), a) << "opened once";
        EXPECT_TRUE(a->setIntegerForKey("coins", 5));
        first.setSettingsFolder((base / "b").string());
        EXPECT_EQ(first.getSettings()->folder(), (base / "b").string());
        EXPECT_FALSE(first.getSettings()->hasKey("coins"));

        // Without a folder: the user's data folder (pointed at a temporary one here).
        ScopedEnv env{{"XDG_DATA_HOME", (base / "xdg").c_str()}};
        EXPECT_EQ(second.getSettings()->folder(), (base / "xdg" / "cardtable").string());
        EXPECT_TRUE(fs::is_directory(base / "xdg" / "cardtable"));
    }
    EXPECT_EQ(Application::getInstance(), nullptr) << "a destroyed application is not left current";
    fs::remove_all(base);
}

TEST(Log, OneLinePrefixedAndSilencedWhenOff) {
    testing::internal::CaptureStderr();
    {
        struct NamedApp : Application {
            NamedApp() : Application(AppIdentity{"cardtable", "cardtable", "Card table"}) {}
            bool applicationDidFinishLaunching() override { return true; }
        } named;
        log("deal %d of %s", 3, "ten");
        log("ends with a newline\n");
        setLogEnabled(false);
        log("not shown");
        logWarning("shown: %s", "a warning");
        setLogEnabled(true);
    }
    setLogPrefix("");
    log("without a prefix");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cardtable: deal 3 of ten\ncardtable: ends with a newline\ncardtable: shown: a warning\n"
              "without a prefix\n");
}

}  // namespace
}  // namespace engine
