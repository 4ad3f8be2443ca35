#include "app/GameApp.h"

#include <climits>

#include "app/FlashScene.h"
#include "app/MainScene.h"
#include "engine/FontSystem.h"

using namespace engine;

namespace {
// The running application and what it is as a GameApp, remembered between calls: the table's cards ask
// on every touch. A GameApp made or destroyed forgets it, so an application built where another one
// lived is looked at afresh.
Application* knownApp = nullptr;
GameApp* knownGameApp = nullptr;

void forgetKnownApp() {
    knownApp = nullptr;
    knownGameApp = nullptr;
}
}  // namespace

// The program's name on stderr and for its data folder, and the window's title.
GameApp::GameApp() : Application(AppIdentity{"gostop", "gostop", "GoStop"}) {
    forgetKnownApp();
    setSettingsSchema(settingsSchema());
}

SettingsSchema GameApp::settingsSchema() {
    constexpr int kTotals = 1;  // the group of the two totals and the deal count: always from one file
    return {
        SettingKey::integer("score_0", INT_MIN, INT_MAX, kTotals),
        SettingKey::integer("score_1", INT_MIN, INT_MAX, kTotals),
        SettingKey::integer("game_count", 0, INT_MAX, kTotals),
        SettingKey::integer("language", 0, 4),
        SettingKey::integer("level", 0, 1),
        SettingKey::boolean("is_sound_on"),
        SettingKey::boolean("have_read_old_score"),
    };
}
GameApp::~GameApp() { forgetKnownApp(); }

GameApp* GameApp::getInstance() {
    Application* app = Application::getInstance();
    if (app != knownApp) {
        knownApp = app;
        knownGameApp = dynamic_cast<GameApp*>(app);
    }
    return knownGameApp;
}

GameDesk* GameApp::desk() {
    GameApp* app = getInstance();
    if (!app || !app->mainScene) return nullptr;
    return app->mainScene->gameDesk;
}

void GameApp::initGLContextAttrs() {
    // red, green, blue, alpha 8 bits; depth 24; stencil 8.
    Application::glContextAttrs = GLContextAttrs{8, 8, 8, 8, 24, 8};
}

int GameApp::languageSetting(LanguageType language) {
    switch (language) {
    case LanguageType::CHINESE: return 1;
    case LanguageType::CHINESE_TRADITIONAL: return 2;
    case LanguageType::JAPANESE: return 3;
    case LanguageType::KOREAN: return 4;
    default: return 0;
    }
}

bool GameApp::applicationDidFinishLaunching() {
    Director* director = getDirector();
    if (!director->getOpenGLView()) {
        auto view = GLView::create(identity().windowTitle);
        director->setOpenGLView(view);
    }
    int language = languageSetting(getCurrentLanguage());
    getSettings()->setIntegerForKey("language", language);
    if (levelChoice) getSettings()->setIntegerForKey(kLevelKey, levelSetting(*levelChoice));
    // Han characters take the shapes of the interface language's own script.
    FontSystem::instance().setFallbackLanguage(language == 2 ? "zh-tw" : language == 3 ? "ja" : "zh-cn");
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    Size frame = director->getOpenGLView()->getFrameSize();
    director->getOpenGLView()->setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::EXACT_FIT);
    auto splash = FlashScene::create();
    if (splash) director->runWithScene(splash);
    return true;
}

void GameApp::applicationDidEnterBackground() { getDirector()->stopAnimation(); }

void GameApp::applicationWillEnterForeground() { getDirector()->startAnimation(); }
