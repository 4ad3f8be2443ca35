// Table layout and card movement: the desk layouts and named places on two screen shapes, stacking,
// the capture flights (timing, drawing order with the row lift, desk bookkeeping, pile growth, the
// skin pile's re-order after landing) and the dummy cards of two bombs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/TableFixture.h"

using namespace engine;

namespace {

Card* cardWithCode(GameDesk* desk, int code) { return findCard(desk->allCards, code); }

// Empties the desk and lays the given cards on it: each {code, slot} in arrival order, stacked.
void layDesk(GameDesk* desk, const std::vector<std::pair<int, int>>& cards) {
    desk->deskCards.clear();
    desk->monthDeskCount.fill(0);
    desk->slotMonth.fill(0);
    for (auto [code, slot] : cards) {
        Card* c = cardWithCode(desk, code);
        int month = c->getMonth();
        c->setPosition(desk->stackPos(slot, desk->monthDeskCount[month]));
        desk->deskCards.pushBack(c);
        desk->slotMonth[slot] = month;
        desk->monthDeskCount[month] += 1;
    }
}

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(TableLayout, TallScreenThreeRowDesk) {
    TableFixture t(Size(1242, 2208));
    GameDesk* d = t.desk;
    EXPECT_FLOAT_EQ(d->scale, 1.0f);
    EXPECT_FLOAT_EQ(d->getCardCenter(), 1128.0f);
    EXPECT_FALSE(d->twoRowDesk);
    EXPECT_EQ(d->deskStackDX, 30);
    EXPECT_EQ(d->deskStackDY, 12);
    const std::pair<int, Vec2> slots[] = {
        {0, {381, 1388}}, {1, {621, 1388}}, {2, {861, 1388}}, {3, {381, 1128}}, {4, {861, 1128}},
        {6, {621, 868}},  {8, {141, 1388}}, {9, {1101, 1388}}, {11, {1101, 1128}}, {12, {141, 868}}, {13, {1101, 868}},
    };
    for (auto [slot, at] : slots) {
        SCOPED_TRACE(slot);
        expectNear(d->deskSlotPos[slot], at);
    }
    // The stock after the reset the table ends its building with: card 0 at the bottom, 49 on top.
    expectNear(d->allCards.at(0)->getPosition(), Vec2(621, 1128));
    expectNear(d->allCards.at(49)->getPosition(), Vec2(581.8f, 1167.2f), 0.001f);
    EXPECT_EQ(d->allCards.at(49)->getLocalZOrder(), 49);
    EXPECT_TRUE(d->allCards.at(10)->faceDown);

    expectNear(d->lightPilePos[1], Vec2(79, 293));
    expectNear(d->lightPilePos[0], Vec2(79, 2208 - 240));
    expectNear(d->pointPilePos[0], Vec2(401, 2208 - 432));
    expectNear(d->stripPilePos[1], Vec2(401, 485));
    expectNear(d->handSlotPos[0][0], Vec2(46, 2138.5f));
    expectNear(d->handSlotPos[0][9], Vec2(46 + 87 * 9, 2138.5f));
    // The human's places are centred in the hand frame picture.
    float frameWidth = float(t.h.director()->getTextureCache()->addImage("self_card_frame.png")->getPixelsWide());
    float m = (1242 - frameWidth) / 2;
    expectNear(d->handSlotPos[1][0], Vec2(m + 63, 94));
    expectNear(d->handSlotPos[1][9], Vec2(m + 63 + 124 * 9, 94));
    // Skin places: rows of seven, 40 across and 50 up, for both players.
    expectNear(d->skinSlotPos[1][3], Vec2(1242 - 398 + 120, 293));
    expectNear(d->skinSlotPos[1][7], Vec2(1242 - 398, 343));
    expectNear(d->skinSlotPos[0][27], Vec2(1242 - 398 + 240, 2208 - 432 + 150));
}

TEST(TableLayout, SquareScreenTwoRowDesk) {
    TableFixture t(Size(1536, 2048));
    GameDesk* d = t.desk;
    float s = 1536.0f / 1242.0f;
    EXPECT_FLOAT_EQ(d->scale, s);
    EXPECT_TRUE(d->twoRowDesk);
    EXPECT_EQ(d->deskStackDX, 6);
    EXPECT_EQ(d->deskStackDY, 18);
    float yc = d->getCardCenter();
    // Columns 173 apart from the centre outwards, rows at yc ± 149; the lower right outermost place
    // does not exist.
    expectNear(d->deskSlotPos[0], Vec2(768 - 173, yc + 149));
    expectNear(d->deskSlotPos[1], Vec2(768 + 173, yc + 149));
    expectNear(d->deskSlotPos[2], Vec2(768 - 173, yc - 149));
    expectNear(d->deskSlotPos[3], Vec2(768 + 173, yc - 149));
    expectNear(d->deskSlotPos[13], Vec2(768 + 4 * 173, yc + 149));
    expectNear(d->deskSlotPos[14], Vec2(76, yc - 149));
    expectNear(d->lightPilePos[1], Vec2(79 * s, 293 * s));
}

TEST(TableLayout, DeskRowsFollowTheHeightLeft) {
    // d = H − 1115 on a 1242-wide screen: three rows need more than 702.
    struct Case {
        float height;
        bool twoRows;
    };
    for (Case c : {Case{1817, true}, Case{1818, false}, Case{1600, true}, Case{2688, false}}) {
        SCOPED_TRACE(c.height);
        TableFixture t(Size(1242, c.height));
        EXPECT_EQ(t.desk->twoRowDesk, c.twoRows);
    }
}

TEST(TableLayout, StackPlacesAndDeskOrder) {
    TableFixture t;
    GameDesk* d = t.desk;
    layDesk(d, {{0x31, 2}, {0x51, 0}, {0x32, 2}, {0x33, 2}});
    EXPECT_EQ(d->findMonthDeskPos(3), 2);
    EXPECT_EQ(d->findMonthDeskPos(5), 0);
    EXPECT_EQ(d->findMonthDeskPos(7), -1);
    Card* third = cardWithCode(d, 0x33);
    third->setPosition(10, 10);  // far from its place: the re-stack snaps it back
    d->adjustDeskCard();
    t.h.advance(0.05);
    expectNear(third->getPosition(), d->deskSlotPos[2] + Vec2(60, -24));
    EXPECT_EQ(third->getLocalZOrder(), 110);
    EXPECT_EQ(cardWithCode(d, 0x31)->getLocalZOrder(), 108);
    EXPECT_EQ(cardWithCode(d, 0x51)->getLocalZOrder(), 108);

    // orderDeskCardAfter only restores the drawing order, after its delay.
    third->setLocalZOrder(200);
    d->orderDeskCardAfter(0.5f);
    t.h.advance(0.4);
    EXPECT_EQ(third->getLocalZOrder(), 200);
    t.h.advance(0.2);
    EXPECT_EQ(third->getLocalZOrder(), 110);
}

// A card flying to a pile is drawn above the desk rows it crosses.
TEST(TableLayout, CaptureFlightRowLift) {
    struct Case {
        bool twoRows;
        int player;
        int slot;
        int lift;
    };
    const Case cases[] = {
        {false, 1, 0, 8}, {false, 1, 9, 8},  {false, 1, 3, 4},  {false, 1, 11, 4}, {false, 1, 5, 0},  {false, 1, 13, 0},
        {false, 0, 0, 0}, {false, 0, 4, 4},  {false, 0, 6, 8},  {false, 0, 12, 8},
        {true, 1, 0, 4},  {true, 1, 13, 4},  {true, 1, 2, 0},   {true, 1, 14, 0},
        {true, 0, 0, 0},  {true, 0, 3, 4},   {true, 0, 14, 4},  {true, 0, 12, 0},
    };
    TableFixture tall(Size(1242, 2208));
    TableFixture square(Size(1536, 2048));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.twoRows ? "two rows" : "three rows") << " player " << c.player
                                        << " slot " << c.slot);
        TableFixture& t = c.twoRows ? square : tall;
        t.h.makeCurrent();
        GameDesk* d = t.desk;
        d->players.at(c.player)->reset();
        // Two cards of March lie in the slot; the second one is taken, so one card precedes it.
        layDesk(d, {{0x33, c.slot}, {0x34, c.slot}});
        Card* taken = cardWithCode(d, 0x34);
        d->playerGetSkinCard(c.player, taken, 0);
        EXPECT_EQ(taken->getLocalZOrder(), 162 + 1 + c.lift);
    }
}

