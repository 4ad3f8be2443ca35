// The turn and the deal on the plain state: the computer's rules, the first-turn bonuses, shake and
// bomb with the dummy cards, a bonus card played from the hand, hints, the start checks and the
// shuffle; and card identity.
#include <gtest/gtest.h>

#include "game/rules/RulesFixture.h"

using namespace rules_test;

namespace {

// --- card identity --------------------------------------------------------------------------------

static_assert(cardMonth(0xF0) == 0 && cardMonth(0xD0) == 13 && cardMonth(0xE0) == 14 && cardMonth(0xC4) == 12);
static_assert(!isSameMonth(0xD0, 0xD0) && isSameMonth(0x11, 0x14) && !isSameMonth(0x11, 0xF0));
static_assert(cardType(0x91) == 4 && isPoint(0x91) && !isSkin(0x91));
static_assert(cardType(0x91, true) == 3 && !isPoint(0x91, true) && isSkin(0x91, true));
static_assert(GetSkinPoint(0x91) == 2 && GetSkinPoint(0x91, true) == 2 && isMumTenPoint(0x91));
static_assert(isStrip(0xC3) && !isRedDay(0xC3) && !isGrassDay(0xC3) && !isCleanDay(0xC3));
static_assert(isRainLight(0xC1) && isPoint(0xC2) && !isBird(0xC2));
static_assert(GetSkinPoint(0xB2) == 2 && GetSkinPoint(0xC4) == 2 && !isDoubleSkin(0xB2) && !isDoubleSkin(0xC4));
static_assert(isSkin(0xF0) && GetSkinPoint(0xF0) == 1 && GetSkinPoint(0xE0) == 3);

TEST(Cards, TheDeckHoldsItsKindsOnce) {
    int kinds[5] = {};
    for (Code c : deckOrder()) ++kinds[cardType(c)];
    EXPECT_EQ(kinds[1], 5);
    EXPECT_EQ(kinds[2], 10);
    EXPECT_EQ(kinds[3], 26);
    EXPECT_EQ(kinds[4], 9);
}

// --- the computer's rules -------------------------------------------------------------------------

TEST(Computer, TheFirstMatchingCardThenTripleThenDoubleThenTheLast) {
    State s = emptyDeal(0);
    layOnDesk(s, {0x21});
    fill(s.players[0].hand, {0x11, 0x22, 0xD0});
    EXPECT_EQ(classicCardIndex(s, 0), 1) << "the second card matches, the first (a light) does not";
    fill(s.players[0].hand, {0x11, 0xD0, 0x31, 0xE0});
    EXPECT_EQ(classicCardIndex(s, 0), 3) << "no match: the triple-skin card before the double";
    fill(s.players[0].hand, {0x11, 0xD0, 0x31});
    EXPECT_EQ(classicCardIndex(s, 0), 1);
    fill(s.players[0].hand, {0x11, 0x31, 0xF0});
    EXPECT_EQ(classicCardIndex(s, 0), 2) << "the last card, a bomb dummy";
    fill(s.players[0].hand, {});
    EXPECT_EQ(classicCardIndex(s, 0), -1);
}

TEST(Computer, GoWhileTheHumanHasFourPointsAtMost) {
    State s = emptyDeal(0);
    fill(s.players[1].skinPile, {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53, 0x54, 0x63, 0x64, 0x73});
    ASSERT_EQ(cardPoints(s, 1), 4);
    ClassicComputer computer;
    EXPECT_TRUE(computer.callGo(s, 0));
    s.players[1].skinPile.push(0x74);
    EXPECT_FALSE(computer.callGo(s, 0));
    EXPECT_EQ(computer.chooseDeskCard(s, 0), 0) << "the earlier desk card, whatever the kinds";
    EXPECT_TRUE(computer.septemberAsSkin(s, 0));
}

TEST(ScriptedHuman, GoWhileTheComputerHasUnderFivePointsAndUnderThreeGo) {
    State s = emptyDeal(1);
    ScriptedHuman human;
    EXPECT_TRUE(human.callGo(s, 1));
    s.players[1].goCount = 3;
    EXPECT_FALSE(human.callGo(s, 1));
    s.players[1].goCount = 0;
    fill(s.players[0].stripPile, {0x12, 0x22, 0x32, 0x42, 0x52, 0x62});  // 3 + 2
    EXPECT_FALSE(human.callGo(s, 1));
}

// --- first-turn bonuses ---------------------------------------------------------------------------

struct FirstTurnCase {
    const char* name;
    std::vector<int> desk;
    int out;
    int flip;
    bool PlayerState::*flag;
    int points;
};

TEST(FirstTurn, KissPpukAndTtadakOnTheFirstTurnScoreThree) {
    for (FirstTurnCase c : {FirstTurnCase{"kiss", {}, 0x31, 0x32, &PlayerState::firstTurnKiss, 3},
                            FirstTurnCase{"ppuk", {0x31}, 0x32, 0x33, &PlayerState::firstTurnPressed, 3},
                            FirstTurnCase{"ttadak", {0x31, 0x32}, 0x33, 0x34, &PlayerState::firstTurnTtadak, 3}}) {
        for (bool first : {true, false}) {
            State s = emptyDeal(1);
            for (int d : c.desk) layOnDesk(s, {d});
            if (first) fill(s.players[1].hand, {c.out, 0xA1, 0xA2, 0xA3, 0xA4, 0xC1, 0xC2, 0xC3, 0xC4, 0x71});
            else fill(s.players[1].hand, {c.out, 0xA1, 0xA2});
            fill(s.players[0].hand, {0x72});
            stockFromTop(s, {c.flip});
            Seen seen;
            playTurn(s, 0, seen);
            EXPECT_EQ(s.players[1].*c.flag, first) << c.name;
            EXPECT_EQ(cardPoints(s, 1) >= c.points, first) << c.name;
        }
    }
}

TEST(FirstTurn, ASecondPpukOnTheSecondTurnScoresFiveMore) {
    State s = emptyDeal(1);
    layOnDesk(s, {0x31, 0x51});
    fill(s.players[1].hand, {0x32, 0x52, 0xA1, 0xA2, 0xA3, 0xA4, 0xC1, 0xC2, 0xC3, 0xC4});
    fill(s.players[0].hand, {0x72, 0x73});
    stockFromTop(s, {0x33, 0x53});
    Seen seen;
    playTurn(s, 0, seen);
    ASSERT_TRUE(s.players[1].firstTurnPressed);
    s.next = Step::None;  // the computer's turn is not played here
    playTurn(s, 0, seen);
    EXPECT_TRUE(s.players[1].secondTurnPressed);
    EXPECT_EQ(s.players[1].pressedCount, 2);
    EXPECT_EQ(cardPoints(s, 1), 8);
}

TEST(FirstTurn, TheThirdPpukEndsTheDealForItsMaker) {
    State s = emptyDeal(0);
    s.players[0].pressedCount = 2;
    layOnDesk(s, {0x31});
    fill(s.players[0].hand, {0x32, 0xA1});
    fill(s.players[1].hand, {0x72});
    stockFromTop(s, {0x33});
    Seen seen;
    playTurn(s, 0, seen);
    EXPECT_EQ(s.gameState, 2) << "the deal ends at once";
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.baseScore, 5);
    EXPECT_FALSE(s.humanWon);
}

