// The end of a deal: winner, base points, doublings, payment, what is stored and shown; the totals
// across a relaunch; the one-time import and the advertisement calls through the platform bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "game/table/TableState.h"
#include "panels/ScorePanel.h"
#include "widgets/Number.h"

using namespace table_state;

namespace {

const char* const activity = "com/qolm/game/gostop/AppActivity";

// Each value is one bit, so a case can expect several at once: GoBak | MeoungDda is 9, and the
// test picks each flag out with &. Doublings from the winner's own Go calls, bombs and shakes have
// no bit here and show only in the count of doublings.
enum Doubling { None = 0, GoBak = 1, PiBak = 2, GuangBak = 4, MeoungDda = 8 };

// One row of the payment table. result is handed to gameFinish as it stands; winner is a player
// index, 0 for the computer and 1 for the human. The rows keep to amount = base * 10 * 2^doubles,
// so base 7 with 2 doublings pays 280.
struct PayCase {
    const char* name;
    int result;
    std::vector<int> computerCards, humanCards;  // to their piles by kind
    int winner, base, doubles, amount;
    int doublings = None;
    // Runs after the cards are given and before the deal is finished, to set Go, bomb, shake or
    // ppuk counts. Rows that need none leave it null, and the test skips it.
    std::function<void(Player* computer, Player* human)> counters = nullptr;
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the case's name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const PayCase& c) { return o << c.name; }

// Point sets (no lights unless named, so that Guang-bak stays out of the way).
const std::vector<int> sixPointAnimals = {0x21, 0x41, 0x82, 0x51, 0x61};  // birds 5 + one beyond four
// The sixth animal is the second beyond four, so this set is worth 5 + 2 = 7.
const std::vector<int> sevenPointAnimals = {0x21, 0x41, 0x82, 0x51, 0x61, 0x71};
// Thirteen single junk cards and 0xB2, which counts two, make 15. Ten junk is the first point and
// each further one adds another, so 15 gives 6.
const std::vector<int> sixPointJunk = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43,
                                       0x44, 0x53, 0x54, 0x63, 0x64, 0x73, 0xB2};  // worth 15
// One more single card than the set above: 14 + 2 = 16 junk, 7 points.
const std::vector<int> sevenPointJunk = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44,
                                         0x53, 0x54, 0x63, 0x64, 0x73, 0x74, 0xB2};  // worth 16
// Three lights give 3 points and the three red ribbons of the first three months give 3 more.
const std::vector<int> threeLightsAndRed = {0x11, 0x31, 0x81, 0x12, 0x22, 0x32};  // 6 points

// The first list is taken by value, so the shared constant sets stay unchanged. Adding 0xA1 to the
// six animals makes seven: 5 for the birds and 3 for the cards beyond four, 8 points.
std::vector<int> plus(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

auto goCalls(int computer, int human) {
    // The counts are captured by value because the returned function runs long after goCalls has
    // returned.
    return [=](Player* c, Player* h) {
        c->goCount = computer;
        h->goCount = human;
    };
}

class GameFinish : public ::testing::TestWithParam<PayCase> {};

TEST_P(GameFinish, WinnerBaseDoublingsAndPayment) {
    const PayCase& c = GetParam();
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {})));
    GameDesk* d = r.d();
    Player* computer = r.t.computer();
    Player* human = r.t.human();
    give(d, computer, c.computerCards);
    give(d, human, c.humanCards);
    if (c.counters) c.counters(computer, human);
    // Dealing makes sounds too. With the log emptied here, entry 0 below is the first sound of the
    // finish itself.
    r.t.h.sounds().clear();
    int before[2] = {computer->score, human->score};

    d->gameFinish(c.result);

    EXPECT_EQ(d->gameState, 2);
    EXPECT_EQ(d->humanWon, c.winner == 1);
    EXPECT_EQ(d->nextFirstPlayer, c.winner);
    EXPECT_EQ(d->baseScore, c.base);
    EXPECT_EQ(d->doubleCount, c.doubles);
    EXPECT_EQ(d->goBak, (c.doublings & GoBak) != 0);
    EXPECT_EQ(d->piBak, (c.doublings & PiBak) != 0);
    EXPECT_EQ(d->guangBak, (c.doublings & GuangBak) != 0);
    EXPECT_EQ(d->meoungDda, (c.doublings & MeoungDda) != 0);
    EXPECT_EQ(d->paidAmount, c.amount);
    // The payment moves between the two totals: what one player gains the other loses, so one sign
    // serves for both checks.
    int sign = c.winner == 1 ? 1 : -1;
    EXPECT_EQ(human->score, before[1] + sign * c.amount);
    EXPECT_EQ(computer->score, before[0] - sign * c.amount);
    EXPECT_EQ(r.t.sounds().at(0), c.winner == 1 ? "win" : "lose");
    // The listener gets the raw result, such as -1 or 3, and not the winner worked out from it.
    EXPECT_EQ(r.log.finished, c.result);

    // A finished deal is not finished again.
    d->gameFinish(c.result);
    // A second payment would move the total by twice the amount. The row that pays 0 cannot show
    // this; the others can.
    EXPECT_EQ(human->score, before[1] + sign * c.amount);
}