TEST(TableLayout, CaptureFlightTimingAndDeskBookkeeping) {
    TableFixture t;
    GameDesk* d = t.desk;
    layDesk(d, {{0x81, 4}, {0x83, 4}, {0x21, 0}});
    Card* light = cardWithCode(d, 0x81);
    Card* skin = cardWithCode(d, 0x83);
    Vec2 from = light->getPosition();
    Vec2 target = d->lightPilePos[1];
    float expected = 0.3f + from.distance(target) / 6800.0f;

    float landed = d->playerGetLightCard(1, light, 0.3f);
    EXPECT_FLOAT_EQ(landed, expected);
    EXPECT_TRUE(d->players.at(1)->lightPile.contains(light));
    // One card of August is left: its slot stays taken.
    EXPECT_EQ(d->monthDeskCount[8], 1);
    EXPECT_EQ(d->slotMonth[4], 8);
    d->deskCards.eraseObject(light);

    t.h.tick(0.3);
    expectNear(light->getPosition(), from);  // waits its delay
    t.h.tick(expected - 0.3 - 0.01);
    EXPECT_GT(light->getPosition().distance(target), 1.0f);
    t.h.tick(0.02);
    expectNear(light->getPosition(), target);

    // The last card of the month frees its slot.
    d->playerGetSkinCard(1, skin, 0);
    EXPECT_EQ(d->monthDeskCount[8], 0);
    EXPECT_EQ(d->slotMonth[4], 0);
    EXPECT_EQ(d->slotMonth[0], 2);
}

