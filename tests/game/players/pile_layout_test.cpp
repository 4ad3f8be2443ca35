// A player's cards on the table: the junk counter beside the skin pile, the hand closing up after a
// play, pile drawing order, and taps that must not play anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TableFixture.h"

using namespace engine;

namespace {

// The cards go in through gainSkinCard in the order of codes, so made[i] matches place i of the
// pile. The returned references keep each card alive after a test takes it out of the pile.
// Drawing order 170 is far above any pile index, so a later check on the order shows that
// reorderSkinCard really set it.
std::vector<RefPtr<Card>> addSkins(TableFixture& t, Player* p, const std::vector<int>& codes) {
    std::vector<RefPtr<Card>> made;
    for (int code : codes) {
        auto c = Card::create();
        c->id = code;
        t.desk->cardLayer->addChild(c.get(), 170);
        p->gainSkinCard(c.get());
        made.push_back(c);
    }
    return made;
}

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

}  // namespace

TEST(PileLayout, JunkCounterFollowsTheFirstRowOfTheSkinPile) {
    struct Case {
        Size frame;
        int player;
        std::vector<int> codes;
        // Index into skinSlotPos of the card the counter sits beside: the last card while the pile
        // fits the first row of seven, place 6 from then on. Three cards give 2, nine cards give
        // 6.
        int anchorPlace;
        // The junk value, not the number of cards. 0xD0 counts 2 and 0xE0 counts 3, so {0xD0,
        // 0x13, 0x14} reads 4, and eight plain cards with 0xE0 read 11.
        std::string text;
    };
    const std::vector<int> seven = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43};
    const Case cases[] = {
        {Size(1242, 2208), 1, {0x13}, 0, "1"},
        {Size(1242, 2208), 0, {0xD0, 0x13, 0x14}, 2, "4"},
        {Size(1536, 2048), 1, seven, 6, "7"},
        {Size(1536, 2048), 0, {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0xE0}, 6, "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " player " << c.player << " n " << c.codes.size());
        TableFixture t(c.frame);
        // Offsets are written for a frame 1242 wide. At 1536 the factor is about 1.237, so 36
        // becomes about 44.5 and 72 about 89.
        float s = c.frame.width / 1242;
        Player* p = t.desk->players.at(static_cast<std::size_t>(c.player));
        auto cards = addSkins(t, p, c.codes);
        p->reorderSkinCard();

        Sprite* frame = t.desk->skinCountFrame[c.player];
        Label* label = t.desk->skinCountLabel[c.player];
        // Both pointers are used below, so a missing node must end the test here.
        ASSERT_TRUE(frame && label);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(label->isVisible());
        Vec2 want = t.desk->skinSlotPos[c.player][c.anchorPlace] + Vec2(36 * s, -72 * s);
        expectNear(frame->getPosition(), want);
        expectNear(label->getPosition(), want);
        EXPECT_EQ(label->getString(), c.text);
        // Every card started at 170; after the reorder the drawing order has to equal the place in
        // the pile.
        for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->getLocalZOrder(), int(i));
        // The other player's counter is untouched.
        EXPECT_FALSE(t.desk->skinCountLabel[1 - c.player]->isVisible());
    }
}

TEST(PileLayout, JunkCounterOnTheTallScreenBesideTheSeventhCard) {
    TableFixture t;
    Player* human = t.human();
    // Nine cards run two past the first row, so the counter must stay beside place 6. The expected
    // point, (1120, 221), is written as numbers and not read from skinSlotPos, so a change to that
    // slot's position fails here too.
    auto cards = addSkins(t, human, {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53});
    human->reorderSkinCard();
    // Place 6 of the human's skin pile is (1242 − 158, 293).
    expectNear(t.desk->skinCountLabel[1]->getPosition(), Vec2(1084 + 36, 293 - 72));
}

TEST(PileLayout, TakingTheLastSkinHidesTheCounter) {
    TableFixture t;
    Player* computer = t.computer();
    auto cards = addSkins(t, computer, {0x13, 0x14});
    computer->reorderSkinCard();
    ASSERT_TRUE(t.desk->skinCountLabel[0]->isVisible());

    // Erasing from the list is done behind the player's back, so reorderSkinCard has to be called
    // again to bring the counter in line with the pile.
    computer->skinPile.eraseObject(cards[1].get());
    computer->reorderSkinCard();
    EXPECT_TRUE(t.desk->skinCountFrame[0]->isVisible());
    EXPECT_EQ(t.desk->skinCountLabel[0]->getString(), "1");

    // With the pile empty there is no card to sit beside, and both the frame and the label must
    // go, not show a zero.
    computer->skinPile.eraseObject(cards[0].get());
    computer->reorderSkinCard();
    EXPECT_FALSE(t.desk->skinCountFrame[0]->isVisible());
    EXPECT_FALSE(t.desk->skinCountLabel[0]->isVisible());
}

