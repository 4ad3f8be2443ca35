// A player's hand and piles: the points of each pile, the first-turn bonuses, the reset before a deal
// and the month counts of the hand.
#include <gtest/gtest.h>

#include <vector>

#include "game/TableFixture.h"

using namespace engine;

namespace {

// Cards made for one test; they live as long as the pool.
struct CardPool {
    // Holds a reference to each card, so the plain pointers from make stay valid even after a
    // player drops the card. Declare the pool before the player, so that it is destroyed after it.
    std::vector<RefPtr<Card>> cards;
    Card* make(int code, bool asSkin = false) {
        auto c = Card::create();
        c->id = code;
        c->asSkin = asSkin;
        cards.push_back(c);
        return c.get();
    }
};

enum class Pile { Light, Strip, Point, Skin };

// One pile filled with the codes in order, and the points that pile alone must give.
struct PointsCase {
    const char* what;
    Pile pile;
    std::vector<int> codes;
    int points;
};

// Adds the cards one by one through the player's own gain methods. The pile is the caller's choice
// and is not checked against the card's kind, which lets 0x91 be tried both as a point card and as
// skin.
void fill(Player* p, CardPool& pool, Pile pile, const std::vector<int>& codes) {
    for (int code : codes) {
        // The September animal in a skin pile has been counted as double junk.
        Card* c = pool.make(code, pile == Pile::Skin && code == 0x91);
        switch (pile) {
        case Pile::Light: p->gainLightCard(c); break;
        case Pile::Strip: p->gainStripCard(c); break;
        case Pile::Point: p->gainPointCard(c); break;
        case Pile::Skin: p->gainSkinCard(c); break;
        }
    }
}

int pilePoints(const Player* p, Pile pile) {
    switch (pile) {
    case Pile::Light: return p->getLightPoints();
    case Pile::Strip: return p->getStripPoints();
    case Pile::Point: return p->getPointPoints();
    case Pile::Skin: return p->getSkinPoints();
    }
    // Reached only for a value outside the enum; no case expects negative points, so it would fail
    // the comparison.
    return -1;
}

const std::vector<int> kPlainJunk = {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53, 0x54, 0x63, 0x64};
// The first n plain junk cards, worth one each, then the extras. n must not exceed the 12 codes in
// kPlainJunk, since the range is not checked.
std::vector<int> junk(std::size_t n, std::vector<int> extra = {}) {
    std::vector<int> v(kPlainJunk.begin(), kPlainJunk.begin() + static_cast<long>(n));
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
}

}  // namespace

TEST(PlayerPoints, EachPileOverItsThresholds) {
    TableFixture t;
    // Five strips score 1 and each further one adds 1; a complete set adds 3. Six strips with the
    // red and grass sets give 2 + 6 = 8. Point cards also start at five, and the three birds add
    // 5, so birds and two more give 6. The rain light 0xC1 lowers only the three-light score, from
    // 3 to 2. Junk starts at a value of ten: 0xC4 and a September animal count 2 each, so with six
    // plain cards they reach ten and score 1.
    const PointsCase cases[] = {
        {"two lights", Pile::Light, {0x11, 0xC1}, 0},
        {"three lights with rain", Pile::Light, {0x11, 0x31, 0xC1}, 2},
        {"three lights without rain", Pile::Light, {0x11, 0x31, 0x81}, 3},
        {"four lights with rain", Pile::Light, {0x11, 0x31, 0x81, 0xC1}, 5},
        {"four lights without rain", Pile::Light, {0x11, 0x31, 0x81, 0xB1}, 5},
        {"five lights", Pile::Light, {0x11, 0x31, 0x81, 0xB1, 0xC1}, 15},

        {"four strips, red-day set", Pile::Strip, {0x12, 0x22, 0x32, 0x42}, 3},
        {"five strips, no set", Pile::Strip, {0x12, 0x22, 0x42, 0x52, 0x62}, 1},
        {"six strips, red and grass sets", Pile::Strip, {0x12, 0x22, 0x32, 0x42, 0x52, 0x72}, 8},
        {"December strip counts to five", Pile::Strip, {0x12, 0x22, 0x42, 0x52, 0xC3}, 1},
        {"clean-day set", Pile::Strip, {0x62, 0x92, 0xA2}, 3},
        {"December strip is in no set", Pile::Strip, {0x62, 0x92, 0xC3}, 0},
        {"all ten strips", Pile::Strip, {0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xA2, 0xC3}, 6 + 9},

        {"three birds", Pile::Point, {0x21, 0x41, 0x82}, 5},
        {"three birds and two more", Pile::Point, {0x21, 0x41, 0x82, 0x51, 0x61}, 6},
        {"four points without the birds", Pile::Point, {0x21, 0x41, 0x51, 0x61}, 0},
        {"five points", Pile::Point, {0x51, 0x61, 0x71, 0xA1, 0xC2}, 1},
        {"September animal as a point card", Pile::Point, {0x51, 0x61, 0x71, 0xA1, 0x91}, 1},

        {"nine junk", Pile::Skin, junk(9), 0},
        {"ten junk", Pile::Skin, junk(10), 1},
        {"twelve junk", Pile::Skin, junk(12), 3},
        {"eight junk and the November double", Pile::Skin, junk(8, {0xB2}), 1},
        {"seven junk and the triple bonus", Pile::Skin, junk(7, {0xE0}), 1},
        {"eight junk and the double bonus", Pile::Skin, junk(8, {0xD0}), 1},
        {"six junk, December double and September animal", Pile::Skin, junk(6, {0xC4, 0x91}), 1},
        {"seven junk and the September animal", Pile::Skin, junk(7, {0x91}), 0},
    };
    for (const PointsCase& c : cases) {
        SCOPED_TRACE(c.what);
        CardPool pool;
        // A new player for each case, so no pile or flag carries over from the one before.
        auto p = Player::create();
        fill(p.get(), pool, c.pile, c.codes);
        EXPECT_EQ(pilePoints(p.get(), c.pile), c.points);
        // With only one pile filled and no bonus set, the total has to equal that pile's points.
        EXPECT_EQ(p->getCardPoints(), c.points);
    }
}

