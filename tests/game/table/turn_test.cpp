// The turn: hints and turn lights, each form of play from the hand (plain, shake, bomb, bonus card,
// bomb dummy) with its counters, sounds and timings, the flip with the bonus-card rules, and taps at
// the wrong moment. Plays are real taps at the cards' screen positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "panels/ShowCardPanel.h"
#include "widgets/Number.h"

using namespace engine;

namespace {

// The desk most cases start from: January once (slot 0), February twice (slot 1), March three times
// (slot 3), April once (slot 6), May once (slot 7).
const std::vector<int> kDesk = {0x11, 0x21, 0x22, 0x31, 0x32, 0x33, 0x41, 0x51};
const std::vector<int> kHand = {0x12, 0x23, 0x34, 0x42, 0x43, 0x44, 0x52, 0x61, 0x71, 0xD0};

Card* cardWithCode(GameDesk* desk, int code) {
    Card* c = findCard(desk->allCards, code);
    return c ? c : findCard(desk->bombCards, code);
}

double clockOf(TableFixture& t) { return t.h.director()->getScheduler()->getTime(); }

// The virtual time of the n-th sound of that name (from 0), or -1.
double soundTime(TableFixture& t, const std::string& name, int n = 0) {
    for (const auto& e : t.h.sounds().entries())
        if (e.file == "ogg/" + name + ".ogg" && n-- == 0) return e.time;
    return -1;
}

struct TurnLog : GameObserver {
    TableFixture* t = nullptr;
    std::vector<std::pair<int, int>> played;  // (player, code)
    std::vector<double> playedAt;
    std::vector<int> flipped;
    std::vector<std::string> events;
    int calGain = 0;
    void onCardPlayed(int player, Card* card) override {
        played.emplace_back(player, card->id);
        playedAt.push_back(clockOf(*t));
    }
    void onCardFlipped(Card* card) override { flipped.push_back(card->id); }
    void onEvent(int, const std::string& e) override { events.push_back(e); }
};

struct Turn {
    TableFixture t;
    TurnLog log;
    GameDesk* d;
    explicit Turn(std::vector<int> deck, int leader = 1) {
        d = t.desk;
        log.t = &t;
        d->setObserver(&log);
        d->nextFirstPlayer = leader;
        t.deal(std::move(deck));
    }
    Card* card(int code) { return cardWithCode(d, code); }
    // Taps the card and returns the moment of the tap.
    double tap(int code) {
        double at = clockOf(t);
        t.tapCard(card(code));
        return at;
    }
};

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(Turn, HintsOfTheHumansHand) {
    Turn g(stackedDeck(kHand, {}, kDesk));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    const std::pair<int, int> hints[] = {
        {0x12, 1}, {0x23, 2}, {0x34, 3},                // one, two, three of the month on the desk
        {0x42, 3}, {0x43, 3}, {0x44, 3},                // one on the desk and three in hand: a bomb
        {0x52, 1}, {0x61, 0}, {0x71, 0}, {0xD0, 0},     // nothing to match
    };
    for (auto [code, type] : hints) {
        EXPECT_EQ(g.d->hintTypeFor(g.card(code)), type) << std::hex << code;
        EXPECT_EQ(g.card(code)->getArrowType(), type) << std::hex << code;
    }
    EXPECT_TRUE(g.d->humanTurnLight->isVisible());
    EXPECT_FALSE(g.d->computerTurnLight->isVisible());
    // Playing clears every hint.
    g.tap(0x12);
    for (Card* c : g.t.human()->hand) EXPECT_EQ(c->getArrowType(), 0);
}

TEST(Turn, TheTurnLightBlinks) {
    Turn g(stackedDeck(kHand, {}, kDesk));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    Sprite* light = g.d->humanTurnLight;
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        g.t.h.advance(0.25);
        seen.push_back(light->getOpacity());
    }
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 200);
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 60);
}