TEST(PileLayout, PilesCloseUpAndRestoreTheirOrder) {
    TableFixture t(Size(1536, 2048));
    float s = 1536.f / 1242;
    Player* human = t.human();
    std::vector<RefPtr<Card>> made;
    // Returns a plain pointer for the gain calls while made holds the reference for the length of
    // the test. All cards start at drawing order 200, so the final check cannot pass by accident.
    auto make = [&](int code) {
        auto c = Card::create();
        c->id = code;
        t.desk->cardLayer->addChild(c.get(), 200);
        made.push_back(c);
        return c.get();
    };
    for (int code : {0x21, 0x41, 0x51}) human->gainPointCard(make(code));
    for (int code : {0x12, 0x22}) human->gainStripCard(make(code));
    for (int code : {0x11, 0x31}) human->gainLightCard(make(code));
    for (int code : {0x13, 0x14, 0x23}) human->gainSkinCard(make(code));
    human->adjustPointCard();
    human->adjustSkinCard();
    // Positions are compared after 0.15 s of game clock, so any movement the two adjust calls
    // start has to be over by then.
    t.h.advance(0.15);
    for (std::size_t i = 0; i < 3; ++i) {
        // Point cards overlap at a step of 40 scaled units: the third lies 80 * s, about 99, to
        // the right of the first. Skin cards use their own fixed slots instead.
        expectNear(human->pointPile.at(i)->getPosition(), t.desk->pointPilePos[1] + Vec2(40 * s * float(i), 0));
        expectNear(human->skinPile.at(i)->getPosition(), t.desk->skinSlotPos[1][i]);
    }
    // One call must number all four piles, each from 0, including the strip and light piles that
    // were not adjusted above.
    human->reorderGainCard();
    for (auto* pile : {&human->pointPile, &human->stripPile, &human->lightPile, &human->skinPile})
        for (std::size_t i = 0; i < pile->size(); ++i) EXPECT_EQ(pile->at(i)->getLocalZOrder(), int(i));
    EXPECT_EQ(t.desk->skinCountLabel[1]->getString(), "3");
}

TEST(PileLayout, HandClosesUpAfterTheThirdCardIsPlayed) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    Player* human = t.human();
    // The order is copied before the tap because playing a card changes the hand list itself.
    std::vector<Card*> before;
    for (Card* c : human->hand) before.push_back(c);
    ASSERT_EQ(before.size(), 10u);
    Card* third = before[2];
    t.tapCard(third);
    ASSERT_EQ(t.desk->playedCard, third);
    // What remains is the expected hand: the card that was at index 3 is now expected at index 2,
    // and so on, with no gap.
    before.erase(before.begin() + 2);

    t.h.advance(0.6);
    ASSERT_EQ(human->hand.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(human->hand.at(i), before[i]);
        expectNear(human->hand.at(i)->getPosition(), t.desk->handSlotPos[1][i]);
    }
}

TEST(PileLayout, TapsOnComputerCardsPlayNothing) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    Player* computer = t.computer();
    ASSERT_EQ(computer->hand.size(), 10u);
    Card* card = computer->hand.at(3);
    EXPECT_EQ(card->owner, computer);
    float s = t.desk->scale;
    // Inside the full-size area but outside the small face.
    Vec2 nearEdge = t.screenPos(card) + Vec2(50 * s, 80 * s);
    Touch probe(0, nearEdge);
    // Shows that the point really hits the card's touch area. Without this, the taps below could
    // pass simply by missing the card.
    EXPECT_TRUE(card->containsTouchLocation(&probe));

    for (Vec2 at : {t.screenPos(card), nearEdge}) {
        t.h.tap(at);
        EXPECT_EQ(t.desk->playedCard, nullptr);
        EXPECT_EQ(computer->hand.size(), 10u);
        EXPECT_EQ(t.human()->hand.size(), 10u);
        // A refused tap must not use up the human's right to play in this turn.
        EXPECT_TRUE(t.desk->handPlayable);
    }
}

TEST(PileLayout, TapsDuringTheComputersTurnPlayNothing) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    Player* human = t.human();
    // Hands the turn to player 0, the computer, although the human has not played. The tap then
    // has to come within the second before the computer moves, or its own play would disturb the
    // checks.
    t.desk->playerActive(0);
    t.h.advance(0.5);  // the computer plays after a second
    t.tapCard(human->hand.at(0));
    EXPECT_EQ(t.desk->playedCard, nullptr);
    EXPECT_EQ(human->hand.size(), 10u);
}

// The guard of a play: the human's own hand card, on the human's turn, while a play is allowed.
TEST(PileLayout, CardClickPlaysOnlyTheHumansPlayableHandCard) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    Player* human = t.human();
    Player* computer = t.computer();
    Card* mine = human->hand.at(0);

    // Each of the five clicks up to the check breaks the guard in its own way: play not allowed,
    // wrong turn, the computer's own card, a desk card, and the human's card sent through the
    // computer. The flags are put back in between, so a refusal has one cause at a time.
    t.desk->handPlayable = false;
    human->cardClick(mine);
    t.desk->handPlayable = true;
    t.desk->turnPlayer = 0;
    human->cardClick(mine);
    t.desk->turnPlayer = 1;
    computer->cardClick(computer->hand.at(0));
    human->cardClick(t.desk->deskCards.at(0));
    computer->cardClick(mine);
    EXPECT_EQ(t.desk->playedCard, nullptr);
    EXPECT_EQ(human->hand.size(), 10u);
    EXPECT_EQ(computer->hand.size(), 10u);

    // The same card and the same call as the first refused click, now with every condition met,
    // which proves that the refusals came from the guard.
    human->cardClick(mine);
    EXPECT_EQ(t.desk->playedCard, mine);
    EXPECT_FALSE(t.desk->handPlayable);
    // A second tap in the same turn does nothing more.
    Card* next = human->hand.at(0);
    // The first play cleared handPlayable, so this click has to be refused and the card has to
    // stay in the hand.
    human->cardClick(next);
    EXPECT_EQ(t.desk->playedCard, mine);
    EXPECT_TRUE(human->hand.contains(next));
}
