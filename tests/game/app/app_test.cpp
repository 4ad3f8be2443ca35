// The application: the launch sequence (language, frame rate, design resolution, splash and its
// cover scale), the change to the table one second later, and background / foreground pausing
// everything that is pending.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "game/TableFixture.h"
#include "app/FlashScene.h"
#include "panels/ScorePanel.h"
#include "panels/UsePiPanel.h"

using engine::LanguageType;
using engine::Size;
using engine::Vec2;

namespace {

// Launched, with the splash still up.
struct Launched {
    // The application is declared before the harness because the harness is constructed from it.
    // Members are destroyed in reverse order, so the application outlives the harness that drives
    // it.
    GameApp app;
    engine::headless::Harness h;
    explicit Launched(Size frame = Size(1242, 2208), LanguageType language = LanguageType::ENGLISH,
                      std::string settingsFolder = {})
        : h(app, frame, {}, std::move(settingsFolder)) {
        // The random source and the device language have to be in place before the launch, since
        // the launch stores a setting worked out from the language.
        app.randomSource = seededRandom(1);
        app.setCurrentLanguage(language);
        h.launch();
    }
    // A cast to the wrong scene type gives null, so these two accessors also tell which scene is
    // running: a non-null splash() means the table has not replaced it yet.
    FlashScene* splash() { return dynamic_cast<FlashScene*>(app.getDirector()->getRunningScene()); }
    MainScene* main() { return dynamic_cast<MainScene*>(app.getDirector()->getRunningScene()); }
};

// What a deal looks like at one moment: every card's place and drawing order, and the turn state.
struct Snapshot {
    // The fields are the card's id, x, y, local drawing order and whether it lies face down.
    std::vector<std::tuple<int, float, float, int, bool>> cards;
    int gameState, turnPlayer;
    bool handPlayable, touchLocked;
    std::vector<std::string> sounds;
    // The comparison is memberwise and exact, floats included, so two tables are equal only if
    // their animations have reached precisely the same point.
    bool operator==(const Snapshot&) const = default;
};

// Cards are taken in the order of allCards, so snapshots of two tables match entry by entry only
// when both were dealt from the same deck.
Snapshot snapshot(TableFixture& t) {
    Snapshot s;
    for (Card* c : t.desk->allCards)
        s.cards.emplace_back(c->id, c->getPositionX(), c->getPositionY(), c->getLocalZOrder(), c->faceDown);
    s.gameState = t.desk->gameState;
    s.turnPlayer = t.desk->turnPlayer;
    s.handPlayable = t.desk->handPlayable;
    s.touchLocked = t.desk->touchLocked;
    // Only the names and order of the sounds are kept, not the times at which they played.
    s.sounds = t.sounds();
    return s;
}

// The lists are the human's hand, the computer's hand, the desk and the top of the stock. The desk
// has no May or June card, so playing 0x51 and flipping 0x64 captures nothing and raises no
// question that would hold up the turn.
const std::vector<int> kDeck = stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1}, {},
                                           {0xB1, 0xB2, 0xC1, 0xC2, 0x13, 0x23, 0x33, 0x43}, {0x64});

}  // namespace

// --- launch ---

TEST(AppLaunch, SetsFrameRateResolutionAndSurface) {
    Launched l(Size(1080, 1920));
    engine::Director* d = l.app.getDirector();
    // This is 1/60 s as a float, compared exactly.
    EXPECT_EQ(d->getAnimationInterval(), 0.016666668f);
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_EQ(d->getOpenGLView()->getDesignResolutionSize(), Size(1080, 1920));
    EXPECT_EQ(d->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);

    l.app.initGLContextAttrs();
    const auto& a = engine::Application::glContextAttrs;
    EXPECT_EQ(std::tuple(a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits),
              std::tuple(8, 8, 8, 8, 24, 8));
}

TEST(AppLaunch, CreatesItsOwnViewWhenThereIsNone) {
    // No harness is built here, so the test itself makes the application current and gives it a
    // settings folder. The inner block destroys the application before that folder is removed.
    std::string folder = engine::headless::Harness::makeTempFolder("gostop-app-");
    {
        GameApp app;
        app.makeCurrent();
        app.setSettingsFolder(folder);
        // Without this precondition the launch could pass by using an existing view, and the name
        // check below would prove nothing about creating one.
        ASSERT_EQ(app.getDirector()->getOpenGLView(), nullptr);
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        ASSERT_NE(app.getDirector()->getOpenGLView(), nullptr);
        EXPECT_EQ(app.getDirector()->getOpenGLView()->getViewName(), "GoStop");
        EXPECT_NE(dynamic_cast<FlashScene*>(app.getDirector()->getRunningScene()), nullptr);
    }
    engine::headless::Harness::removeFolder(folder);
}