// --- shake, bomb, dummies, bonus from the hand ----------------------------------------------------

TEST(Turn, AShakeCountsAndTheCardTakesAFreeSlot) {
    State s = emptyDeal(1);
    layOnDesk(s, {0x11});
    fill(s.players[1].hand, {0x31, 0x32, 0x33, 0xA1});
    fill(s.players[0].hand, {0x72});
    stockFromTop(s, {0x51});
    Seen seen;
    playTurn(s, 0, seen);
    EXPECT_EQ(s.players[1].shakeCount, 1);
    EXPECT_EQ(seen.happenings, std::vector<std::string>{"shake"});
    EXPECT_EQ(s.slotMonth[1], 3);
}

TEST(Turn, ABombPlaysThreeCardsAndItsDummiesJoinTheHandBeforeTheFlip) {
    State s = emptyDeal(1);
    layOnDesk(s, {0x31});
    fill(s.players[1].hand, {0x32, 0xA1, 0x33, 0x34});
    fill(s.players[0].hand, {0x72});
    stockFromTop(s, {0x51, 0x52});
    Events ev;
    beginTurn(s, 1, &ev);
    ASSERT_TRUE(playCard(s, 0, &ev));
    EXPECT_EQ(s.next, Step::BombDummies);
    EXPECT_EQ(s.players[1].bombCount, 1);
    EXPECT_EQ(s.players[1].hand.size(), 1);
    EXPECT_EQ(s.monthDeskCount[3], 4);
    EXPECT_EQ(s.stock.size(), 2) << "nothing flipped yet";
    addBombDummies(s, &ev);
    EXPECT_EQ(s.players[1].hand.size(), 3);
    EXPECT_EQ(s.stock.size(), 2);
    Seen seen;
    runUntil(s, seen, Step::GoStopTest);
    EXPECT_EQ(seen.captured, (std::vector<int>{0x31, 0x32, 0x33, 0x34}));
    EXPECT_EQ(s.skinToTake, 1);

    // The two dummies share a code: the one played is the one named by its index.
    s.nextPlayer = 1;
    s.next = Step::Turn;
    runUntil(s, seen);
    ASSERT_EQ(s.question, Question::Card);
    const int deskBefore = s.desk.size();
    ASSERT_TRUE(playCard(s, 2, &ev));
    EXPECT_EQ(s.players[1].hand.size(), 2);
    EXPECT_EQ(s.players[1].hand[0], 0xA1);
    EXPECT_EQ(s.players[1].hand[1], kBombDummy);
    EXPECT_EQ(s.next, Step::OutLanded) << "a dummy flips at once";
    EXPECT_EQ(s.desk.size(), deskBefore) << "nothing of the dummy goes to the desk";
}

