// The application object, the device language and the platform bridge.

#include "engine/Application.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

// ---------------------------------------------------------------------------------------------------
// Device language
// ---------------------------------------------------------------------------------------------------

// A locale is "language[_territory][.codeset][@modifier]" (POSIX) or a BCP 47 tag "zh-Hant-TW".
// Chinese written in traditional characters: the Hant script, or Taiwan, Hong Kong and Macau without an
// explicit Hans script.
LanguageType languageFromLocale(const std::string& locale) {
    std::string s;
    // Only the part before the codeset or modifier is kept, in lower case, so "zh_TW.UTF-8" goes
    // on as "zh_tw" and the comparisons below need just one spelling.
    for (char c : locale) {
        if (c == '.' || c == '@') break;  // codeset and modifier say nothing about the language
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char can hold for bytes above 127.
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> parts;
    std::string part;
    for (char c : s) {
        if (c == '_' || c == '-') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, so it is added here. This also means parts is never
    // empty and front() is valid: an empty locale gives one empty part and ends up as English.
    parts.push_back(part);
    const std::string& language = parts.front();
    if (language == "ja") return LanguageType::JAPANESE;
    if (language == "ko") return LanguageType::KOREAN;
    // Whole parts are compared, so "C", "POSIX" and every language without a case above fall back
    // to English.
    if (language != "zh") return LanguageType::ENGLISH;
    bool traditionalRegion = false;
    // A script subtag decides at once, while a region is only remembered until all parts have been
    // seen. "zh-Hans-HK" therefore returns CHINESE at "hans", and "zh_HK" reaches the end with the
    // flag set and returns CHINESE_TRADITIONAL.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hant") return LanguageType::CHINESE_TRADITIONAL;
        if (parts[i] == "hans") return LanguageType::CHINESE;
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") traditionalRegion = true;
    }
    return traditionalRegion ? LanguageType::CHINESE_TRADITIONAL : LanguageType::CHINESE;
}

// The variables are tried in the order listed, and the first one with a usable value decides
// alone. If its language is not supported the answer is English; later variables are not
// consulted.
LanguageType languageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset.
        if (!value || !value[0]) continue;
        std::string locale = value;
        if (std::strcmp(name, "LANGUAGE") == 0) {  // LANGUAGE is a priority list "zh_TW:zh_CN:en": its first entry counts
            std::size_t start = 0;
            std::string first;
            // Skips empty entries: for ":zh_TW" the first pass yields "" and moves start to 1, the
            // second yields "zh_TW". The bound may include size() because substr accepts that
            // position and returns an empty string; start then passes the end and the loop stops.
            while (start <= locale.size() && first.empty()) {
                std::size_t end = locale.find(':', start);
                if (end == std::string::npos) end = locale.size();
                first = locale.substr(start, end - start);
                start = end + 1;
            }
            // A list made only of colons names no language, so the next variable gets its turn.
            if (first.empty()) continue;
            locale = first;
        }
        return languageFromLocale(locale);
    }
    return LanguageType::ENGLISH;
}

// ---------------------------------------------------------------------------------------------------
// Platform bridge
// ---------------------------------------------------------------------------------------------------

void PlatformBridge::registerVoidMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, VoidMethod fn) {
    // Registering the same class path, method and signature again replaces the earlier function.
    void_[Key(classPath, method, signature)] = std::move(fn);
}

void PlatformBridge::registerIntMethod(const std::string& classPath, const std::string& method,
                                       const std::string& signature, IntMethod fn) {
    int_[Key(classPath, method, signature)] = std::move(fn);
}

// Looks in both tables, so true does not tell which of the two call functions will find the
// method.
bool PlatformBridge::hasMethod(const std::string& classPath, const std::string& method,
                               const std::string& signature) const {
    const Key key(classPath, method, signature);
    return void_.count(key) != 0 || int_.count(key) != 0;
}

bool PlatformBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                          const std::string& signature) {
    auto it = void_.find(Key(classPath, method, signature));
    // An empty function is treated like an unregistered one; false tells the caller that nothing
    // ran.
    if (it == void_.end() || !it->second) return false;
    it->second();
    return true;
}

std::optional<int> PlatformBridge::callStaticIntMethod(const std::string& classPath, const std::string& method,
                                                       const std::string& signature) {
    auto it = int_.find(Key(classPath, method, signature));
    // nullopt keeps "no such method" apart from a method that returned 0.
    if (it == int_.end() || !it->second) return std::nullopt;
    return it->second();
}

// ---------------------------------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------------------------------

// The first application made becomes the running one until another is made current; a destroyed
// application is never left behind as the running one.
Application::Application(AppIdentity identity) : identity_(std::move(identity)) {
    if (!current_) current_ = this;
    if (!identity_.logPrefix.empty()) setLogPrefix(identity_.logPrefix);
}

Application::~Application() {
    if (current_ == this) current_ = nullptr;
}

Application* Application::getInstance() { return current_; }

std::string Application::defaultSettingsFolder() const { return Settings::defaultFolder(identity_.dataFolderName); }

Settings* Application::getSettings() {
    if (!settings_)
        settings_ = std::make_unique<Settings>(settingsFolder_.empty() ? defaultSettingsFolder() : settingsFolder_,
                                               settingsSchema_);
    return settings_.get();
}

void Application::setSettingsFolder(std::string folder) {
    settingsFolder_ = std::move(folder);
    const std::string wanted = settingsFolder_.empty() ? defaultSettingsFolder() : settingsFolder_;
    if (settings_ && settings_->folder() != wanted) settings_.reset();
}

void Application::setSettingsSchema(SettingsSchema schema) {
    settingsSchema_ = std::move(schema);
    settings_.reset();
}

}  // namespace engine