TEST(PlayerPoints, SetCountsAndJunkValue) {
    TableFixture t;
    CardPool pool;
    auto p = Player::create();
    // Two red-day strips (0x12, 0x22), one grass strip (0x42) and all three clean-day strips. 0xC3
    // adds to the number of strips but belongs to no set.
    fill(p.get(), pool, Pile::Strip, {0x12, 0x22, 0x42, 0x62, 0x92, 0xA2, 0xC3});
    fill(p.get(), pool, Pile::Point, {0x21, 0x82, 0x91, 0x51});
    fill(p.get(), pool, Pile::Skin, {0xD0, 0x13, 0x14});
    EXPECT_EQ(p->getRedDayCount(), 2);
    EXPECT_EQ(p->getGrassDayCount(), 1);
    EXPECT_EQ(p->getCleanDayCount(), 3);
    EXPECT_EQ(p->getBirdCount(), 2);
    // This is the raw junk value, 2 + 1 + 1, before the threshold of ten that getSkinPoints
    // applies.
    EXPECT_EQ(p->getAllSkinPoints(), 4);
    // 7 strips: 3 + clean-day set 3; points and junk below their thresholds.
    EXPECT_EQ(p->getCardPoints(), 6);
}

TEST(PlayerPoints, SeptemberAnimalMovedToTheSkinPile) {
    TableFixture t;
    CardPool pool;
    auto p = Player::create();
    // 0x91 goes in last, so back() finds it below. It is also the fifth point card, the one that
    // earns the single point.
    fill(p.get(), pool, Pile::Point, {0x51, 0x61, 0x71, 0xA1, 0x91});
    fill(p.get(), pool, Pile::Skin, junk(8));
    EXPECT_EQ(p->getPointPoints(), 1);
    EXPECT_EQ(p->getAllSkinPoints(), 8);

    Card* mum = p->pointPile.back();
    RefPtr<Card> keep(mum);
    p->pointPile.eraseObject(mum);
    // The flag must be set along with the move: it makes the card count as double junk, lifting
    // the value from 8 to 10 and the skin points from 0 to 1.
    mum->asSkin = true;
    p->gainSkinCard(mum);
    EXPECT_EQ(p->getPointPoints(), 0);
    EXPECT_EQ(p->getAllSkinPoints(), 10);
    EXPECT_EQ(p->getSkinPoints(), 1);

    // Left in the point pile but counted as skin, it is no point card any more.
    p->skinPile.eraseObject(mum);
    // The pile holds five cards again, but asSkin is still set, so only four count and the score
    // stays 0.
    p->gainPointCard(mum);
    EXPECT_EQ(p->getPointPoints(), 0);
}

TEST(PlayerPoints, FirstTurnBonusesAddToThePiles) {
    TableFixture t;
    CardPool pool;
    auto p = Player::create();
    // A pointer to member lets one loop set each bonus flag by itself and later all of them
    // together.
    struct Flag { bool Player::*flag; int points; };
    const Flag flags[] = {{&Player::firstTurnPressed, 3},
                          {&Player::secondTurnPressed, 5},
                          {&Player::firstTurnTtadak, 3},
                          {&Player::firstTurnKiss, 3}};
    for (const Flag& f : flags) {
        // Clears the flag set in the previous round, so each bonus is measured alone.
        p->reset();
        (*p).*(f.flag) = true;
        EXPECT_EQ(p->getCardPoints(), f.points);
    }
    p->reset();
    fill(p.get(), pool, Pile::Light, {0x11, 0x31, 0x81});
    fill(p.get(), pool, Pile::Skin, junk(11));
    for (const Flag& f : flags) (*p).*(f.flag) = true;
    // Three lights without rain give 3, eleven junk give 2, and the four bonuses give 3 + 5 + 3 +
    // 3 = 14, so 19 in all.
    EXPECT_EQ(p->getCardPoints(), 3 + 2 + 14);
}

