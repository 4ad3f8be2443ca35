// Golden pictures: frames rendered offscreen by the SDL backend from a seeded game (at 1242 × 2208,
// and the cards and signs also at the small windows 414 × 736 and 621 × 1104, where a card is a third
// or a half of its picture), compared with committed PNGs. GOSTOP_UPDATE_GOLDEN=1 rewrites them (look
// at them before committing; they may be recompressed, the comparison only reads their pixels).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Desktop.h"
#include "app/GameApp.h"
#include "desktop/desktop_fixture.h"
#include "headless/Harness.h"
#include "panels/ScorePanel.h"
#include "players/Player.h"
#include "sdl/SdlPlatform.h"
#include "table/GameDesk.h"

namespace {

std::string goldenPath(const std::string& name) { return std::string(GOSTOP_SOURCE_DIR) + "/tests/desktop/golden/" + name; }

// Share of pixels whose colour differs by more than 48 in some channel.
double differingShare(SDL_Surface* a, SDL_Surface* b) {
    // Both pictures are brought to one 32-bit layout, so a channel sits at the same shift in each,
    // whatever format the loader chose.
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    long differing = 0;
    // The bounds come from the first picture alone, so both must have the same size; checkGolden
    // asserts this before calling.
    for (int y = 0; y < ca->h; ++y) {
        // Rows are stepped by pitch in bytes, as a row may be longer than its pixels.
        auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ca->pixels) + y * ca->pitch);
        auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(cb->pixels) + y * cb->pitch);
        for (int x = 0; x < ca->w; ++x) {
            Uint32 pa = ra[x], pb = rb[x];
            // Shifts 0, 8 and 16 are blue, green and red; alpha at 24 is left out.
            for (int s = 0; s < 24; s += 8) {
                int d = int((pa >> s) & 0xff) - int((pb >> s) & 0xff);
                if (d > 48 || d < -48) {
                    ++differing;
                    // A pixel counts once, however many channels differ.
                    break;
                }
            }
        }
    }
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return double(differing) / (double(a->w) * a->h);
}

// Runs a seeded game offscreen with the demo player until `stop` holds, then `extra` seconds more,
// and compares the frame with the golden picture.
void checkGolden(const std::string& name, std::function<bool(GameDesk*)> stop, double extra,
                 std::function<void(GameDesk*)> then = nullptr, engine::Size size = engine::Size(1242, 2208),
                 double limit = 600) {
    std::string data = engine::headless::Harness::makeTempFolder("gostop-golden-");
    std::string shot = data + "/" + name;
    {
        GameApp app;
        prepareGame(app, data, 20261222);
        engine::sdl::Platform platform(offscreenOptions(size));
        ASSERT_TRUE(platform.open());
        ASSERT_TRUE(platform.launch(app));
        desktop::Autoplayer player;
        bool stopped = false;
        while (platform.now() < limit) {
            platform.advanceTo(platform.now() + 1.0 / 60);
            GameDesk* desk = GameApp::desk();
            if (desk && stop(desk)) {
                stopped = true;
                break;
            }
            player.tick(platform.now());
        }
        ASSERT_TRUE(stopped) << name << ": the game never reached the wanted moment";
        if (then) then(GameApp::desk());
        platform.advanceTo(platform.now() + extra);
        platform.renderFrame();
        ASSERT_TRUE(platform.savePng(shot));
    }
    if (std::getenv("GOSTOP_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(shot, goldenPath(name), std::filesystem::copy_options::overwrite_existing);
    }
    SDL_Surface* got = IMG_Load(shot.c_str());
    SDL_Surface* want = IMG_Load(goldenPath(name).c_str());
    ASSERT_TRUE(got);
    ASSERT_TRUE(want) << "missing golden picture " << goldenPath(name) << " (run with GOSTOP_UPDATE_GOLDEN=1)";
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    EXPECT_LT(differingShare(got, want), 0.005) << name << " differs from its golden picture; the new frame is " << shot;
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
    engine::headless::Harness::removeFolder(data);
}

}  // namespace

TEST(Golden, TitleFace) {
    // Any desk satisfies the condition, so the wait ends as soon as one exists.
    checkGolden("title.png", [](GameDesk*) { return true; }, 0.5);
}

TEST(Golden, DealtTable) {
    checkGolden("dealt.png", [](GameDesk* d) { return d->gameState == 1 && d->turnPlayer == 1 && d->handPlayable; }, 0.2);
}

TEST(Golden, ResultPanel) {
    // The four extra seconds let the panel settle before the frame is taken.
    checkGolden("result.png", [](GameDesk* d) { return d->gameState == 2; }, 4.0);
}

TEST(Golden, RulesPage) {
    // The title face's help button, tapped where a player would: (W/2, H/2 − 500·scale).
    checkGolden("help.png", [](GameDesk*) { return true; }, 1.0, [](GameDesk*) {
        engine::Director* d = engine::Director::getInstance();
        // Half of 1242 is 621 and half of 2208 is 1104; the scale is 1 at this size.
        engine::Vec2 p(621, 1104 - 500);
        // Both calls carry touch id 5, which makes them one tap.
        d->getEventDispatcher()->touchBegan(d->getRunningScene(), 5, p);
        d->getEventDispatcher()->touchEnded(5, p);
    });
}

namespace {

int capturedCount(Player* p) {
    return int(p->lightPile.size() + p->pointPile.size() + p->stripPile.size() + p->skinPile.size());
}

// Mid-deal, the human to play: both players' piles fanned, a desk stack, hint arrows on the hand.
bool midDeal(GameDesk* d) {
    bool stack = false;
    for (int m = 1; m <= 12; ++m) stack = stack || d->monthDeskCount[m] >= 2;
    return d->gameState == 1 && d->turnPlayer == 1 && d->handPlayable && stack &&
           capturedCount(d->players.at(0)) >= 6 && capturedCount(d->players.at(1)) >= 6;
}

const engine::Size kSmallWindows[] = {engine::Size(414, 736), engine::Size(621, 1104)};

std::string sizedName(const char* base, engine::Size s) {
    return std::string(base) + "_" + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + ".png";
}

}  // namespace

// The corner index (month and kind) of every card in the fanned piles and on the desk stacks, and
// the hint arrows beside it, read at the small windows.
TEST(Golden, CardsInSmallWindows) {
    for (engine::Size s : kSmallWindows) {
        SCOPED_TRACE(sizedName("cards", s));
        checkGolden(sizedName("cards", s), midDeal, 0.2, nullptr, s);
    }
}

// The announcement signs with their Latin captions over the same table, each where the game puts it
// and caught mid-animation: lights and a ribbon set for the human, godori and another ribbon set for
// the computer.
TEST(Golden, SignsInSmallWindows) {
    for (engine::Size s : kSmallWindows) {
        SCOPED_TRACE(sizedName("signs", s));
        checkGolden(sizedName("signs", s), midDeal, 0.9, [](GameDesk* d) {
            d->guang(1, 3, 0);
            d->qingDan(1, 0);
            d->bird(0, 0);
            d->hongDan(0, 0);
        }, s);
    }
}