// One or two Go calls add that many points, while three double once and four twice, with nothing
// added to the base. Pi-bak strikes a loser with one junk card, but not one with six, nor one with
// none, as "TheHumanStops" shows. A win by a third ppuk without points, or by four of a month, has
// a base of 5, and Go calls do not raise the latter.
INSTANTIATE_TEST_SUITE_P(
    Payment, GameFinish,
    ::testing::Values(
        PayCase{"LastTurnNobodyScoredTheHumanWinsNothing", -1, {}, {}, 1, 0, 0, 0},
        PayCase{"LastTurnATieGoesToTheHuman", -1, sixPointAnimals, sixPointJunk, 1, 6, 0, 60},
        PayCase{"LastTurnTheComputerAhead", -1, sixPointAnimals, {}, 0, 6, 0, 60},
        PayCase{"TheComputerStops", 0, sevenPointAnimals, {}, 0, 7, 0, 70},
        PayCase{"TheComputersThirdPpukWithoutPoints", 0, {}, {}, 0, 5, 0, 50, None,
                [](Player* c, Player*) { c->pressedCount = 3; }},
        PayCase{"TheHumanStops", 1, {}, sevenPointJunk, 1, 7, 0, 70},
        PayCase{"TheHumansThirdPpukWithoutPoints", 1, {}, {}, 1, 5, 0, 50, None,
                [](Player*, Player* h) { h->pressedCount = 3; }},
        PayCase{"AThirdPpukWithPointsPaysThePoints", 1, {}, sevenPointJunk, 1, 7, 0, 70, None,
                [](Player*, Player* h) { h->pressedCount = 3; }},
        PayCase{"FourOfAMonthInTheHumansHand", 3, {}, {}, 1, 5, 0, 50, None, goCalls(0, 2)},
        PayCase{"FourOfAMonthInTheComputersHand", -3, {}, {}, 0, 5, 0, 50},
        PayCase{"OneGoAddsAPoint", 1, {}, sevenPointJunk, 1, 8, 0, 80, None, goCalls(0, 1)},
        PayCase{"TwoGoAddTwo", 1, {}, sevenPointJunk, 1, 9, 0, 90, None, goCalls(0, 2)},
        PayCase{"ThreeGoDoubleOnce", 1, {}, sevenPointJunk, 1, 7, 1, 140, None, goCalls(0, 3)},
        PayCase{"FourGoDoubleTwice", 1, {}, sevenPointJunk, 1, 7, 2, 280, None, goCalls(0, 4)},
        PayCase{"GoBakEvenWithoutTheWinnersGo", 1, {}, sevenPointJunk, 1, 7, 1, 140, GoBak, goCalls(1, 0)},
        PayCase{"PiBak", 1, {0x83}, sevenPointJunk, 1, 7, 1, 140, PiBak},
        PayCase{"NoPiBakAgainstSixJunkCards", 1, {0x83, 0x84, 0x93, 0x94, 0xA3, 0xA4}, sevenPointJunk, 1, 7, 0, 70},
        PayCase{"GuangBak", 1, {}, threeLightsAndRed, 1, 6, 1, 120, GuangBak},
        PayCase{"NoGuangBakAgainstALight", 1, {0xB1}, threeLightsAndRed, 1, 6, 0, 60},
        PayCase{"MeoungDda", 0, plus(sevenPointAnimals, {0xA1}), {}, 0, 8, 1, 160, MeoungDda},
        PayCase{"BombsAndShakesDouble", 1, {}, sevenPointJunk, 1, 7, 2, 280, None,
                [](Player*, Player* h) {
                    // The bomb and the shake double once each: 7 * 10 * 4 = 280.
                    h->bombCount = 1;
                    h->shakeCount = 1;
                }},
        // Ten points after three Go calls, seven animals, no light, fewer than ten junk cards; the
        // computer called Go once; one shake.
        PayCase{"TheWorkedExample", 1, {}, {0x21, 0x41, 0x82, 0x51, 0x61, 0x71, 0xA1, 0xE0, 0xD0, 0xB2, 0xC4, 0x13, 0x14},
                1, 10, 4, 1600, GoBak | MeoungDda,
                [](Player* c, Player* h) {
                    // Seven animals give 8 points and junk worth 3 + 2 + 2 + 2 + 1 + 1 = 11 gives
                    // 2, so the base is 10. The third Go, Go-bak, Meoung-dda and the shake make
                    // four doublings: 10 * 10 * 16 = 1600.
                    c->goCount = 1;
                    h->goCount = 3;
                    h->shakeCount = 1;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFinishShows, TheComputersHandTheResultTheCountersAndTheStoredTotals) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {})));
    GameDesk* d = r.d();
    give(d, r.t.human(), sevenPointJunk);
    d->gameFinish(1);
    for (Card* c : r.t.computer()->hand) EXPECT_FALSE(c->faceDown);
    EXPECT_TRUE(d->scorePanel->isVisible());
    EXPECT_FALSE(d->humanTurnLight->isVisible());
    EXPECT_FALSE(d->computerTurnLight->isVisible());
    EXPECT_EQ(d->humanTurnLight->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(d->scoreNumbers.size(), 2u);
    // Both totals start at 100000, and 7 points without doublings move 70.
    EXPECT_EQ(d->scoreNumbers.at(1)->getNumber(), 100070);
    EXPECT_EQ(d->scoreNumbers.at(0)->getNumber(), 99930);
    EXPECT_EQ(d->pointNumbers.at(1)->getNumber(), 7);
    engine::Settings* s = r.t.app.getSettings();
    // The number in the key is the player index, so score_1 holds the human's total.
    EXPECT_EQ(s->getIntegerForKey("score_1", 0), 100070);
    EXPECT_EQ(s->getIntegerForKey("score_0", 0), 99930);
    EXPECT_EQ(s->getIntegerForKey("game_count", 0), 1);
}