class AppLanguage : public ::testing::TestWithParam<std::pair<LanguageType, int>> {};

TEST_P(AppLanguage, DeviceLanguageIsStoredAtLaunch) {
    auto [device, stored] = GetParam();
    Launched l(Size(1242, 2208), device);
    // The default of -1 keeps a missing key apart from English, which is stored as 0.
    EXPECT_EQ(l.app.getSettings()->getIntegerForKey("language", -1), stored);
    EXPECT_EQ(GameApp::languageSetting(device), stored);
}

// French, German and Russian stand for languages without a setting of their own, which fall back
// to 0.
INSTANTIATE_TEST_SUITE_P(Mapping, AppLanguage,
                         ::testing::Values(std::pair(LanguageType::ENGLISH, 0), std::pair(LanguageType::CHINESE, 1),
                                           std::pair(LanguageType::CHINESE_TRADITIONAL, 2),
                                           std::pair(LanguageType::JAPANESE, 3), std::pair(LanguageType::KOREAN, 4),
                                           std::pair(LanguageType::FRENCH, 0), std::pair(LanguageType::GERMAN, 0),
                                           std::pair(LanguageType::RUSSIAN, 0)));

// Korean is stored as 4, which no screen knows: everything is shown in English.
TEST(AppLaunch, KoreanIsShownInEnglish) {
    TableFixture t(Size(1242, 2208), 1, LanguageType::KOREAN);
    // The 4 really reaches the settings, so the English pictures below come from how the screens
    // treat that value, not from a fallback made when storing it.
    EXPECT_EQ(t.app.getSettings()->getIntegerForKey("language", -1), 4);
    EXPECT_EQ(t.desk->usePiPanel->picture->getTexture()->getName(), "dhk_03.png");
    EXPECT_EQ(t.desk->scorePanel->winPicture->getTexture()->getName(), "win.png");
    EXPECT_EQ(t.desk->scorePanel->playAgainButton->getNormalImage()->getTexture()->getName(), "btn_again_off.png");
    EXPECT_EQ(t.desk->localizedImage("title.png"), "title.png");
}

// Both launches share one settings folder, and the first application is gone before the second
// starts. If a stored language took precedence over the device's, the second launch would still
// read 3.
TEST(AppLaunch, TheLanguageIsChosenAgainAtEveryLaunch) {
    std::string folder = engine::headless::Harness::makeTempFolder("gostop-app-");
    {
        Launched first(Size(1242, 2208), LanguageType::JAPANESE, folder);
        EXPECT_EQ(first.app.getSettings()->getIntegerForKey("language", -1), 3);
    }
    {
        Launched second(Size(1242, 2208), LanguageType::ENGLISH, folder);
        EXPECT_EQ(second.app.getSettings()->getIntegerForKey("language", -1), 0);
    }
    engine::headless::Harness::removeFolder(folder);
}

// --- the splash ---

struct SplashCase {
    Size frame;
    // The expected scale is the larger of width / 1152 and height / 2048. For 1440 x 2960 these
    // are 1.25 and 1.4453, so the height decides and the picture becomes 1665 wide, 225 more than
    // the screen.
    float scale;
};

class AppSplash : public ::testing::TestWithParam<SplashCase> {};

TEST_P(AppSplash, CoversTheScreenCentred) {
    const SplashCase& c = GetParam();
    Launched l(c.frame);
    FlashScene* splash = l.splash();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->splash, nullptr);
    EXPECT_EQ(splash->splash->getTexture()->getName(), "flash_bk.png");
    EXPECT_NEAR(splash->splash->getScale(), c.scale, 1e-4);
    EXPECT_EQ(splash->splash->getPosition(), Vec2(c.frame.width / 2, c.frame.height / 2));
    EXPECT_EQ(splash->splash->getLocalZOrder(), 0);
    // Covered in both directions, cut in at most one.
    EXPECT_GE(1152 * c.scale, c.frame.width - 0.01f);
    EXPECT_GE(2048 * c.scale, c.frame.height - 0.01f);
    // At least one side must fit exactly; otherwise the picture would be larger than covering
    // needs.
    EXPECT_TRUE(std::fabs(1152 * c.scale - c.frame.width) < 0.01f || std::fabs(2048 * c.scale - c.frame.height) < 0.01f);
}

// Each case is named after its width alone, so a further screen needs a width not yet used here,
// because test names must be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Screens, AppSplash,
                         ::testing::Values(SplashCase{Size(1080, 1920), 0.9375f},         // exactly 9:16: height
                                           SplashCase{Size(1536, 2048), 1536 / 1152.0f},  // wider: width
                                           SplashCase{Size(1440, 2960), 2960 / 2048.0f},  // narrower: height
                                           SplashCase{Size(1242, 2208), 2208 / 2048.0f}),
                         [](const auto& info) { return std::to_string(int(info.param.frame.width)); });