// A month card played onto its month: raised at once, flies after 0.27 s, "match" 0.02 s after landing,
// then the flip; the open card's sound 0.32 s after its flight and capture resolution 0.08 s later.
TEST(Turn, PlainPlayOntoItsMonthAndTheFlip) {
    Turn g(stackedDeck(kHand, {}, kDesk, {0x81}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    Card* played = g.card(0x12);
    Vec2 from = played->getPosition();
    Vec2 target = g.d->stackPos(0, 1);
    float d = from.distance(target) / 10000;
    double at = g.tap(0x12);

    EXPECT_FALSE(g.d->handPlayable);
    EXPECT_TRUE(g.d->touchLocked);
    EXPECT_EQ(g.d->playedCard, played);
    EXPECT_TRUE(g.d->deskCards.contains(played));
    EXPECT_FALSE(g.t.human()->hand.contains(played));
    EXPECT_EQ(g.d->monthDeskCount[1], 2);
    EXPECT_EQ(played->getLocalZOrder(), 162);
    EXPECT_EQ(g.log.played, (std::vector<std::pair<int, int>>{{1, 0x12}}));

    g.t.h.tick(0.27);
    expectNear(played->getPosition(), from);  // raised, not yet flying
    EXPECT_NEAR(played->faceSprite->getScale(), 1.1f, 0.001f);
    g.t.h.tick(d + 0.005);
    expectNear(played->getPosition(), target);
    EXPECT_NEAR(played->faceSprite->getScale(), 1.0f, 0.001f);

    Card* flipped = g.card(0x81);
    std::size_t stockBefore = g.d->stock.size();
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard == flipped; }, 1));
    EXPECT_NEAR(soundTime(g.t, "match") - at, d + 0.27 + 0.02, 0.001);
    EXPECT_EQ(g.d->stock.size(), stockBefore - 1);
    EXPECT_EQ(flipped->getLocalZOrder(), 216);
    // The flipped card takes the lowest free slot (slot 2: February's second card moved onto slot 1).
    EXPECT_EQ(g.d->slotMonth[2], 8);
    Vec2 flipFrom = flipped->getPosition();
    float d2 = flipFrom.distance(g.d->deskSlotPos[2]) / 6800;
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return soundTime(g.t, "mismatch") >= 0; }, 2));
    EXPECT_NEAR(soundTime(g.t, "mismatch") - soundTime(g.t, "match"), d2 + 0.32, 0.001);
    expectNear(flipped->getPosition(), g.d->deskSlotPos[2]);
    // Capture resolution 0.08 s later takes January.
    g.t.h.advance(0.1);
    EXPECT_EQ(g.t.human()->lightPile.size(), 1u);
    EXPECT_FALSE(g.d->deskCards.contains(played));
}

TEST(Turn, PlainPlayToAFreeSlot) {
    Turn g(stackedDeck(kHand, {}, kDesk, {0x81}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    Card* played = g.card(0x61);
    float d = played->getPosition().distance(g.d->deskSlotPos[2]) / 10000;
    double at = g.tap(0x61);
    EXPECT_EQ(g.d->slotMonth[2], 6);
    EXPECT_EQ(g.d->monthDeskCount[6], 1);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return soundTime(g.t, "mismatch") >= 0; }, 2));
    EXPECT_NEAR(soundTime(g.t, "mismatch") - at, d + 0.29 + 0.02, 0.001);
    expectNear(played->getPosition(), g.d->deskSlotPos[2]);
    EXPECT_EQ(g.t.human()->shakeCount, 0);
}

// Holding two more of a month that lies nowhere on the desk: a shake, shown on the revealed-cards
// panel; the card goes down 1.5 s later than a plain play would.
TEST(Turn, Shake) {
    Turn g(stackedDeck({0x63, 0x61, 0x11, 0x62}, {}, {0x12, 0x21, 0x31, 0x41, 0x51, 0x71, 0x81, 0x91}, {0xA1}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    Card* played = g.card(0x62);
    float d = played->getPosition().distance(g.d->deskSlotPos[8]) / 10000;
    double at = g.tap(0x62);
    EXPECT_EQ(g.t.human()->shakeCount, 1);
    EXPECT_EQ(g.d->bombShakeNumbers.at(1)->getNumber(), 1);
    EXPECT_EQ(g.t.sounds(), std::vector<std::string>{"shake"});
    EXPECT_EQ(g.log.events, std::vector<std::string>{"shake"});
    EXPECT_EQ(g.d->showCardPanel->revealedCards[0]->id, 0x62);
    EXPECT_EQ(g.d->showCardPanel->revealedCards[1]->id, 0x61);  // the other two in hand order
    EXPECT_EQ(g.d->showCardPanel->revealedCards[2]->id, 0x63);
    EXPECT_EQ(g.d->slotMonth[8], 6);
    EXPECT_EQ(g.t.human()->hand.size(), 9u);  // the other two stay in hand

    g.t.h.tick(1.45);
    EXPECT_NEAR(played->faceSprite->getScale(), 1.0f, 0.001f);  // raised only after 1.5 s
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return soundTime(g.t, "mismatch") >= 0; }, 3));
    EXPECT_NEAR(soundTime(g.t, "mismatch") - at, 1.5 + d + 0.29 + 0.02, 0.001);
    expectNear(played->getPosition(), g.d->deskSlotPos[8]);
}