TEST(GameFinishShows, TotalsCanGoNegativeButNeverWrapAround) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {})));
    GameDesk* d = r.d();
    Player* computer = r.t.computer();
    Player* human = r.t.human();
    // Leaves room for exactly 100 more, while the full payment would be 7 * 10 * 2^20 = 73400320.
    human->score = INT_MAX - 100;
    computer->score = -5;
    give(d, human, sevenPointJunk);
    human->goCount = 22;  // 20 doublings: far more than an int can hold with the total
    r.t.app.getSettings()->setIntegerForKey("game_count", INT_MAX);  // and so many deals ever
    d->gameFinish(1);
    EXPECT_EQ(human->score, INT_MAX);
    // The loser pays only the 100 the winner can take, so the two sides still balance: -5 - 100 =
    // -105. A total already below zero does not stop the payment.
    EXPECT_EQ(computer->score, -105);
    EXPECT_EQ(d->paidAmount, 100);
    EXPECT_EQ(r.t.app.getSettings()->getIntegerForKey("game_count", 0), INT_MAX);
}

TEST(UpdateNumbers, ShowsTheCountsOfBothPlayers) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {})));
    GameDesk* d = r.d();
    Player* computer = r.t.computer();
    Player* human = r.t.human();
    computer->bombCount = 1;
    computer->shakeCount = 2;
    computer->pressedCount = 1;
    human->goCount = 2;
    human->score = -40;
    give(d, computer, {0x11, 0x31, 0x81});
    d->updateNumbers();
    // Bombs and shakes share one number: 1 + 2 = 3.
    EXPECT_EQ(d->bombShakeNumbers.at(0)->getNumber(), 3);
    EXPECT_EQ(d->pressedNumbers.at(0)->getNumber(), 1);
    EXPECT_EQ(d->pointNumbers.at(0)->getNumber(), 3);
    EXPECT_EQ(d->goNumbers.at(1)->getNumber(), 2);
    EXPECT_EQ(d->scoreNumbers.at(1)->getNumber(), -40);
    // The human has neither bombs nor shakes, so a mix-up of the two players' numbers would show
    // here.
    EXPECT_EQ(d->bombShakeNumbers.at(1)->getNumber(), 0);
}

