// The window's partial redraw: a frame that changes only a strip of the screen redraws the commands
// that touch the strip and no others, and the picture it leaves is the one a whole redraw would make.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Desktop.h"
#include "app/GameApp.h"
#include "controls/Controls.h"
#include "desktop/desktop_fixture.h"
#include "headless/Harness.h"
#include "sdl/SdlPlatform.h"
#include "table/GameDesk.h"

using engine::headless::Harness;

namespace {

void tap(engine::Vec2 p) {
    engine::Director* d = engine::Director::getInstance();
    d->getEventDispatcher()->touchBegan(d->getRunningScene(), 7, p);
    d->getEventDispatcher()->touchEnded(7, p);
}

}  // namespace

// At the human's turn a light pulses along the hand row; with the rules page open over the table the
// page's hundreds of glyphs lie outside that strip. Each moment runs a second of frames drawn as the
// window draws them (only what changed), and every frame must equal the whole redraw of the same list.
TEST(Redraw, ChangedStripDrawsOnlyWhatTouchesItAndMatchesAWholeRedraw) {
    struct Moment {
        const char* name;
        std::function<void(GameDesk*)> setUp;
        bool expectStrip;  // a frame that redraws a small part of the list is expected
    };
    const Moment moments[] = {
        {"the human's turn", [](GameDesk*) {}, false},
        {"the rules over the human's turn",
         [](GameDesk* desk) {
             auto help = ui::gameHelpButton(desk);
             ASSERT_TRUE(help.has_value());
             tap(*help);
         },
         true},
        {"a hand card played", [](GameDesk* desk) {
             auto card = ui::handCard(desk, 0);
             ASSERT_TRUE(card.has_value());
             tap(*card);
         },
         false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        std::string data = Harness::makeTempFolder("gostop-redraw-");
        {
            GameApp app;
            prepareGame(app, data, 5);
            engine::sdl::Platform platform(offscreenOptions(engine::Size(621, 1104)));
            ASSERT_TRUE(platform.open());
            ASSERT_TRUE(platform.launch(app));
            desktop::Autoplayer player;
            auto humanTurn = [](GameDesk* d) { return d && d->gameState == 1 && d->turnPlayer == 1 && d->handPlayable; };
            while (platform.now() < 60 && !(humanTurn(GameApp::desk()) && !ui::busy(app.getDirector()))) {
                platform.advanceTo(platform.now() + 1.0 / 60);
                player.tick(platform.now());
            }
            ASSERT_TRUE(humanTurn(GameApp::desk())) << "the human's turn never came";
            m.setUp(GameApp::desk());
            platform.advanceTo(platform.now() + 1.5);  // the page slides in; the card flies
            platform.renderFrame();
            const std::size_t whole = platform.commandsDrawn();
            std::size_t fewest = whole;
            for (int f = 0; f < 60; ++f) {
                platform.advanceTo(platform.now() + 1.0 / 60);
                platform.renderFrameChanges();
                if (platform.commandsDrawn() > 0) fewest = std::min(fewest, platform.commandsDrawn());
                auto partial = platform.framePixels();
                platform.renderFrame();
                ASSERT_EQ(platform.framePixels(), partial) << "frame " << f << " differs from a whole redraw";
            }
            if (m.expectStrip) {
                EXPECT_LT(fewest * 4, whole) << "a strip redrew " << fewest << " of " << whole << " commands";
            }
        }
        Harness::removeFolder(data);
    }
}