TEST(Turn, ABonusCardFromTheHandGoesToThePileAndTheSamePlayerPlaysAgain) {
    State s = emptyDeal(1);
    layOnDesk(s, {0x11});
    fill(s.players[1].hand, {0xE0, 0xA1});
    stockFromTop(s, {0x51, 0x52});
    Seen seen;
    Events ev;
    beginTurn(s, 1, &ev);
    ASSERT_TRUE(playCard(s, 0, &ev));
    seen.take(ev);
    EXPECT_EQ(s.question, Question::Card) << "the human plays again at once";
    EXPECT_EQ(s.players[1].skinPile[0], 0xE0);
    EXPECT_EQ(s.players[1].hand.size(), 2);
    EXPECT_EQ(s.players[1].hand[1], 0x51);
    EXPECT_EQ(seen.flips, std::vector<int>{0x51});

    State c = emptyDeal(0);
    fill(c.players[0].hand, {0xD0, 0xA1});
    stockFromTop(c, {0x51, 0x52});
    beginTurn(c, 0, &ev);
    ASSERT_TRUE(playCard(c, 0, &ev));
    EXPECT_EQ(c.next, Step::OutLanded) << "the computer plays again after the landing";
    outCardLanded(c, &ev);
    EXPECT_EQ(c.question, Question::Card);
    EXPECT_EQ(c.stock.size(), 1);
}

TEST(Turn, HintsFollowTheDeskCountsAndABombInHand) {
    State s = emptyDeal(1);
    layOnDesk(s, {0x11, 0x21, 0x22, 0x31, 0x32, 0x33});
    fill(s.players[1].hand, {0x12, 0x23, 0x34, 0x51, 0x41});
    EXPECT_EQ(hintType(s, 0), 1);
    EXPECT_EQ(hintType(s, 1), 2);
    EXPECT_EQ(hintType(s, 2), 3);
    EXPECT_EQ(hintType(s, 3), 0);
    fill(s.players[1].hand, {0x12, 0x13, 0x14});
    EXPECT_EQ(hintType(s, 0), 3) << "a bomb is possible";
}