// --- stored totals across a relaunch ----------------------------------------------------------

struct TempFolder {
    // Tests declare the folder before the tables that use it. Locals are destroyed in reverse
    // order, so the folder is removed only after the last table is gone.
    std::string path = engine::headless::Harness::makeTempFolder("gostop-payment-");
    ~TempFolder() { engine::headless::Harness::removeFolder(path); }
};

TEST(SavedTotals, ASecondTableOnTheSameFolderReadsThemBack) {
    TempFolder folder;
    {
        // This table lives in a scope of its own and is gone before the second one is built, which
        // can then know the totals only from the folder.
        TableFixture t(engine::Size(1242, 2208), 1, engine::LanguageType::ENGLISH, folder.path);
        EXPECT_EQ(t.human()->score, 100000);
        EXPECT_EQ(t.computer()->score, 100000);
        t.deal(stackedDeck({}, {}, {}));
        ASSERT_TRUE(t.waitForHumanTurn());
        give(t.desk, t.computer(), sevenPointAnimals);
        t.desk->gameFinish(0);
        EXPECT_EQ(t.computer()->score, 100070);
    }
    TableFixture t(engine::Size(1242, 2208), 2, engine::LanguageType::ENGLISH, folder.path);
    EXPECT_EQ(t.computer()->score, 100070);
    EXPECT_EQ(t.human()->score, 99930);
    EXPECT_EQ(t.desk->scoreNumbers.at(0)->getNumber(), 100070);
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    t.desk->gameFinish(-1);  // nobody scored: the human wins nothing
    // A deal that pays nothing still counts as a deal played, so the count goes from 1 to 2 while
    // the total stays at 99930.
    EXPECT_EQ(t.app.getSettings()->getIntegerForKey("game_count", 0), 2);
    EXPECT_EQ(t.app.getSettings()->getIntegerForKey("score_1", 0), 99930);
}

// --- the one-time import ----------------------------------------------------------------------

// A launch with stand-ins for the activity's methods registered before the table is built.
struct ImportLaunch {
    // The app must stand before the harness: members are built in this order, and the harness is
    // constructed with the app.
    GameApp app;
    engine::headless::Harness h;
    int selfCalls = 0, enemyCalls = 0;
    ImportLaunch(const std::string& folder, bool self, bool enemy)
        : h(app, engine::Size(1242, 2208), {}, folder) {
        app.randomSource = seededRandom(1);
        if (self) app.getBridge()->registerIntMethod(activity, "getSelfScore", "()I", [this] { ++selfCalls; return 5000; });
        if (enemy)
            app.getBridge()->registerIntMethod(activity, "getEnemyScore", "()I", [this] { ++enemyCalls; return -7; });
        // The methods are registered before this call because the import runs while the table is
        // being built; later would be too late.
        h.launch();
        h.advance(1.0 + 2 * h.frameInterval());
    }
    GameDesk* desk() { return GameApp::desk(); }
};