// Holding three of a month whose fourth lies on the desk: a bomb. All three join the stack 0.1 s
// apart; two dummy cards come into the hand; a later dummy play flips a stock card at once.
TEST(Turn, BombAndTheLaterDummyPlay) {
    const std::vector<int> computer = {0x72, 0x73, 0x82, 0x83, 0x92, 0x93, 0xA2, 0xA3, 0xB2, 0xB3};
    Turn g(stackedDeck(kHand, computer, kDesk, {0xC1, 0xC2, 0x53, 0xC3}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    Player* human = g.t.human();
    double at = g.tap(0x43);
    EXPECT_EQ(human->bombCount, 1);
    EXPECT_EQ(g.t.sounds(), std::vector<std::string>{"bomb"});
    EXPECT_EQ(g.d->bombShakeNumbers.at(1)->getNumber(), 0);  // shown after the captures
    EXPECT_EQ(human->hand.size(), 7u);
    EXPECT_EQ(g.d->monthDeskCount[4], 4);
    for (int code : {0x42, 0x43, 0x44}) EXPECT_TRUE(g.d->deskCards.contains(g.card(code)));
    // The played card first, then its mates in hand order, each one stacking step further.
    Vec2 targets[3] = {g.d->stackPos(6, 1), g.d->stackPos(6, 2), g.d->stackPos(6, 3)};
    Card* cards[3] = {g.card(0x43), g.card(0x42), g.card(0x44)};
    float times[3];
    for (int i = 0; i < 3; ++i) times[i] = 0.1f * float(i) + 0.27f + cards[i]->getPosition().distance(targets[i]) / 10000;
    float t = std::max({times[0], times[1], times[2]});
    g.t.h.tick(t + 0.01);
    for (int i = 0; i < 3; ++i) expectNear(cards[i]->getPosition(), targets[i]);
    EXPECT_TRUE(g.d->bombCards.empty());
    g.t.h.tick(0.02);
    ASSERT_EQ(g.d->bombCards.size(), 2u);
    EXPECT_EQ(human->hand.size(), 9u);
    EXPECT_TRUE(human->hand[7]->isBomb());
    EXPECT_TRUE(human->hand[8]->isBomb());
    EXPECT_FALSE(human->hand[7]->faceDown);  // face up in the human's hand
    EXPECT_NEAR(soundTime(g.t, "match") - at, t + 0.02, 0.001);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->turnPlayer == 0; }, 5));
    EXPECT_EQ(g.d->bombShakeNumbers.at(1)->getNumber(), 1);

    // Next turn of the human: the dummy card.
    ASSERT_TRUE(g.t.waitForHumanTurn(10));
    Card* dummy = human->hand[human->hand.size() - 1];
    ASSERT_TRUE(dummy->isBomb());
    std::size_t desk = g.d->deskCards.size(), stock = g.d->stock.size();
    g.t.h.sounds().clear();
    g.t.tapCard(dummy);
    EXPECT_EQ(g.d->stock.size(), stock - 1);  // flipped at once
    EXPECT_EQ(g.d->deskCards.size(), desk + 1);
    EXPECT_FALSE(g.d->deskCards.contains(dummy));
    EXPECT_EQ(g.d->playedCard, dummy);
    EXPECT_EQ(g.d->openCard->id, 0x53);
    EXPECT_TRUE(g.t.sounds().empty());  // a dummy makes no sound of its own
    g.t.h.advance(0.25);
    EXPECT_EQ(dummy->faceSprite->getOpacity(), 0);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return !g.t.sounds().empty(); }, 2));
    EXPECT_EQ(g.t.sounds(), std::vector<std::string>{"match"});  // the open card found May
}

