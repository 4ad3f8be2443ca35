// The application object, the device language and the platform bridge.
//
// One Application is "running" at a time: the one that the backend (or a test harness) made current with
// makeCurrent(); Application::getInstance() returns it. The first application constructed while none is
// current becomes current, and a destroyed application stops being current (getInstance() is then null).
// Each application owns its own Director and Settings, so two applications (or tables) can live in one
// process; only the accessor is shared.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

enum class LanguageType {
    ENGLISH = 0,
    CHINESE = 1,
    CHINESE_TRADITIONAL = 2,
    FRENCH = 3,
    ITALIAN = 4,
    GERMAN = 5,
    SPANISH = 6,
    DUTCH = 7,
    RUSSIAN = 8,
    KOREAN = 9,
    JAPANESE = 10,
};

// Maps locale strings (the first non-empty of LANGUAGE, LC_ALL, LC_MESSAGES, LANG; for LANGUAGE its
// first entry before ':'): zh_TW, zh_HK, zh-Hant… are traditional Chinese, any other zh simplified,
// ja Japanese, ko Korean, everything else English.
LanguageType languageFromLocale(const std::string& locale);
LanguageType languageFromEnvironment();

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// Static methods of the host shell, looked up by class path, method name and signature
// (for example "com/example/Activity", "getScore", "()I"). The shell or a test registers them; a
// look-up that fails returns nothing, and the caller skips the call.
class PlatformBridge {
public:
    using VoidMethod = std::function<void()>;
    using IntMethod = std::function<int()>;
    void registerVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                            VoidMethod fn);
    void registerIntMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                           IntMethod fn);
    bool hasMethod(const std::string& classPath, const std::string& method, const std::string& signature) const;
    // False when no such method is registered (nothing is called).
    bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature = "()V");
    // Empty when no such method is registered.
    std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                           const std::string& signature = "()I");
    void clear() { void_.clear(); int_.clear(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, VoidMethod> void_;
    std::map<Key, IntMethod> int_;
};

// What the program is called where the engine shows it. The application hands it over when it is
// made; the engine itself names no program.
struct AppIdentity {
    // Every line the engine writes on stderr reads "<logPrefix>: <text>" (just the text while empty).
    std::string logPrefix;
    // The default settings folder: $XDG_DATA_HOME/<dataFolderName>, else ~/.local/share/<dataFolderName>.
    std::string dataFolderName;
    // The title of the window a desktop backend opens, and of the view the application makes.
    std::string windowTitle;
};

class Application {
public:
    // A non-empty log prefix becomes the prefix of every engine line from here on (process-wide: a
    // problem found outside any application is reported under it too).
    explicit Application(AppIdentity identity = {});
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();
    void makeCurrent() { current_ = this; }

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // The device language. Set by the backend (from the desktop locale, or an option); tests set it.
    LanguageType getCurrentLanguage() const { return language_; }
    void setCurrentLanguage(LanguageType l) { language_ = l; }

    const AppIdentity& identity() const { return identity_; }
    // The user's data folder of this application: where its settings live when no folder is set.
    std::string defaultSettingsFolder() const;

    Director* getDirector() { return &director_; }
    // The settings store; opened at the folder given by setSettingsFolder (default: the user's data folder)
    // on first use. Changing the folder while a store is open closes it (pointers to it become invalid);
    // the next getSettings opens the new folder.
    Settings* getSettings();
    void setSettingsFolder(std::string folder);
    // The keys the application keeps in its store, with their types and ranges (see Settings.h); handed
    // to the store when it is opened. Changing it while a store is open closes the store, as above.
    void setSettingsSchema(SettingsSchema schema);
    PlatformBridge* getBridge() { return &bridge_; }

    static inline GLContextAttrs glContextAttrs{};

private:
    static inline Application* current_ = nullptr;
    AppIdentity identity_;
    Director director_;
    std::unique_ptr<Settings> settings_;
    std::string settingsFolder_;
    SettingsSchema settingsSchema_;
    PlatformBridge bridge_;
    LanguageType language_ = LanguageType::ENGLISH;
};

}  // namespace engine