TEST(OldTotals, AreImportedOnceThroughTheBridge) {
    TempFolder folder;
    {
        ImportLaunch first(folder.path, true, true);
        ASSERT_NE(first.desk(), nullptr);
        EXPECT_EQ(first.selfCalls, 1);
        EXPECT_EQ(first.enemyCalls, 1);
        EXPECT_EQ(first.desk()->players.at(1)->score, 5000);
        EXPECT_EQ(first.desk()->players.at(0)->score, -7);  // stored as they come
        EXPECT_TRUE(first.app.getSettings()->getBoolForKey("have_read_old_score", false));
        first.desk()->players.at(1)->score = 1;  // not stored: only a finished deal stores
    }
    // Both methods are offered again, so the zero counts below come from the stored flag and not
    // from methods that could not be found.
    ImportLaunch second(folder.path, true, true);
    EXPECT_EQ(second.selfCalls, 0);
    EXPECT_EQ(second.enemyCalls, 0);
    // 5000 and not the 1 set above: the import itself wrote the totals to the settings, without a
    // finished deal.
    EXPECT_EQ(second.desk()->players.at(1)->score, 5000);
    EXPECT_EQ(second.desk()->players.at(0)->score, -7);
}

TEST(OldTotals, AMissingMethodLeavesItsTotalAlone) {
    TempFolder folder;
    ImportLaunch launch(folder.path, true, false);
    EXPECT_EQ(launch.selfCalls, 1);
    EXPECT_EQ(launch.desk()->players.at(1)->score, 5000);
    EXPECT_EQ(launch.desk()->players.at(0)->score, 100000);
    EXPECT_EQ(launch.app.getSettings()->getIntegerForKey("score_0", -1), 100000) << "stored with the other total";
    EXPECT_TRUE(launch.app.getSettings()->getBoolForKey("have_read_old_score", false));
}

// --- advertisements ---------------------------------------------------------------------------

TEST(Advertisements, BannerAtEveryEndInterstitialAfterTheFirstFourthAndSeventhDeal) {
    RecordedTable r;
    std::vector<std::string> calls;
    engine::PlatformBridge* bridge = r.t.app.getBridge();
    for (const char* m : {"showAdBanner", "showAdInterstitial", "hideAdBanner"})
        bridge->registerVoidMethod(activity, m, "()V", [&calls, m] { calls.push_back(m); });
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {})));
    GameDesk* d = r.d();
    std::vector<int> interstitials;
    for (int deal = 1; deal <= 7; ++deal) {
        calls.clear();
        // gameFinish ignores a deal already in state 2. Setting the state back to 1 lets the same
        // table finish seven times without dealing again.
        d->gameState = 1;
        d->gameFinish(1);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "showAdBanner") << deal;
        if (std::count(calls.begin(), calls.end(), "showAdInterstitial")) interstitials.push_back(deal);
        // When an interstitial is shown it comes last, after the banner; otherwise the banner is
        // the only call.
        EXPECT_EQ(calls.back(), calls.size() > 1 ? "showAdInterstitial" : "showAdBanner");
    }
    EXPECT_EQ(interstitials, (std::vector<int>{1, 4, 7}));
    calls.clear();
    d->hideBanner();
    d->hideInterstitial();
    // hideInterstitial reaches none of the registered methods; only the banner is hidden through
    // the bridge.
    EXPECT_EQ(calls, std::vector<std::string>{"hideAdBanner"});
}

TEST(Advertisements, WithoutTheActivityTheCallsAreSkipped) {
    RecordedTable r;
    ASSERT_TRUE(r.dealToHuman(stackedDeck({}, {}, {})));
    r.d()->gameFinish(1);
    r.d()->hideBanner();
    EXPECT_EQ(r.d()->gameState, 2);
    // The counter that spaces out the interstitials moves on even when there is no method to show
    // one.
    EXPECT_EQ(r.d()->interstitialCounter, 1);
}

}  // namespace