// A bonus card from the hand goes to the skin pile, the top stock card comes into the hand and the
// human plays again; nothing is flipped.
TEST(Turn, BonusCardFromTheHumansHand) {
    Turn g(stackedDeck(kHand, {}, kDesk, {0x13, 0x81}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    Player* human = g.t.human();
    std::size_t stock = g.d->stock.size(), desk = g.d->deskCards.size();
    g.tap(0xD0);
    EXPECT_TRUE(human->skinPile.contains(g.card(0xD0)));
    EXPECT_EQ(g.d->stock.size(), stock - 1);
    EXPECT_EQ(g.d->deskCards.size(), desk);
    ASSERT_EQ(human->hand.size(), 10u);
    Card* drawn = human->hand.back();
    EXPECT_EQ(drawn->id, 0x13);
    EXPECT_FALSE(drawn->faceDown);
    EXPECT_EQ(g.d->openCard, drawn);
    EXPECT_TRUE(g.d->handPlayable);
    EXPECT_FALSE(g.d->touchLocked);
    EXPECT_EQ(drawn->getArrowType(), 1);  // January lies once on the desk
    EXPECT_EQ(g.card(0x12)->getArrowType(), 1);
    EXPECT_EQ(g.log.events, std::vector<std::string>{"bonus"});
    EXPECT_EQ(g.log.flipped, std::vector<int>{0x13});
    for (int count : g.d->monthDeskCount) EXPECT_GE(count, 0);

    g.t.h.advance(1.0);
    EXPECT_TRUE(g.t.sounds().empty());
    EXPECT_EQ(g.d->turnPlayer, 1);
    expectNear(drawn->getPosition(), g.d->handSlotPos[1][9]);
    expectNear(g.card(0xD0)->getPosition(), g.d->skinSlotPos[1][0]);
    // The human plays again, and the turn goes on as usual with a flip.
    g.tap(0x13);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard && g.d->openCard->id == 0x81; }, 2));
    EXPECT_EQ(g.t.sounds().front(), "match");
}

// The card drawn for a bonus card is itself a bonus card: it waits in the hand, and the landing sound
// of the next card played is that card's own, not the bonus card's.
TEST(Turn, DrawnBonusCardWaitsInTheHand) {
    Turn g(stackedDeck(kHand, {}, kDesk, {0xE0, 0x13, 0x81}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    g.tap(0xD0);
    Card* triple = g.card(0xE0);
    ASSERT_TRUE(g.t.human()->hand.contains(triple));
    EXPECT_FALSE(g.d->tripleBonusOnDesk);
    g.t.h.advance(0.5);
    g.tap(0xE0);  // the second bonus card draws January
    EXPECT_TRUE(g.t.human()->skinPile.contains(triple));
    EXPECT_EQ(g.t.human()->hand.back()->id, 0x13);
    g.t.h.advance(0.5);
    g.tap(0x61);  // matches nothing
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return !g.t.sounds().empty(); }, 2));
    EXPECT_EQ(g.t.sounds(), std::vector<std::string>{"mismatch"});
    EXPECT_EQ(g.t.human()->skinPile.size(), 2u);
    EXPECT_EQ(g.t.human()->hand.size(), 9u);
}

TEST(Turn, BonusCardFromTheComputersHandPlaysAgainAfterAPause) {
    // Nothing in the computer's hand matches the desk, so it plays the triple-skin card; the drawn
    // card (January) matches and is played 0.32 s later.
    const std::vector<int> computer = {0xE0, 0x62, 0x63, 0x72, 0x73, 0xB2, 0xB3, 0xC2, 0xC3, 0x74};
    Turn g(stackedDeck({}, computer, {0x11, 0x21, 0x31, 0x41, 0x51, 0x81, 0x91, 0xA1}, {0x12, 0x83}), 0);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.log.played.size() >= 2; }, 5));
    EXPECT_EQ(g.log.played[0], std::make_pair(0, 0xE0));
    EXPECT_EQ(g.log.played[1], std::make_pair(0, 0x12));
    EXPECT_NEAR(g.log.playedAt[1] - g.log.playedAt[0], 0.32, 0.001);
    EXPECT_TRUE(g.t.computer()->skinPile.contains(g.card(0xE0)));
    EXPECT_EQ(g.t.computer()->hand.size(), 9u);
    EXPECT_EQ(g.log.flipped, std::vector<int>{0x12});  // the draw; the turn's flip comes after the play
}

// A flipped triple-skin card lies on the stack of the card just played ("match") and another card is
// flipped; with no out card on the desk (a dummy), it lies alone ("mismatch").
TEST(Turn, FlippedTripleSkinCard) {
    Turn g(stackedDeck(kHand, {}, kDesk, {0xE0, 0x81}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.h.sounds().clear();
    g.tap(0x12);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard && g.d->openCard->id == 0xE0; }, 1));
    Card* triple = g.card(0xE0);
    EXPECT_TRUE(g.d->tripleBonusOnDesk);
    EXPECT_EQ(g.d->tripleBonusMonth, 1);
    EXPECT_EQ(g.d->monthDeskCount[1], 3);
    EXPECT_EQ(g.d->monthDeskCount[14], 0);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard->id == 0x81; }, 2));
    expectNear(triple->getPosition(), g.d->stackPos(0, 2));
    EXPECT_EQ(g.t.sounds(), (std::vector<std::string>{"match", "match"}));
    EXPECT_EQ(g.log.flipped, (std::vector<int>{0xE0, 0x81}));
    // The capture takes January with the bonus card lying on it.
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.t.human()->skinPile.contains(triple); }, 2));
    EXPECT_FALSE(g.d->tripleBonusOnDesk);
    EXPECT_EQ(g.d->monthDeskCount[1], 0);
}

