// The application object: launch (language, frame rate, design resolution, splash), background and
// foreground. The table (GameApp::desk(), through mainScene → gameDesk) is valid from the end of the
// splash on; it is for the shells, tools and tests: nothing inside the game looks it up here, the
// table hands its leaves what they need.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "table/ComputerLevel.h"
#include "util/Random.h"

class MainScene;
class GameDesk;

class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The running application as a GameApp (null when none is running).
    static GameApp* getInstance();
    // The table, or null before the splash has ended.
    static GameDesk* desk();

    // The "language" value for a platform language.
    static int languageSetting(engine::LanguageType language);

    // The keys the game keeps in its settings store, handed to the store by every GameApp: the two totals
    // ("score_0" the computer's, "score_1" the human's) and the count of finished deals, loaded together;
    // the interface language 0..4; the sound switch; whether the old app's totals were taken over; the
    // computer's level 0..1. Absent or damaged values read as the defaults the readers give (100000 for
    // a total, 0 for the count, the language and the level, sound on, old totals not yet read).
    static engine::SettingsSchema settingsSchema();

    MainScene* mainScene = nullptr;
    // The random source handed to the table when the main scene builds it; the system's generator by default.
    RandomSource randomSource;
    // A level chosen for this launch (the desktop's --level): stored at launch under "level", as the
    // title face's level button stores it, before the table reads it.
    std::optional<ComputerLevel> levelChoice;
    // The seed of the strong computer's own random stream, derived from the run's seed; without it the
    // stream is unseeded. Never the shuffle's source.
    std::optional<uint64_t> thinkingSeed;
};