TEST(TableLayout, BonusCardBookkeepingOnTheDeskAndFromTheHand) {
    TableFixture t;
    GameDesk* d = t.desk;
    Player* human = t.human();

    // A flipped triple-skin card lying on the stack of March counts in March.
    layDesk(d, {{0x31, 1}, {0x32, 1}});
    Card* triple = cardWithCode(d, 0xE0);
    d->deskCards.pushBack(triple);
    d->monthDeskCount[3] += 1;
    d->tripleBonusOnDesk = true;
    d->tripleBonusMonth = 3;
    d->playerGetSkinCard(1, triple, 0);
    EXPECT_EQ(d->monthDeskCount[3], 2);
    // Drawing order counts cards of its own month before it (none); it departs from the March slot.
    EXPECT_EQ(triple->getLocalZOrder(), 162 + 0 + 8);
    d->deskCards.eraseObject(triple);
    d->tripleBonusOnDesk = false;

    // A double-skin card lying alone in a slot of its own under month 13.
    Card* dbl = cardWithCode(d, 0xD0);
    d->deskCards.pushBack(dbl);
    d->slotMonth[5] = 13;
    d->monthDeskCount[13] = 1;
    d->doubleBonusOnDesk = true;
    d->doubleBonusMonth = 13;
    d->playerGetSkinCard(1, dbl, 0);
    EXPECT_EQ(d->monthDeskCount[13], 0);
    EXPECT_EQ(d->slotMonth[5], 0);
    d->deskCards.eraseObject(dbl);
    d->doubleBonusOnDesk = false;

    // A bonus card played from the hand never lay on the desk: the desk's counts stay as they are.
    auto before = d->monthDeskCount;
    auto slotsBefore = d->slotMonth;
    human->skinPile.clear();
    d->doubleBonusMonth = 0;
    d->playerGetSkinCard(1, dbl, 0);
    EXPECT_EQ(d->monthDeskCount, before);
    EXPECT_EQ(d->slotMonth, slotsBefore);
    for (int count : d->monthDeskCount) EXPECT_GE(count, 0);
}

// The skin pile's re-order runs on the player's node, which is never attached to the scene: it must
// still run, 0.02 s after the card lands, restacking the pile and updating the junk counter.
TEST(TableLayout, SkinPileReordersAfterLanding) {
    TableFixture t;
    GameDesk* d = t.desk;
    layDesk(d, {{0xB2, 0}, {0x13, 3}, {0x14, 3}});
    Player* human = t.human();
    ASSERT_EQ(human->getParent(), nullptr);
    float last = 0;
    for (int code : {0xB2, 0x13, 0x14}) {
        Card* c = cardWithCode(d, code);
        last = d->playerGetSkinCard(1, c, 0.1f);
        d->deskCards.eraseObject(c);
    }
    Label* counter = d->skinCountLabel[1];
    EXPECT_FALSE(counter->isVisible());
    EXPECT_GE(cardWithCode(d, 0x14)->getLocalZOrder(), 162);
    t.h.tick(last + 0.03);
    EXPECT_EQ(cardWithCode(d, 0xB2)->getLocalZOrder(), 0);
    EXPECT_EQ(cardWithCode(d, 0x13)->getLocalZOrder(), 1);
    EXPECT_EQ(cardWithCode(d, 0x14)->getLocalZOrder(), 2);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->getString(), "4");  // the double junk counts two
    expectNear(cardWithCode(d, 0x14)->getPosition(), d->skinSlotPos[1][2]);
}

