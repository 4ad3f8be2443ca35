// The deal: building the table's data, the shuffle, the hands and the desk, stacking of same-month
// desk cards, bonus cards dealt to the desk with their replacement flips, and the checks before the
// first turn (four of a month in a hand, four of a month on the desk).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "panels/ShowCardPanel.h"

using namespace engine;

namespace {

Card* cardWithCode(GameDesk* desk, int code) { return findCard(desk->allCards, code); }

std::vector<int> codes(const RefList<Card>& cards) {
    std::vector<int> out;
    for (Card* c : cards) out.push_back(c->id);
    return out;
}

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct DealLog : GameObserver {
    int redeals = 0;
    std::vector<int> turns;
    std::vector<std::pair<int, int>> captured;  // (player, code)
    void onRedeal() override { ++redeals; }
    void onTurnBegin(int player) override { turns.push_back(player); }
    void onCardCaptured(int player, Card* card) override { captured.emplace_back(player, card->id); }
};

bool deskHoldsBonus(GameDesk* d) {
    for (Card* c : d->deskCards)
        if (c->getMonth() == 13 || c->getMonth() == 14) return true;
    return false;
}

}  // namespace

TEST(Deal, HandsDeskAndStock) {
    TableFixture t;
    GameDesk* d = t.desk;
    const std::vector<int> human = {0xE0, 0xC1, 0x52, 0x11, 0xD0, 0x23, 0x14, 0x94, 0x41, 0x62};
    const std::vector<int> computer = {0xC4, 0x12, 0xB3, 0x71, 0x33, 0x81, 0x24, 0xA2, 0x63, 0x54};
    const std::vector<int> desk = {0x13, 0x21, 0x31, 0x42, 0x51, 0x61, 0x72, 0x82};
    t.deal(stackedDeck(human, computer, desk));
    EXPECT_EQ(d->gameState, 1);
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"start"});
    // The hands at once: the human's sorted by code (bonus cards last), the computer's in stock order.
    EXPECT_EQ(codes(t.human()->hand),
              (std::vector<int>{0x11, 0x14, 0x23, 0x41, 0x52, 0x62, 0x94, 0xC1, 0xD0, 0xE0}));
    EXPECT_EQ(codes(t.computer()->hand), computer);
    for (Card* c : t.human()->hand) EXPECT_FALSE(c->faceDown);
    for (Card* c : t.computer()->hand) EXPECT_TRUE(c->faceDown);
    EXPECT_EQ(d->stock.size(), 30u);
    EXPECT_TRUE(d->deskCards.empty());

    t.h.advance(0.32);  // the desk is dealt 0.3 s after the hands
    EXPECT_EQ(codes(d->deskCards), desk);
    EXPECT_EQ(d->stock.size(), 22u);
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(d->slotMonth[slot], desk[slot] >> 4);
    EXPECT_EQ(d->monthDeskCount[1], 1);
    EXPECT_EQ(d->deskCards.at(0)->getLocalZOrder(), 108);

    t.h.advance(0.3);
    for (std::size_t k = 0; k < 10; ++k) {
        expectNear(t.human()->hand[k]->getPosition(), d->handSlotPos[1][k]);
        expectNear(t.computer()->hand[k]->getPosition(), d->handSlotPos[0][k]);
        EXPECT_EQ(t.human()->hand[k]->getLocalZOrder(), 0);
    }
    for (int slot = 0; slot < 8; ++slot) expectNear(d->deskCards.at(slot)->getPosition(), d->deskSlotPos[slot]);
    // The stock's top card lies on top of the pile, highest and furthest left.
    EXPECT_EQ(d->stock.back(), d->allCards.at(21));
}

TEST(Deal, SameMonthDeskCardsStack) {
    TableFixture t;
    GameDesk* d = t.desk;
    DealLog log;
    d->setObserver(&log);
    // March in slots 2 and 5; three cards of July in slots 0, 6 and 7.
    const std::vector<int> desk = {0x71, 0x11, 0x31, 0x21, 0x41, 0x32, 0x72, 0x73};
    t.deal(stackedDeck({}, {}, desk));
    t.h.advance(0.76);  // just after moveDeskCard
    EXPECT_EQ(d->slotMonth[2], 3);
    EXPECT_EQ(d->slotMonth[5], 0);
    EXPECT_EQ(d->slotMonth[6], 0);
    EXPECT_EQ(d->slotMonth[7], 0);
    EXPECT_EQ(d->monthDeskCount[3], 2);
    EXPECT_EQ(d->monthDeskCount[7], 3);
    EXPECT_EQ(cardWithCode(d, 0x32)->getLocalZOrder(), 110);
    t.h.advance(0.23);
    expectNear(cardWithCode(d, 0x32)->getPosition(), d->deskSlotPos[2] + Vec2(30, -12));
    expectNear(cardWithCode(d, 0x73)->getPosition(), d->deskSlotPos[0] + Vec2(60, -24));
    // The desk order is restored 0.22 s after the stacking.
    EXPECT_EQ(cardWithCode(d, 0x32)->getLocalZOrder(), 109);
    EXPECT_EQ(cardWithCode(d, 0x73)->getLocalZOrder(), 110);
    // Three of a month is no reason to deal again: the human leads the first deal after launch.
    ASSERT_TRUE(t.waitForHumanTurn(1));
    EXPECT_EQ(log.redeals, 0);
    EXPECT_EQ(log.turns, std::vector<int>{1});
}