// --- the deal -------------------------------------------------------------------------------------

TEST(Deal, FourOfAMonthInAHandEndsTheDealTheHumanFirst) {
    State s;
    s.nextFirstPlayer = 0;
    // Draw order: ten to the human, ten to the computer, eight to the desk, then the stock.
    std::array<Code, 50> deck{};
    std::vector<Code> order = {0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x31, 0x32,   // human: four Januaries
                               0x41, 0x42, 0x43, 0x44, 0x51, 0x52, 0x53, 0x54, 0x61, 0x62};  // computer too
    for (Code c : deckOrder())
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    std::copy(order.begin(), order.end(), deck.begin());
    s.stacked = true;
    s.stackedDeck = deck;
    Events ev;
    SeededRandom r(1);
    newDeal(s, RandomDraw::of(r), &ev);
    Seen seen;
    runUntil(s, seen);
    EXPECT_EQ(s.gameState, 2);
    EXPECT_TRUE(s.fourOfMonthEnd);
    EXPECT_TRUE(s.humanWon);
    EXPECT_EQ(s.paidAmount, 50);
}

TEST(Deal, TheShufflePermutesWhatTheLastDealLeftAndARedealDrawsAgain) {
    SeededRandom a(5), b(5);
    State s;
    shuffle(s, RandomDraw::of(a));
    std::array<Code, 50> first = s.cardCodes;
    shuffle(s, RandomDraw::of(a));
    // By hand: the same draws over the codes the first shuffle left.
    std::array<Code, 50> expect = deckOrder();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            EXPECT_EQ(expect, first);
        }
        for (int i = 0; i < 50; ++i) std::swap(expect[b() % uint32_t(50 - i)], expect[std::size_t(49 - i)]);
    }
    EXPECT_EQ(s.cardCodes, expect);
    EXPECT_EQ(s.stock.size(), 50);
    EXPECT_EQ(s.stock.back(), expect[49]);
}

TEST(Deal, DealtBonusCardsGoToTheLeaderAndAreReplaced) {
    State s;
    s.nextFirstPlayer = 0;
    std::vector<Code> order;
    for (Code c : deckOrder())
        if (!isBonus(c)) order.push_back(c);
    // The desk's first two cards are the bonus cards; months of the hands and desk all differ enough.
    order.insert(order.begin() + 20, {0xD0, 0xE0});
    std::copy(order.begin(), order.end(), s.stackedDeck.begin());
    s.stacked = true;
    Events ev;
    SeededRandom r(1);
    newDeal(s, RandomDraw::of(r), &ev);
    Seen seen;
    runUntil(s, seen);
    EXPECT_EQ(s.players[0].skinPile.size(), 2);
    EXPECT_EQ(s.desk.size(), 8);
    EXPECT_EQ(seen.flips.size(), 2u);
    for (Code c : s.desk) EXPECT_FALSE(isBonus(c));
    EXPECT_EQ(s.stock.size(), 20);
}

TEST(Deal, ASeptemberAnimalCountedAsSkinIsAPointCardAgainNextDeal) {
    State s = emptyDeal(1);
    s.septemberAsSkin = true;
    resetDeal(s);
    EXPECT_FALSE(s.septemberAsSkin);
}

// A whole deal played on the core: it ends, the 50 cards are all somewhere, money is conserved.
TEST(Deal, SeededDealsPlayToTheirEnd) {
    State s;
    SeededRandom r(42);
    ClassicComputer computer;
    ScriptedHuman human;
    for (int i = 0; i < 500; ++i) {
        int result = playDeal(s, RandomDraw::of(r), computer, human);
        ASSERT_NE(result, kStalled) << "deal " << i;
        EXPECT_EQ(s.gameState, 2);
        EXPECT_EQ(int64_t(s.players[0].score) + s.players[1].score, 200000);
    }
}

}  // namespace
