// The table's places on screens of other sizes, worked out here from the layout rules, the desk's rows
// on the screen where three rows just fail to fit, and a played card's flight time on a screen that is
// not 1242 wide.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/table/TableState.h"

using namespace table_state;
using engine::Size;
using engine::Vec2;

namespace {

struct Expected {
    bool twoRows = false;
    int dx = 0, dy = 0;
    std::vector<Vec2> slots;  // slots that have a place (14 or 15)
};

Expected expectedLayout(float W, float H) {
    Expected e;
    float s = W / 1242.f;
    float X = W / 2, yc = H / 2 + 24 * s;
    float d = H - 1115 * s;
    e.twoRows = !(702 * s < d);
    if (!e.twoRows) {
        float cx = 240 * s, ry = 260 * s;
        e.slots = {{X - cx, yc + ry},     {X, yc + ry},          {X + cx, yc + ry}, {X - cx, yc},
                   {X + cx, yc},          {X - cx, yc - ry},     {X, yc - ry},      {X + cx, yc - ry},
                   {X - 2 * cx, yc + ry}, {X + 2 * cx, yc + ry}, {X - 2 * cx, yc},  {X + 2 * cx, yc},
                   {X - 2 * cx, yc - ry}, {X + 2 * cx, yc - ry}};
        e.dx = int(30 * s);
        e.dy = int(12 * s);
    } else {
        float side = W / 2 - 472 * s - 59 * s;
        float rest = d - 364 * s;
        int dx = int(side / 4 + 118 * s), dy = int(rest / 3 + 182 * s), h = dy / 2;
        e.dx = int(side / 4 / 4);
        e.dy = int(rest / 3 / 4);
        e.slots.resize(15);
        for (int k = 0; k < 4; ++k) {
            float off = float((k + 1) * dx);
            e.slots[4 * k] = {X - off, yc + float(h)};
            e.slots[4 * k + 1] = {X + off, yc + float(h)};
            e.slots[4 * k + 2] = {X - off, yc - float(h)};
            if (k < 3) e.slots[4 * k + 3] = {X + off, yc - float(h)};
        }
    }
    return e;
}

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(LayoutOnOtherScreens, PlacesOnScreensOfOtherSizes) {
    const Size sizes[] = {Size(720, 1280), Size(1080, 2340), Size(800, 1100), Size(1440, 2560), Size(600, 1024),
                          Size(1242, 1911)};
    for (Size frame : sizes) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        TableFixture t(frame);
        GameDesk* d = t.desk;
        float W = frame.width, H = frame.height, s = W / 1242.f;
        EXPECT_FLOAT_EQ(d->scale, s);
        EXPECT_FLOAT_EQ(d->getCardCenter(), H / 2 + 24 * s);
        Expected e = expectedLayout(W, H);
        EXPECT_EQ(d->twoRowDesk, e.twoRows);
        EXPECT_EQ(d->deskStackDX, e.dx);
        EXPECT_EQ(d->deskStackDY, e.dy);
        for (std::size_t i = 0; i < e.slots.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "slot " << i);
            expectNear(d->deskSlotPos[i], e.slots[i]);
        }
        expectNear(d->lightPilePos[0], Vec2(79 * s, H - 240 * s));
        expectNear(d->lightPilePos[1], Vec2(79 * s, 293 * s));
        expectNear(d->pointPilePos[0], Vec2(401 * s, H - 432 * s));
        expectNear(d->pointPilePos[1], Vec2(401 * s, 293 * s));
        expectNear(d->stripPilePos[0], Vec2(401 * s, H - 240 * s));
        expectNear(d->stripPilePos[1], Vec2(401 * s, 485 * s));
        for (int j : {0, 6, 7, 20, 27}) {
            float x = W - (398 - 40 * float(j % 7)) * s;
            expectNear(d->skinSlotPos[0][j], Vec2(x, H - 432 * s + 50 * float(j / 7) * s));
            expectNear(d->skinSlotPos[1][j], Vec2(x, 293 * s + 50 * float(j / 7) * s));
        }
        auto* frameTexture = engine::Director::getInstance()->getTextureCache()->addImage("self_card_frame.png");
        float m = (W - float(frameTexture->getPixelsWide()) * s) / 2;
        for (int k : {0, 9}) {
            expectNear(d->handSlotPos[0][k], Vec2(46 * s + 87 * float(k) * s, H - 69.5f * s));
            expectNear(d->handSlotPos[1][k], Vec2(m + 63 * s + 124 * float(k) * s, 94 * s));
        }
        // The stock after the reset: entry i at (W/2 − 0.8·i·scale, yc + 0.8·i·scale).
        expectNear(d->allCards[49]->getPosition(), Vec2(W / 2 - 0.8f * 49 * s, H / 2 + 24 * s + 0.8f * 49 * s));
    }
}

