// The start of the program: the pictures decoded ahead are the ones the first frames show, a picture
// decoded ahead looks the same as one decoded where it is drawn, and the window's clock runs from the
// launch, so that the splash's second is not lengthened by the window opening after it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "StartPictures.h"
#include "app/GameApp.h"
#include "controls/Controls.h"
#include "desktop/desktop_fixture.h"
#include "headless/Harness.h"
#include "sdl/SdlPlatform.h"
#include "table/GameDesk.h"

using engine::headless::Harness;

namespace {

std::set<std::string> picturesOf(const engine::DrawList& list) {
    std::set<std::string> names;
    for (const engine::DrawCommand& c : list.commands())
        if (c.texture && c.texture->isValid()) names.insert(c.texture->getName());
    return names;
}

}  // namespace

// The splash, the first title frame and the first frame after the start tap (the frames that would
// otherwise wait for their pictures) show only pictures of the list, for every interface language.
TEST(Startup, CoverTheFirstFramesOfEachScene) {
    for (auto language : {engine::LanguageType::ENGLISH, engine::LanguageType::CHINESE,
                          engine::LanguageType::CHINESE_TRADITIONAL, engine::LanguageType::JAPANESE,
                          engine::LanguageType::KOREAN}) {
        GameApp app;
        app.setCurrentLanguage(language);
        app.randomSource = seededRandom(3);
        const int setting = GameApp::languageSetting(language);
        const auto list = desktop::startPictures(setting);
        const std::set<std::string> listed(list.begin(), list.end());
        SCOPED_TRACE("language " + std::to_string(setting));
        for (const auto& name : list)
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(Harness::defaultResourcesDir()) / name))
                << name;

        Harness h(app, engine::Size(621, 1104));
        ASSERT_TRUE(h.launch());
        auto expectListed = [&](const char* frame) {
            for (const auto& name : picturesOf(h.render())) EXPECT_TRUE(listed.count(name)) << frame << " shows " << name;
        };
        expectListed("the splash");
        ASSERT_TRUE(h.advanceUntil([] { return ui::startButton(GameApp::desk()).has_value(); }, 2.0));
        expectListed("the title face");
        h.tap(*ui::startButton(GameApp::desk()));
        h.tick(h.frameInterval());
        expectListed("the first frame after the start tap");
        ASSERT_TRUE(h.advanceUntil([] { return GameApp::desk()->gameState == 1; }, 10.0));
        expectListed("the dealt table");
    }
}

// Pictures decoded ahead (the whole list, most still queued or being decoded when the first frames need
// them) draw the same frames as pictures decoded where they are drawn.
TEST(Startup, DecodedAheadDrawTheSameFrames) {
    auto frames = [](bool ahead) {
        std::vector<std::vector<uint32_t>> out;
        std::string data = Harness::makeTempFolder("gostop-ahead-");
        {
            GameApp app;
            prepareGame(app, data, 11);
            engine::sdl::Platform platform(offscreenOptions(engine::Size(310, 552)));
            if (ahead) platform.preloadPictures(desktop::startPictures(0));
            EXPECT_TRUE(platform.launch(app));
            EXPECT_TRUE(platform.open());
            for (double t : {0.0, 1.02, 1.5}) {
                platform.advanceTo(t);
                platform.renderFrameChanges();
                out.push_back(platform.framePixels());
            }
            auto start = ui::startButton(GameApp::desk());
            EXPECT_TRUE(start.has_value());
            if (start) {
                auto* d = app.getDirector()->getEventDispatcher();
                d->touchBegan(app.getDirector()->getRunningScene(), 1, *start);
                d->touchEnded(1, *start);
            }
            platform.advanceTo(4.0);
            platform.renderFrameChanges();
            out.push_back(platform.framePixels());
        }
        Harness::removeFolder(data);
        return out;
    };
    auto plain = frames(false), ahead = frames(true);
    ASSERT_EQ(plain.size(), ahead.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_FALSE(plain[i].empty());
        EXPECT_TRUE(plain[i] == ahead[i]) << "frame " << i << " differs";
    }
}

// In a window (SDL's dummy video driver), the game launched before the window opens: the first frame is
// told of the time since the launch, and the splash gives way to the table one second after the
// launch, not one second after the window opened.
TEST(Startup, WindowClockRunsFromTheLaunch) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string data = Harness::makeTempFolder("gostop-clock-");
    {
        GameApp app;
        app.setCurrentLanguage(engine::LanguageType::ENGLISH);
        app.setSettingsFolder(data);
        engine::sdl::Options o;
        o.windowSize = engine::Size(180, 320);
        o.softwareRenderer = true;
        o.resourcesDir = GOSTOP_RESOURCES_DIR;
        engine::sdl::Platform platform(o);
        ASSERT_TRUE(platform.launch(app));
        using Clock = std::chrono::steady_clock;
        const auto launched = Clock::now();
        // A slow window (within the quarter of a second a single frame may be told of).
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!platform.open()) GTEST_SKIP() << "no dummy video driver";
        double firstNow = -1, switchNow = -1, switchWall = -1;
        platform.onFrame = [&](double now) {
            if (firstNow < 0) firstNow = now;
            if (switchNow < 0 && GameApp::desk()) {
                switchNow = now;
                switchWall = std::chrono::duration<double>(Clock::now() - launched).count();
                platform.quit();
            }
            if (now > 3) platform.quit();
        };
        platform.run();
        EXPECT_GE(firstNow, 0.2);
        ASSERT_GE(switchNow, 0) << "the splash never ended";
        EXPECT_GE(switchNow, 1.0);
        EXPECT_GE(switchWall, 1.0);    // never shortened
        EXPECT_LT(switchWall, 1.15);   // the window's 0.2 s is inside the second, not added to it
    }
    Harness::removeFolder(data);
}