// Bonus cards dealt to the desk go to the leader's skin pile, and one card is flipped for each.
TEST(Deal, DealtBonusCardsGoToTheLeaderWithReplacementFlips) {
    struct Case {
        const char* what;
        std::vector<int> desk;
        std::vector<int> stockTop;
        int leader;
        std::vector<int> skins;     // the leader's skin pile, in order
        std::vector<int> replaced;  // desk codes that came from the stock
        std::size_t stockLeft;
    };
    const Case cases[] = {
        {"both bonus cards on the desk", {0x11, 0xE0, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61}, {0x91, 0xA1}, 1,
         {0xE0, 0xD0}, {0x91, 0xA1}, 20},
        {"computer leads", {0x11, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61, 0x71}, {0x91}, 0, {0xD0}, {0x91}, 21},
        {"the replacement is a bonus card itself", {0x11, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61, 0x71},
         {0xE0, 0x91}, 1, {0xD0, 0xE0}, {0x91}, 20},
        {"the replacement lands on its month's stack", {0x11, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61, 0x71},
         {0x12}, 1, {0xD0}, {0x12}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        GameDesk* d = t.desk;
        DealLog log;
        d->setObserver(&log);
        d->nextFirstPlayer = c.leader;
        t.deal(stackedDeck({}, {}, c.desk, c.stockTop));
        t.h.advance(0.78);
        // Taken off the desk at once; the counts of the pseudo-months are back to zero.
        Player* leader = d->players.at(c.leader);
        EXPECT_FALSE(deskHoldsBonus(d));
        EXPECT_EQ(d->monthDeskCount[13], 0);
        EXPECT_EQ(d->monthDeskCount[14], 0);

        ASSERT_TRUE(t.h.advanceUntil([&] { return !log.turns.empty(); }, 5));
        EXPECT_EQ(log.turns, std::vector<int>{c.leader});
        EXPECT_EQ(codes(leader->skinPile), c.skins);
        EXPECT_TRUE(d->players.at(1 - c.leader)->skinPile.empty());
        EXPECT_EQ(d->deskCards.size(), 8u);
        EXPECT_FALSE(deskHoldsBonus(d));
        EXPECT_FALSE(d->doubleBonusOnDesk);
        EXPECT_FALSE(d->tripleBonusOnDesk);
        EXPECT_EQ(d->stock.size(), c.stockLeft);
        for (int code : c.replaced) EXPECT_TRUE(d->deskCards.contains(cardWithCode(d, code))) << code;
        int total = 0;
        for (int n : d->monthDeskCount) total += n;
        EXPECT_EQ(total, 8);
        t.h.advance(0.5);
        // The cards lie in the leader's skin places above the desk; the junk counter waits for the
        // pile's next junk.
        for (std::size_t i = 0; i < leader->skinPile.size(); ++i) {
            expectNear(leader->skinPile[i]->getPosition(), d->skinSlotPos[c.leader][i]);
            EXPECT_EQ(leader->skinPile[i]->getLocalZOrder(), 162 + int(i));
        }
        EXPECT_FALSE(d->skinCountLabel[c.leader]->isVisible());
    }
}

TEST(Deal, ReplacementFlipTimings) {
    TableFixture t;
    GameDesk* d = t.desk;
    DealLog log;
    d->setObserver(&log);
    t.deal(stackedDeck({}, {}, {0x11, 0xE0, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61}, {0x91, 0xA1}));
    double t0 = t.h.now();
    t.h.advance(0.98);
    EXPECT_EQ(d->stock.size(), 22u);
    t.h.advance(0.02);  // 0.24 s after the stacking
    EXPECT_EQ(d->stock.size(), 21u);
    EXPECT_EQ(d->openCard->id, 0x91);
    EXPECT_EQ(d->openCard->getLocalZOrder(), 216);
    ASSERT_TRUE(t.h.advanceUntil([&] { return d->stock.size() == 20u; }, 2));
    ASSERT_TRUE(t.h.advanceUntil([&] { return !log.turns.empty(); }, 2));
    // Two flights of the stock card to the lowest free slots (1, then 4), each d = distance / 6800.
    // The stock's top after the deal is pile entry 21.
    Vec2 stockTop(621 - 0.8f * 21, 1128 + 0.8f * 21), stockNext(621 - 0.8f * 20, 1128 + 0.8f * 20);
    float d1 = stockTop.distance(d->deskSlotPos[1]) / 6800, d2 = stockNext.distance(d->deskSlotPos[4]) / 6800;
    double expectedStart = 0.75 + 0.24 + d1 + 0.36 + d2 + 0.56;
    EXPECT_NEAR(t.h.now() - t0, expectedStart, 0.02);
}

// Four cards of one month on the desk void the deal; it is dealt again by the same leader.
TEST(Deal, FourOfAMonthOnTheDeskDealsAgain) {
    struct Case {
        const char* what;
        std::vector<int> desk;
        std::vector<int> stockTop;
        int leader;
    };
    const Case cases[] = {
        {"four dealt", {0x51, 0x11, 0x52, 0x21, 0x53, 0x31, 0x54, 0x41}, {}, 0},
        {"the fourth is a replacement", {0x51, 0x11, 0x52, 0x21, 0x53, 0x31, 0xD0, 0x41}, {0x54}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        GameDesk* d = t.desk;
        DealLog log;
        d->setObserver(&log);
        d->nextFirstPlayer = c.leader;
        int scores[2] = {t.computer()->score, t.human()->score};
        t.deal(stackedDeck({}, {}, c.desk, c.stockTop));
        ASSERT_TRUE(t.h.advanceUntil([&] { return log.redeals == 1; }, 3));
        double voided = t.h.now();
        EXPECT_TRUE(log.turns.empty());
        ASSERT_TRUE(t.h.advanceUntil([&] { return t.h.sounds().count("start") == 2; }, 2));
        EXPECT_NEAR(t.h.now() - voided, 1.0, 0.02);
        EXPECT_EQ(d->gameState, 1);
        EXPECT_EQ(d->nextFirstPlayer, c.leader);
        EXPECT_EQ(d->turnPlayer, c.leader);
        EXPECT_EQ(t.computer()->score, scores[0]);
        EXPECT_EQ(t.human()->score, scores[1]);
        EXPECT_EQ(t.human()->hand.size(), 10u);
        // The new shuffle deals on: someone's turn comes unless the new desk is void too.
        ASSERT_TRUE(t.h.advanceUntil([&] { return !log.turns.empty() || log.redeals > 1; }, 5));
        if (!log.turns.empty()) {
            EXPECT_EQ(log.turns.front(), c.leader);
        }
    }
}

// Four cards of one month in a hand end the deal: the human's hand is looked at first.
TEST(Deal, FourOfAMonthInAHandEndsTheDeal) {
    struct Case {
        const char* what;
        std::vector<int> human, computer;
        std::vector<int> revealed;
        bool humanWins;
    };
    const Case cases[] = {
        {"human", {0x21, 0x31, 0x32, 0x33, 0x34}, {}, {0x31, 0x32, 0x33, 0x34}, true},
        {"computer", {}, {0x82, 0x81, 0x12, 0x84, 0x83}, {0x82, 0x81, 0x84, 0x83}, false},
        {"both: the human first", {0x61, 0x62, 0x63, 0x64}, {0x71, 0x72, 0x73, 0x74}, {0x61, 0x62, 0x63, 0x64}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        GameDesk* d = t.desk;
        DealLog log;
        d->setObserver(&log);
        t.deal(stackedDeck(c.human, c.computer, {}));
        ASSERT_TRUE(t.h.advanceUntil([&] { return d->fourOfMonthEnd; }, 2));
        double shown = t.h.now();
        EXPECT_EQ(t.sounds(), (std::vector<std::string>{"start", "shake"}));
        EXPECT_TRUE(log.turns.empty());
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(d->showCardPanel->revealedCards[i]->id, c.revealed[i]);
        for (Card* card : t.computer()->hand) EXPECT_FALSE(card->faceDown);
        EXPECT_EQ(d->gameState, 1);
        ASSERT_TRUE(t.h.advanceUntil([&] { return d->gameState == 2; }, 4));
        EXPECT_NEAR(t.h.now() - shown, 3.0, 0.02);
        EXPECT_EQ(d->humanWon, c.humanWins);
        EXPECT_EQ(d->baseScore, 5);
        EXPECT_EQ(d->nextFirstPlayer, c.humanWins ? 1 : 0);
        EXPECT_TRUE(log.turns.empty());

        // The winner leads the next deal; the flag is cleared by its reset.
        log.turns.clear();
        d->gameBegin();
        EXPECT_FALSE(d->fourOfMonthEnd);
        EXPECT_EQ(d->turnPlayer, c.humanWins ? 1 : 0);
    }
}

TEST(Deal, TapsDuringTheDealPlayNothing) {
    TableFixture t;
    GameDesk* d = t.desk;
    t.deal(stackedDeck({0x11, 0x21}, {}, {0x12, 0x22}));
    double t0 = t.h.now();
    for (double at : {0.35, 0.5, 0.8}) {
        t.h.advance(at - (t.h.now() - t0));
        Card* c = t.human()->hand.at(0);
        t.tapCard(c);
        EXPECT_EQ(t.human()->hand.size(), 10u);
        EXPECT_EQ(d->playedCard, nullptr);
    }
}

TEST(Deal, ShuffleIsSeededAndStackedDecksAreChecked) {
    auto dealt = [](uint64_t seed, std::vector<int> stacked = {}) {
        TableFixture t(Size(1242, 2208), seed);
        t.deal(std::move(stacked));
        std::vector<int> all;
        for (Card* c : t.desk->stock) all.push_back(c->id);
        for (Card* c : t.human()->hand) all.push_back(c->id);
        for (Card* c : t.computer()->hand) all.push_back(c->id);
        return all;
    };
    auto a = dealt(7), b = dealt(7), c = dealt(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 50u);

    // A stacked deck that does not name every card once is not used: the deal is shuffled instead.
    engine::setLogEnabled(false);
    std::vector<int> broken = stackedDeck({0x11}, {}, {});
    broken[5] = 0x11;  // twice
    auto shuffled = dealt(7, broken);
    std::vector<int> short49 = stackedDeck({}, {}, {});
    short49.pop_back();
    auto shuffled2 = dealt(7, short49);
    engine::setLogEnabled(true);
    EXPECT_EQ(shuffled, a);
    EXPECT_EQ(shuffled2, a);
}

TEST(Deal, ResetClearsTheDealsState) {
    TableFixture t;
    GameDesk* d = t.desk;
    Card* mum = cardWithCode(d, 0x91);
    mum->asSkin = true;
    d->doubleBonusOnDesk = true;
    d->doubleBonusMonth = 4;
    d->skinToTake = 2;
    d->goBak = true;
    d->reset();
    EXPECT_FALSE(mum->asSkin);
    EXPECT_FALSE(d->doubleBonusOnDesk);
    EXPECT_EQ(d->doubleBonusMonth, 0);
    EXPECT_EQ(d->skinToTake, 0);
    EXPECT_FALSE(d->goBak);
    EXPECT_EQ(d->gameState, 0);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_TRUE(d->allCards[i]->faceDown);
        EXPECT_EQ(d->allCards[i]->getLocalZOrder(), int(i));
    }
    EXPECT_FALSE(d->skinCountLabel[0]->isVisible());
    EXPECT_FALSE(d->skinCountFrame[1]->isVisible());
}

// The saved totals, and the one-time import of totals from an earlier version of the app.
TEST(Deal, SavedTotalsAndTheOneTimeImport) {
    std::string folder = engine::headless::Harness::makeTempFolder();
    const char* activity = "com/qolm/game/gostop/AppActivity";
    auto launch = [&](int self, int enemy, int expectHuman, int expectComputer) {
        GameApp app;
        engine::headless::Harness h(app, Size(1242, 2208), {}, folder);
        app.randomSource = seededRandom(1);
        app.getBridge()->registerIntMethod(activity, "getSelfScore", "()I", [self] { return self; });
        app.getBridge()->registerIntMethod(activity, "getEnemyScore", "()I", [enemy] { return enemy; });
        h.launch();
        h.advance(1.1);
        GameDesk* d = GameApp::desk();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->players.at(1)->score, expectHuman);
        EXPECT_EQ(d->players.at(0)->score, expectComputer);
        EXPECT_TRUE(app.getSettings()->getBoolForKey("have_read_old_score", false));
        EXPECT_EQ(d->nextFirstPlayer, 1);
        EXPECT_EQ(d->gameState, 0);
    };
    launch(777, 555, 777, 555);
    // Imported once only: later launches keep the stored totals.
    launch(1, 2, 777, 555);
    engine::headless::Harness::removeFolder(folder);

    // Without the old app's methods the defaults stand.
    TableFixture t;
    EXPECT_EQ(t.human()->score, 100000);
    EXPECT_EQ(t.computer()->score, 100000);
}