TEST(AppSplash, GivesWayToTheTableAfterOneSecond) {
    Launched l;
    EXPECT_EQ(l.app.mainScene, nullptr);
    EXPECT_EQ(GameApp::desk(), nullptr);
    // 0.95 s is just short of the change. The next step completes the second and adds two frames,
    // so the check does not depend on the exact frame in which the scene is replaced.
    l.h.advance(0.95);
    EXPECT_NE(l.splash(), nullptr);
    l.h.advance(0.05 + 2 * l.h.frameInterval());
    ASSERT_NE(l.main(), nullptr);
    EXPECT_EQ(l.app.mainScene, l.main());
    ASSERT_NE(GameApp::desk(), nullptr);
    EXPECT_EQ(l.main()->gameDesk, GameApp::desk());
    EXPECT_EQ(l.main()->getChildrenCount(), 1u);
    EXPECT_EQ(GameApp::desk()->gameState, 0);  // the title face, no deal yet
}

TEST(AppSplash, TheBackgroundDelaysTheTable) {
    Launched l;
    // Only foreground time counts: 0.5 + 0.4 = 0.9 s still shows the splash despite 5 s in the
    // background, and the last 0.1 s plus two spare frames brings the table.
    l.h.advance(0.5);
    l.h.enterBackground();
    l.h.advance(5.0);
    EXPECT_NE(l.splash(), nullptr);
    l.h.enterForeground();
    l.h.advance(0.4);
    EXPECT_NE(l.splash(), nullptr);
    l.h.advance(0.1 + 2 * l.h.frameInterval());
    EXPECT_NE(l.main(), nullptr);
}

// --- background and foreground during play ---

// A deal interrupted by the background lands exactly where an uninterrupted one does after the same
// time in the foreground: every pending step waits and then goes on where it was.
TEST(AppBackground, PausesEveryPendingStepOfADealAndResumes) {
    TableFixture paused, straight;
    // Two tables in one process: each is made the running application before it is driven.
    paused.deal(kDeck);
    paused.h.advance(0.5);  // cards in flight, the desk still to come
    Snapshot before = snapshot(paused);
    paused.h.enterBackground();
    paused.h.advance(10.0);
    EXPECT_EQ(snapshot(paused), before);
    paused.h.enterForeground();
    // 0.5 s before the pause and 2.0 s after it equal the 2.5 s that the other table runs without
    // a break.
    paused.h.advance(2.0);

    straight.deal(kDeck);
    straight.h.advance(2.5);
    EXPECT_EQ(snapshot(paused), snapshot(straight));
    // These two checks show that the deal has really finished, so the equality above is not that
    // of two tables stuck halfway.
    EXPECT_EQ(paused.desk->gameState, 1);
    EXPECT_TRUE(paused.desk->handPlayable);
}

TEST(AppBackground, TheComputersTurnWaitsInTheBackground) {
    TableFixture paused, straight;
    // Up to the computer's turn, the same way on both tables; each is made current before it is driven.
    std::size_t computerHand = 0;
    // Both tables get the same deck and the same tap, so the hand size kept from the last pass
    // holds for either.
    for (TableFixture* t : {&paused, &straight}) {
        t->deal(kDeck);
        ASSERT_TRUE(t->waitForHumanTurn());
        for (Card* c : t->human()->hand)
            if (c->id == 0x51) {
                // The loop must stop after the tap, because playing a card can change the hand
                // being walked.
                t->tapCard(c);
                break;
            }
        // This stops as soon as the turn passes to the computer, before it has played, so its move
        // is still pending when the background comes.
        ASSERT_TRUE(t->h.advanceUntil([&] { return t->desk->turnPlayer == 0; }, 10));
        computerHand = t->computer()->hand.size();
    }
    // Equal clocks are needed for the final comparison, as both tables then run the same 3 s of
    // foreground time.
    ASSERT_EQ(paused.h.now(), straight.h.now());

    // The loop drove the straight table last, so the paused one has to be made current again
    // first.
    paused.h.makeCurrent();
    paused.h.enterBackground();
    paused.h.advance(5.0);
    EXPECT_EQ(paused.computer()->hand.size(), computerHand);
    EXPECT_EQ(paused.desk->turnPlayer, 0);
    paused.h.enterForeground();
    paused.h.advance(3.0);
    // A smaller hand proves that the computer did play after the return, not merely that both
    // tables stand still alike.
    EXPECT_LT(paused.computer()->hand.size(), computerHand);
    Snapshot resumed = snapshot(paused);

    straight.h.makeCurrent();
    straight.h.advance(3.0);
    EXPECT_EQ(resumed, snapshot(straight));
}