TEST(Turn, FlippedBonusCardAfterADummyLiesAlone) {
    const std::vector<int> computer = {0x72, 0x73, 0x82, 0x83, 0x92, 0x93, 0xA2, 0xA3, 0xB2, 0xB3};
    Turn g(stackedDeck(kHand, computer, kDesk, {0xC1, 0xC2, 0xE0, 0x53}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.tap(0x42);  // a bomb
    ASSERT_TRUE(g.t.waitForHumanTurn(10));
    Player* human = g.t.human();
    Card* dummy = human->hand.back();
    ASSERT_TRUE(dummy->isBomb());
    g.t.h.sounds().clear();
    g.t.tapCard(dummy);
    Card* triple = g.card(0xE0);
    ASSERT_EQ(g.d->openCard, triple);
    EXPECT_EQ(g.d->tripleBonusMonth, 14);
    int slot = g.d->findMonthDeskPos(14);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(g.d->monthDeskCount[14], 1);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard->id == 0x53; }, 2));
    expectNear(triple->getPosition(), g.d->deskSlotPos[slot]);
    EXPECT_EQ(g.t.sounds(), std::vector<std::string>{"mismatch"});
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.t.sounds().size() == 2; }, 2));
    EXPECT_EQ(g.t.sounds()[1], "match");  // May lay on the desk
}

TEST(Turn, OpenCardSoundTellsWhetherItsMonthLayThere) {
    struct Case {
        int flip;
        const char* sound;
    };
    for (Case c : {Case{0x53, "match"}, Case{0x81, "mismatch"}, Case{0x24, "match"}}) {
        SCOPED_TRACE(c.sound);
        Turn g(stackedDeck(kHand, {}, kDesk, {c.flip}));
        ASSERT_TRUE(g.t.waitForHumanTurn());
        g.t.h.sounds().clear();
        g.tap(0x61);  // matches nothing
        ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.t.sounds().size() == 2; }, 2));
        EXPECT_EQ(g.t.sounds(), (std::vector<std::string>{"mismatch", c.sound}));
    }
}

// The computer plays one second after its turn begins, with the computer's light blinking.
TEST(Turn, ComputerPlaysAfterOneSecond) {
    Turn g(stackedDeck(kHand, {}, kDesk), 0);
    double begun = -1;
    ASSERT_TRUE(g.t.h.advanceUntil([&] {
        if (begun < 0 && g.d->computerTurnLight->isVisible()) begun = clockOf(g.t);
        return !g.log.played.empty();
    }, 5));
    EXPECT_FALSE(g.d->humanTurnLight->isVisible());
    EXPECT_NEAR(g.log.playedAt[0] - begun, 1.0, 0.02);
    EXPECT_EQ(g.log.played[0].first, 0);
}

// Taps at the wrong moment play nothing: during the computer's turn, while the human's card is still
// on its way, on a computer card, and after the deal has ended.
TEST(Turn, TapsAtTheWrongMomentDoNothing) {
    Turn g(stackedDeck(kHand, {}, kDesk), 0);
    Player* human = g.t.human();
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->turnPlayer == 0 && g.d->computerTurnLight->isVisible(); }, 3));
    g.t.h.advance(0.5);
    g.tap(0x61);
    EXPECT_EQ(human->hand.size(), 10u);
    EXPECT_TRUE(g.log.played.empty());

    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.tap(0x61);
    ASSERT_EQ(g.log.played.size(), 2u);
    g.t.h.advance(0.1);
    g.tap(0x71);  // the first card is still flying
    g.t.tapCard(g.t.computer()->hand.at(0));
    EXPECT_EQ(g.log.played.size(), 2u);
    EXPECT_EQ(human->hand.size(), 9u);

    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.t.tapCard(g.t.computer()->hand.at(0));  // the computer's card on the human's turn
    EXPECT_EQ(g.log.played.size(), 3u);
    g.d->gameFinish(1);
    g.t.h.advance(0.5);
    g.tap(0x71);
    EXPECT_EQ(g.log.played.size(), 3u);
    EXPECT_TRUE(human->hand.contains(g.card(0x71)));
}