TEST(TableLayout, PilesGrowToTheRightAndSkinsWrapAfterSeven) {
    TableFixture t;
    GameDesk* d = t.desk;
    const int lights[] = {0x11, 0x31, 0x81, 0xB1, 0xC1};
    for (int code : lights) {
        Card* c = cardWithCode(d, code);
        layDesk(d, {{code, 0}});
        d->playerGetLightCard(1, c, 0);
    }
    const int skins[] = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44};
    for (int code : skins) {
        Card* c = cardWithCode(d, code);
        layDesk(d, {{code, 6}});
        d->playerGetSkinCard(0, c, 0);
    }
    t.h.advance(1.0);
    expectNear(cardWithCode(d, 0xC1)->getPosition(), d->lightPilePos[1] + Vec2(160, 0));
    expectNear(cardWithCode(d, 0x24)->getPosition(), d->skinSlotPos[0][3]);
    expectNear(cardWithCode(d, 0x44)->getPosition(), d->skinSlotPos[0][7]);
    EXPECT_FLOAT_EQ(d->skinSlotPos[0][7].y, d->skinSlotPos[0][0].y + 50);
    EXPECT_FLOAT_EQ(d->skinSlotPos[0][7].x, d->skinSlotPos[0][0].x);
}

TEST(TableLayout, DealtHandCardFliesToItsPlace) {
    TableFixture t;
    GameDesk* d = t.desk;
    Card* c = d->allCards.at(49);
    Vec2 from = c->getPosition();
    d->playerGetHandCard(0, c);
    EXPECT_EQ(c->getLocalZOrder(), 108);
    float t1 = from.distance(d->handSlotPos[0][0]) / 6800.0f;
    t.h.tick(t1 + 0.01);
    expectNear(c->getPosition(), d->handSlotPos[0][0]);
    EXPECT_EQ(c->getLocalZOrder(), 0);
    t.h.advance(0.4);
    EXPECT_NEAR(c->faceSprite->getScale(), 87.0f / 118.0f, 0.001f);  // the computer's cards are small
}

// Two bombs of the human: four dummy cards in four consecutive hand places, removed at the next deal.
TEST(TableLayout, TwoBombsGiveFourDummiesInConsecutivePlaces) {
    TableFixture t;
    const std::vector<int> human = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x41, 0x51, 0x61};
    const std::vector<int> computer = {0x72, 0x73, 0x82, 0x83, 0x92, 0x93, 0xA2, 0xA3, 0xB2, 0xB3};
    const std::vector<int> desk = {0x14, 0x24, 0x32, 0x42, 0x52, 0x62, 0xC1, 0xC2};
    t.deal(stackedDeck(human, computer, desk, {0x71, 0x81}));
    ASSERT_TRUE(t.waitForHumanTurn());
    GameDesk* d = t.desk;
    t.tapCard(cardWithCode(d, 0x11));
    EXPECT_EQ(t.human()->bombCount, 1);
    ASSERT_TRUE(t.waitForHumanTurn());
    ASSERT_TRUE(t.human()->hand.contains(cardWithCode(d, 0x21)));
    t.tapCard(cardWithCode(d, 0x21));
    EXPECT_EQ(t.human()->bombCount, 2);
    t.h.advance(1.5);
    ASSERT_EQ(d->bombCards.size(), 4u);
    Player* p = t.human();
    ASSERT_EQ(p->hand.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->hand[i]->isBomb(), i >= 4);
        expectNear(p->hand[i]->getPosition(), d->handSlotPos[1][i]);
    }
    d->reset();
    EXPECT_TRUE(d->bombCards.empty());
    EXPECT_TRUE(p->hand.empty());
    int onLayer = 0;
    for (auto& child : d->cardLayer->getChildren())
        if (auto* c = dynamic_cast<Card*>(child.get()); c && c->isBomb()) ++onLayer;
    EXPECT_EQ(onLayer, 0);
}