TEST(PlayerState, InitAndResetClearTheDealButKeepTheTotal) {
    TableFixture t(Size(1536, 2048));
    CardPool pool;
    auto p = Player::create();
    EXPECT_FLOAT_EQ(p->scale, 1536.f / 1242);
    EXPECT_EQ(p->goThreshold, 6);
    EXPECT_TRUE(p->hand.empty());

    p->index = 1;
    p->seat = t.desk->players.at(1)->seat;
    p->score = 123456;
    Card* dummy = pool.make(0xF0);
    Card* plain = pool.make(0x11);
    t.desk->cardLayer->addChild(dummy);
    t.desk->cardLayer->addChild(plain);
    p->getCard(plain);
    p->getCard(dummy);
    fill(p.get(), pool, Pile::Light, {0x31});
    fill(p.get(), pool, Pile::Strip, {0x12});
    fill(p.get(), pool, Pile::Point, {0x21});
    fill(p.get(), pool, Pile::Skin, {0x13});
    p->goCount = 2;
    p->goThreshold = 9;
    p->bombCount = 1;
    p->mumDecided = true;
    p->pressedCount = 1;
    p->shakeCount = 2;
    p->firstTurnPressed = p->secondTurnPressed = p->firstTurnTtadak = p->firstTurnKiss = true;

    p->reset();
    EXPECT_TRUE(p->hand.empty());
    EXPECT_TRUE(p->lightPile.empty());
    EXPECT_TRUE(p->stripPile.empty());
    EXPECT_TRUE(p->pointPile.empty());
    EXPECT_TRUE(p->skinPile.empty());
    EXPECT_EQ(p->goCount, 0);
    EXPECT_EQ(p->goThreshold, 6);
    EXPECT_EQ(p->bombCount, 0);
    EXPECT_FALSE(p->mumDecided);
    EXPECT_EQ(p->pressedCount, 0);
    EXPECT_EQ(p->shakeCount, 0);
    EXPECT_FALSE(p->firstTurnPressed || p->secondTurnPressed || p->firstTurnTtadak || p->firstTurnKiss);
    EXPECT_EQ(p->getCardPoints(), 0);
    EXPECT_EQ(p->score, 123456);
    EXPECT_EQ(p->index, 1);
    EXPECT_EQ(p->seat.handSlots, &t.desk->handSlotPos[1]);
    EXPECT_EQ(p->seat.cardLayer, t.desk->cardLayer);
    // The bomb dummy leaves the screen; a real card stays where it lies (its stale owner is harmless).
    EXPECT_EQ(dummy->getParent(), nullptr);
    EXPECT_EQ(plain->getParent(), t.desk->cardLayer);
}

TEST(PlayerState, HandOwnershipAndMonthCounts) {
    TableFixture t;
    CardPool pool;
    auto p = Player::create();
    const int codes[] = {0x11, 0xD0, 0x14, 0xF0, 0xE0, 0x13, 0xF0};
    for (int code : codes) p->getCard(pool.make(code));
    for (Card* c : p->hand) EXPECT_EQ(c->owner, p.get());

    struct Case { int month, count; };
    // The month is the high digit of the code: 0x11, 0x14 and 0x13 make three of month 1, 0xD0 is
    // 13 and 0xE0 is 14. The dummy 0xF0 is the exception: both are counted under 0 and none under
    // 15.
    const Case cases[] = {{1, 3}, {13, 1}, {14, 1}, {0, 2}, {5, 0}, {15, 0}};
    for (const Case& c : cases) EXPECT_EQ(p->getSameMonthCount(c.month), c.count) << "month " << c.month;

    Card* second = p->hand.at(2);
    // Takes out 0x14, from the middle of the hand. The pool still holds the card, so its owner can
    // be read afterwards.
    p->outCard(second);
    EXPECT_EQ(second->owner, nullptr);
    ASSERT_EQ(p->hand.size(), 6u);
    std::vector<int> left;
    for (Card* c : p->hand) left.push_back(c->id);
    // The others must keep their order, and only one card may go. Month 1 then has two left, 0x11
    // and 0x13.
    EXPECT_EQ(left, (std::vector<int>{0x11, 0xD0, 0xF0, 0xE0, 0x13, 0xF0}));
    EXPECT_EQ(p->getSameMonthCount(1), 2);

    p->earn(5000);
    p->earn(-7000);
    // A loss may take the total below zero: 0 + 5000 - 7000 is kept as -2000, not cut off at 0.
    EXPECT_EQ(p->score, -2000);
}