// On a 720 × 1280 screen a played card flies at 10000·scale px/s and the flipped one at 6800·scale:
// the out card's landing sound comes 0.27 + d + 0.02 s after the tap, the open card's d' + 0.32 s
// after that.
TEST(LayoutOnOtherScreens, FlightTimesFollowTheScale) {
    TableFixture t(Size(720, 1280));
    GameDesk* d = t.desk;
    float s = d->scale;
    t.deal(stackedDeck({0x12}, {}, {0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81}, {0x92}));
    ASSERT_TRUE(t.waitForHumanTurn());
    t.h.sounds().clear();
    Card* played = find(t.human()->hand, 0x12);
    ASSERT_NE(played, nullptr);
    float dOut = played->getPosition().distance(d->stackPos(0, 1)) / (10000 * s);
    double at = t.h.director()->getScheduler()->getTime();
    t.tapCard(played);
    Card* flip = nullptr;
    for (Card* c : d->stock)
        if (c->id == 0x92) flip = c;
    ASSERT_NE(flip, nullptr);
    Vec2 flipFrom = flip->getPosition();
    ASSERT_TRUE(t.h.advanceUntil([&] { return t.h.sounds().entries().size() >= 2; }, 3));
    const auto& e = t.h.sounds().entries();
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"match", "mismatch"}));
    EXPECT_NEAR(e[0].time - at, 0.27 + dOut + 0.02, 0.002);
    int slot = d->findMonthDeskPos(9);
    ASSERT_GE(slot, 0);
    float dOpen = flipFrom.distance(d->deskSlotPos[std::size_t(slot)]) / (6800 * s);
    EXPECT_NEAR(e[1].time - e[0].time, dOpen + 0.32, 0.002);
    expectNear(flip->getPosition(), d->deskSlotPos[std::size_t(slot)]);
}

// The desk's rows and steps come from the frame size alone (in the game's float arithmetic). On
// 1242 × 1817 the height left for the desk is exactly three rows: that is not enough, two rows it is.
TEST(LayoutOnOtherScreens, RowsAndStepsOnEdgeScreens) {
    struct Case {
        Size frame;
        bool twoRows;
        int dx, dy;  // two-row column and row pitch (the slot places show them)
        int stackDX, stackDY;
    };
    const Case cases[] = {
        // 1817 − 1115 = 702 exactly: the two-row desk.
        {Size(1242, 1817), true, 140, 294, 5, 28},
        // The worked example of a square screen.
        {Size(1536, 2048), true, 173, 298, 6, 18},
        {Size(1242, 2208), false, 0, 0, 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        TableFixture t(c.frame);
        GameDesk* d = t.desk;
        ASSERT_EQ(d->twoRowDesk, c.twoRows);
        EXPECT_EQ(d->deskStackDX, c.stackDX);
        EXPECT_EQ(d->deskStackDY, c.stackDY);
        if (!c.twoRows) continue;
        float X = c.frame.width / 2, yc = d->getCardCenter();
        EXPECT_FLOAT_EQ(d->deskSlotPos[0].x, X - float(c.dx));
        EXPECT_FLOAT_EQ(d->deskSlotPos[13].x, X + float(4 * c.dx));
        EXPECT_FLOAT_EQ(d->deskSlotPos[0].y, yc + float(c.dy / 2));
        EXPECT_FLOAT_EQ(d->deskSlotPos[14].y, yc - float(c.dy / 2));
    }
}

