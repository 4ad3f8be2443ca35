// The card: its identity table, the sheet cells of its face, the flip, the hint arrow, the raise and
// shrink, and which taps it accepts.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/TableFixture.h"

using namespace engine;

namespace {

// Scale of a card drawn small, relative to full size: a face 118 wide becomes 0.7372881 * 118,
// about 87. The tests multiply it by the screen scale where that is not 1.
constexpr float kSmall = 0.7372881f;

// One expected answer set per card code. The rows are filled by position, so a new or moved field
// must be matched in every row and in the single row built for the September animal.
struct CardRow {
    // For the month cards the high hex digit is the month and the low one the card within it: 0xC4
    // is month 12, card 4. The bonus cards 0xD0 and 0xE0 count as months 13 and 14, but 0xF0
    // answers month 0, not 15.
    int code;
    // The type is 1 for lights, 2 for strips, 3 for skins and 4 for points, so it must agree with
    // the flags below.
    int month, type;
    // The flags may overlap: 0xC1 is both light and rain, 0x21 both point and bird, and 0xD0 both
    // skin and double.
    bool light, rain, strip, red, grass, clean, point, bird, mum, skin, dbl, triple, bomb;
    // Filled for cards that are not skins too: 0x11 has 1, and 0x91 has 2 even while it still
    // counts as an animal.
    int skinPoint;
};

// clang-format off
//  code  month type light rain strip red grass clean point bird mum skin dbl triple bomb value
const CardRow kCardTable[] = {
    {0x11, 1, 1, 1,0, 0,0,0,0, 0,0,0, 0, 0,0,0, 1},
    {0x12, 1, 2, 0,0, 1,1,0,0, 0,0,0, 0, 0,0,0, 1},
    {0x13, 1, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x14, 1, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x21, 2, 4, 0,0, 0,0,0,0, 1,1,0, 0, 0,0,0, 1},
    {0x22, 2, 2, 0,0, 1,1,0,0, 0,0,0, 0, 0,0,0, 1},
    {0x23, 2, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x24, 2, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x31, 3, 1, 1,0, 0,0,0,0, 0,0,0, 0, 0,0,0, 1},
    {0x32, 3, 2, 0,0, 1,1,0,0, 0,0,0, 0, 0,0,0, 1},
    {0x33, 3, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x34, 3, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x41, 4, 4, 0,0, 0,0,0,0, 1,1,0, 0, 0,0,0, 1},
    {0x42, 4, 2, 0,0, 1,0,1,0, 0,0,0, 0, 0,0,0, 1},
    {0x43, 4, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x44, 4, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x51, 5, 4, 0,0, 0,0,0,0, 1,0,0, 0, 0,0,0, 1},
    {0x52, 5, 2, 0,0, 1,0,1,0, 0,0,0, 0, 0,0,0, 1},
    {0x53, 5, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x54, 5, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x61, 6, 4, 0,0, 0,0,0,0, 1,0,0, 0, 0,0,0, 1},
    {0x62, 6, 2, 0,0, 1,0,0,1, 0,0,0, 0, 0,0,0, 1},
    {0x63, 6, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x64, 6, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x71, 7, 4, 0,0, 0,0,0,0, 1,0,0, 0, 0,0,0, 1},
    {0x72, 7, 2, 0,0, 1,0,1,0, 0,0,0, 0, 0,0,0, 1},
    {0x73, 7, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x74, 7, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x81, 8, 1, 1,0, 0,0,0,0, 0,0,0, 0, 0,0,0, 1},
    {0x82, 8, 4, 0,0, 0,0,0,0, 1,1,0, 0, 0,0,0, 1},
    {0x83, 8, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x84, 8, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x91, 9, 4, 0,0, 0,0,0,0, 1,0,1, 0, 0,0,0, 2},
    {0x92, 9, 2, 0,0, 1,0,0,1, 0,0,0, 0, 0,0,0, 1},
    {0x93, 9, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0x94, 9, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0xA1,10, 4, 0,0, 0,0,0,0, 1,0,0, 0, 0,0,0, 1},
    {0xA2,10, 2, 0,0, 1,0,0,1, 0,0,0, 0, 0,0,0, 1},
    {0xA3,10, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0xA4,10, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0xB1,11, 1, 1,0, 0,0,0,0, 0,0,0, 0, 0,0,0, 1},
    {0xB2,11, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 2},
    {0xB3,11, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0xB4,11, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 1},
    {0xC1,12, 1, 1,1, 0,0,0,0, 0,0,0, 0, 0,0,0, 1},
    {0xC2,12, 4, 0,0, 0,0,0,0, 1,0,0, 0, 0,0,0, 1},
    {0xC3,12, 2, 0,0, 1,0,0,0, 0,0,0, 0, 0,0,0, 1},
    {0xC4,12, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,0, 2},
    {0xD0,13, 3, 0,0, 0,0,0,0, 0,0,0, 1, 1,0,0, 2},
    {0xE0,14, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,1,0, 3},
    {0xF0, 0, 3, 0,0, 0,0,0,0, 0,0,0, 1, 0,0,1, 1},
};
// clang-format on

void expectRow(const Card& c, const CardRow& r) {
    // These checks do not stop at the first mismatch, so one wrong code reports all its wrong
    // answers together.
    EXPECT_EQ(c.getMonth(), r.month);
    EXPECT_EQ(c.getType(), r.type);
    EXPECT_EQ(c.isLight(), r.light);
    EXPECT_EQ(c.isRainLight(), r.rain);
    EXPECT_EQ(c.isStrip(), r.strip);
    EXPECT_EQ(c.isRedDay(), r.red);
    EXPECT_EQ(c.isGrassDay(), r.grass);
    EXPECT_EQ(c.isCleanDay(), r.clean);
    EXPECT_EQ(c.isPoint(), r.point);
    EXPECT_EQ(c.isBird(), r.bird);
    EXPECT_EQ(c.isMumTenPoint(), r.mum);
    EXPECT_EQ(c.isSkin(), r.skin);
    EXPECT_EQ(c.isDoubleSkin(), r.dbl);
    EXPECT_EQ(c.isTripleSkin(), r.triple);
    EXPECT_EQ(c.isBomb(), r.bomb);
    EXPECT_EQ(c.GetSkinPoint(), r.skinPoint);
}

// The size of a sheet cell as the engine loaded the picture (0 while the picture is missing).
Size cellOf(const char* file, int cols, int rows) {
    // The division is done in whole pixels before the conversion to float, so a remainder is
    // dropped: a sheet 1001 pixels wide cut into 8 columns gives cells of 125, not 125.125.
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(file);
    return Size(float(tex->getPixelsWide() / cols), float(tex->getPixelsHigh() / rows));
}

}  // namespace

TEST(CardIdentity, EveryCodeOfTheCardTable) {
    TableFixture t;
    auto card = Card::create();
    ASSERT_TRUE(card);
    // A fresh card has no identity until a code is written to id. One card can therefore stand for
    // every row in turn, because the answers follow the current id.
    EXPECT_EQ(card->id, 0);
    for (const CardRow& r : kCardTable) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << r.code);
        card->id = r.code;
        // The flag changes what 0x91 answers, so it is cleared to make the table's row, which
        // lists that card as an animal, the right one.
        card->asSkin = false;
        expectRow(*card, r);
    }
}

TEST(CardIdentity, SeptemberAnimalCountedAsSkin) {
    TableFixture t;
    auto card = Card::create();
    card->id = 0x91;
    card->asSkin = true;
    // Compared with the table's row for 0x91, the type goes from 4 to 3, point is off and skin is
    // on. The mum flag and the value 2 stay, so the card can still be recognised after it is
    // counted as a skin.
    CardRow asSkin{0x91, 9, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2};
    expectRow(*card, asSkin);
    // Resetting takes back the choice to count the card as a skin, so a choice made in one deal
    // does not carry over.
    card->reset();
    EXPECT_FALSE(card->asSkin);
    EXPECT_TRUE(card->isPoint());
}

TEST(CardIdentity, DeckTotalsOfTheTablesDeck) {
    TableFixture t;
    // 48 month cards and the two bonus cards. The bomb is not among them: with it there would be
    // 27 skins below, not 26.
    ASSERT_EQ(t.desk->allCards.size(), 50u);
    // Indexed directly by type, so there is one slot for each of 0 to 4. Slot 0 catches a card
    // that fits no kind and has to stay empty.
    int kinds[5] = {};
    for (Card* c : t.desk->allCards) ++kinds[c->getType()];
    EXPECT_EQ(kinds[1], 5);
    EXPECT_EQ(kinds[2], 10);
    EXPECT_EQ(kinds[3], 26);
    EXPECT_EQ(kinds[4], 9);
    EXPECT_EQ(kinds[0], 0);
}

TEST(CardIdentity, SameMonth) {
    TableFixture t;
    auto a = Card::create(), b = Card::create();
    // Two double-skin cards both answer month 13 and still do not match, so comparing getMonth()
    // alone would be wrong. Bonus cards and bombs match nothing, not even their own code.
    struct Case { int x, y; bool same; };
    const Case cases[] = {
        {0xD0, 0xD0, false}, {0xE0, 0xE0, false}, {0xF0, 0xF0, false}, {0x11, 0xF0, false},
        {0xD0, 0x11, false}, {0x11, 0x14, true},  {0xC1, 0xC4, true},  {0x12, 0x21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.x << " " << c.y);
        a->id = c.x;
        b->id = c.y;
        EXPECT_EQ(a->isSameMonth(b.get()), c.same);
        // Asked the other way round as well, since the answer must not depend on which card is the
        // one asking.
        EXPECT_EQ(b->isSameMonth(a.get()), c.same);
    }
    // A missing card is a valid argument and matches nothing, so callers may pass an empty place.
    EXPECT_FALSE(a->isSameMonth(nullptr));
}

// ------------------------------------------------------------------------------------------------

TEST(CardSheet, CellsOfTheListedCards) {
    // Month cards fill the 8 columns row by row, four to a month: 0x32 has index 2 * 4 + 1 = 9,
    // which is column 1 of row 1, and 0xC4 has index 47, column 7 of row 5. The bonus cards, the
    // back and the bomb follow in row 6. Face down, the code no longer matters.
    struct Case { int code; bool faceDown; int col, row; };
    const Case cases[] = {
        {0x32, false, 1, 1}, {0x23, false, 6, 0}, {0xC4, false, 7, 5}, {0x11, false, 0, 0},
        {0x21, false, 4, 0}, {0xB1, false, 0, 5}, {0xD0, false, 0, 6}, {0xE0, false, 1, 6},
        {0xF0, false, 3, 6}, {0x32, true, 2, 6},  {0xD0, true, 2, 6},  {0xF0, true, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << (c.faceDown ? " down" : ""));
        EXPECT_EQ(Card::sheetCell(c.code, c.faceDown), Vec2(float(c.col), float(c.row)));
    }
}

TEST(CardSheet, EveryFaceHasItsOwnCell) {
    // Starting the set with the back's cell makes a face that shares it fail just like two faces
    // sharing one.
    std::set<std::pair<int, int>> seen{{2, 6}};  // the back
    for (const CardRow& r : kCardTable) {
        Vec2 cell = Card::sheetCell(r.code, false);
        EXPECT_GE(cell.x, 0);
        EXPECT_LT(cell.x, 8);
        EXPECT_GE(cell.y, 0);
        EXPECT_LT(cell.y, 7);
        // The insertion reports false when the cell is already taken, which names the second card
        // of a clashing pair.
        EXPECT_TRUE(seen.insert({int(cell.x), int(cell.y)}).second) << std::hex << r.code;
    }
}

TEST(CardSheet, UpdateCutsTheCellAndScalesTheFace) {
    // At a width of 1242 the scale is 1 and would hide a forgotten factor; 1536 gives about 1.237
    // and exposes it.
    for (Size frame : {Size(1242, 2208), Size(1536, 2048)}) {
        // The fixture has to exist before the card is created, because the card already holds the
        // scale of that screen when create() returns.
        TableFixture t(frame);
        float s = frame.width / 1242;
        Size cell = cellOf("card_s.png", 8, 7);
        auto card = Card::create();
        EXPECT_FLOAT_EQ(card->scale, s);
        card->id = 0xC4;
        card->update();
        EXPECT_EQ(card->faceSprite->getTexture()->getName(), "card_s.png");
        EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(7 * cell.width, 5 * cell.height, cell.width, cell.height));
        EXPECT_FLOAT_EQ(card->faceSprite->getScale(), s);
        EXPECT_EQ(card->faceSprite->getPosition(), Vec2(0, 0));

        // Setting the fields changes nothing on the screen by itself; update() reads them and
        // redraws the face.
        card->faceDown = true;
        card->small = true;
        card->update();
        EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(2 * cell.width, 6 * cell.height, cell.width, cell.height));
        // The small factor and the screen scale multiply: on the 1536 wide screen 0.7372881 *
        // 1.2367 is about 0.912.
        EXPECT_FLOAT_EQ(card->faceSprite->getScale(), kSmall * s);

        // A code outside the sheet leaves the last cell.
        card->faceDown = false;
        card->id = 0xF5;
        card->update();
        // The card is face up by now, so the back's cell can only be the one left over from the
        // previous update, not a new choice.
        EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(2 * cell.width, 6 * cell.height, cell.width, cell.height));
    }
}

TEST(CardSheet, ShowCardRevealsSmallWithoutMovingTheFace) {
    TableFixture t;
    Size cell = cellOf("card_s.png", 8, 7);
    auto card = Card::create();
    card->id = 0x23;
    card->faceDown = true;
    card->update();
    // An odd offset that no layout would give, so a reset of the position by showCard() cannot go
    // unnoticed.
    card->faceSprite->setPosition(5, -7);
    card->showCard();
    EXPECT_FALSE(card->faceDown);
    EXPECT_FALSE(card->small);
    EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(6 * cell.width, 0, cell.width, cell.height));
    // The face is drawn small although the small flag is false, so the flag alone does not tell
    // the size on the screen after showCard().
    EXPECT_FLOAT_EQ(card->faceSprite->getScale(), kSmall);
    EXPECT_EQ(card->faceSprite->getPosition(), Vec2(5, -7));
}

TEST(CardSheet, ChildrenDrawShadowFaceArrow) {
    TableFixture t;
    auto card = Card::create();
    const auto& kids = card->getChildren();
    // Equal children are drawn in list order, which puts the shadow under the face and the arrow
    // over it. The count is asserted first because the next lines index the list.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].get(), card->shadowSprite);
    EXPECT_EQ(kids[1].get(), card->faceSprite);
    EXPECT_EQ(kids[2].get(), card->arrowSprite);
    EXPECT_FALSE(card->shadowSprite->isVisible());
    EXPECT_FALSE(card->arrowSprite->isVisible());
    EXPECT_EQ(card->owner, nullptr);
    EXPECT_EQ(card->choicePanel, nullptr);
}

// ------------------------------------------------------------------------------------------------

TEST(CardFlip, TurnSwapsTheFaceWhenEdgeOn) {
    TableFixture t;
    Size cell = cellOf("card_s.png", 8, 7);
    auto card = Card::create();
    card->id = 0x32;
    card->faceDown = true;
    card->update();
    card->turn();
    EXPECT_TRUE(card->shadowSprite->isVisible());
    // After 0.1 s the back must still show and after 0.2 s the front, which places the swap
    // between the two. Swapping earlier would show the front while the card still visibly turns
    // away.
    t.h.advance(0.1);
    EXPECT_TRUE(card->faceDown);
    EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(2 * cell.width, 6 * cell.height, cell.width, cell.height));
    t.h.advance(0.1);  // past the middle of the flip
    EXPECT_FALSE(card->faceDown);
    EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(1 * cell.width, 1 * cell.height, cell.width, cell.height));
    EXPECT_TRUE(card->shadowSprite->isVisible());
    t.h.advance(0.2);
    EXPECT_EQ(card->faceSprite->getPosition(), Vec2(0, 0));
    // The flip has to leave no trace: a leftover angle, shadow offset or shadow scale would become
    // the starting point of the next animation.
    EXPECT_FLOAT_EQ(card->faceSprite->getOrbitAngle(), 0);
    EXPECT_FALSE(card->shadowSprite->isVisible());
    EXPECT_EQ(card->shadowSprite->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(card->shadowSprite->getScale(), 1);
}

TEST(CardFlip, ClickUpRaisesUntilBeginNormal) {
    TableFixture t(Size(1536, 2048));
    float s = 1536.f / 1242;
    auto card = Card::create();
    card->id = 0x11;
    card->update();
    card->clickUp();
    t.h.advance(0.1);
    EXPECT_TRUE(card->shadowSprite->isVisible());
    t.h.advance(0.2);
    EXPECT_NEAR(card->faceSprite->getScale(), 1.1f * s, 1e-4);
    // Growing by a tenth pushes each edge out by 5% of the size, and the face moves right and down
    // by the same amount, so its top-left corner stays put: unscaled, the left edge is 5.9 - 1.1 *
    // 59 = -59, as before.
    EXPECT_NEAR(card->faceSprite->getPositionX(), 0.05f * 118 * s, 1e-3);
    EXPECT_NEAR(card->faceSprite->getPositionY(), -0.05f * 182 * s, 1e-3);
    EXPECT_FALSE(card->shadowSprite->isVisible());
    EXPECT_EQ(card->shadowSprite->getPosition(), Vec2(0, 0));
    // The shadow goes back to the screen scale, not to 1; the flip test can expect 1 because its
    // screen has scale 1.
    EXPECT_FLOAT_EQ(card->shadowSprite->getScale(), s);

    // Undoes both the growth and the shift, so the face is centred again before the next step
    // shrinks it.
    card->beginNormal(0.2f);
    t.h.advance(0.25);
    EXPECT_FLOAT_EQ(card->faceSprite->getScale(), s);
    EXPECT_EQ(card->faceSprite->getPosition(), Vec2(0, 0));

    card->beginSmall();
    t.h.advance(0.35);
    EXPECT_FLOAT_EQ(card->faceSprite->getScale(), kSmall * s);

    card->disappear();
    t.h.advance(0.25);
    // The face ends fully transparent.
    EXPECT_EQ(card->faceSprite->getOpacity(), 0);
}

// ------------------------------------------------------------------------------------------------

TEST(CardArrow, FramesPlaceAndForeverAnimation) {
    TableFixture t(Size(1536, 2048));
    float s = 1536.f / 1242;
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage("arrow.png");
    int cw = tex->getPixelsWide() / 4, ch = tex->getPixelsHigh() / 3;
    auto card = Card::create();
    // Each frame is one pixel narrower and lower than its cell: a cell 40 wide gives frames 39
    // wide that still start at 0, 40, 80 and 120. The lower bound of 0 keeps the size from going
    // negative when the picture is missing.
    for (int row = 0; row < 3; ++row) {
        ASSERT_EQ(card->arrowFrames[row].size(), 4u);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(card->arrowFrames[row].at(col)->getRect(),
                      Rect(float(col * cw), float(row * ch), float(std::max(0, cw - 1)), float(std::max(0, ch - 1))));
    }
    EXPECT_FLOAT_EQ(card->arrowSprite->getScale(), s);
    // Half the arrow's cell is added to the card's left edge and, below, taken from its top edge,
    // so the arrow's top-left corner meets the card's.
    EXPECT_NEAR(card->arrowSprite->getPositionX(), -59 * s + float(cw) * s / 2, 1e-3);
    EXPECT_NEAR(card->arrowSprite->getPositionY(), 91 * s - float(ch) * s / 2, 1e-3);

    // Types count from 1 and frame rows from 0, so type 2 plays row 1. Type 0 means no arrow.
    card->setArrowType(2);
    EXPECT_EQ(card->getArrowType(), 2);
    EXPECT_TRUE(card->arrowSprite->isVisible());
    // The visible frame is recognised by its rectangle on the sheet, which differs for each frame.
    auto shown = [&] { return card->arrowSprite->getTextureRect(); };
    t.h.tick(0.01);
    EXPECT_EQ(shown(), card->arrowFrames[1].at(0)->getRect());
    t.h.tick(0.35);
    EXPECT_EQ(shown(), card->arrowFrames[1].at(1)->getRect());
    // Each frame lasts 0.35 s, so about 1.4 s after the start all four have been shown and the
    // first is back.
    t.h.tick(0.35 * 3);  // one full round of four frames from the start, and on again
    EXPECT_EQ(shown(), card->arrowFrames[1].at(0)->getRect());
    t.h.advance(10);
    // Still exactly one action after many rounds: the animation repeats by itself and does not
    // pile up new ones.
    EXPECT_EQ(card->arrowSprite->getNumberOfRunningActions(), 1u);

    // A new type replaces the running animation.
    card->setArrowType(3);
    t.h.tick(0.01);
    EXPECT_EQ(shown(), card->arrowFrames[2].at(0)->getRect());
    // A count of 2 here would mean the old animation kept running and both were changing the same
    // sprite.
    EXPECT_EQ(card->arrowSprite->getNumberOfRunningActions(), 1u);

    card->setArrowType(0);
    EXPECT_EQ(card->getArrowType(), 0);
    EXPECT_FALSE(card->arrowSprite->isVisible());
    EXPECT_EQ(card->arrowSprite->getNumberOfRunningActions(), 0u);
}

TEST(CardArrow, ClearingANeverShownArrowOnlyRedraws) {
    TableFixture t;
    Size cell = cellOf("card_s.png", 8, 7);
    auto card = Card::create();
    card->id = 0x11;
    card->faceDown = true;  // not yet drawn face down
    card->setArrowType(0);
    // The back appears although update() was not called here, so setArrowType(0) redraws the face
    // even when there is no arrow to remove.
    EXPECT_EQ(card->faceSprite->getTextureRect(), Rect(2 * cell.width, 6 * cell.height, cell.width, cell.height));
    EXPECT_FALSE(card->arrowSprite->isVisible());
    EXPECT_EQ(card->arrowSprite->getNumberOfRunningActions(), 0u);
}

// ------------------------------------------------------------------------------------------------

TEST(CardTouch, FullSizeAreaAroundTheCentre) {
    TableFixture t(Size(1536, 2048));
    float s = 1536.f / 1242;
    auto card = Card::create();
    card->setPosition(500, 600);
    // Small drawing must not shrink the touch area, which keeps the full 118 by 182 times the
    // screen scale.
    card->small = true;
    card->update();
    Rect r = card->rect();
    EXPECT_NEAR(r.origin.x, 500 - 59 * s, 1e-3);
    EXPECT_NEAR(r.origin.y, 600 - 91 * s, 1e-3);
    EXPECT_NEAR(r.size.width, 118 * s, 1e-3);
    EXPECT_NEAR(r.size.height, 182 * s, 1e-3);
    // Offsets from the centre before scaling. The full half sizes are 59 and 91, so 58 and 90 are
    // inside and 60 and 92 outside; the small half sizes are about 43.5 and 67, which leaves (50,
    // 80) outside a small card.
    struct Case { float dx, dy; bool inside; };
    const Case cases[] = {
        {0, 0, true},    {58, 90, true},   {-58, -90, true}, {50, 80, true},  // inside full size, outside small
        {60, 0, false},  {0, 92, false},   {-60, 0, false},  {0, -92, false},
    };
    for (const Case& c : cases) {
        Touch touch(1, Vec2(500 + c.dx * s, 600 + c.dy * s));
        EXPECT_EQ(card->containsTouchLocation(&touch), c.inside) << c.dx << "," << c.dy;
    }
}

TEST(CardTouch, SetOrderOnTheCardLayer) {
    TableFixture t;
    Card* card = t.desk->allCards.at(5);
    // A null first argument is accepted: the order changes and the card keeps its parent.
    card->setOrder(nullptr, 77);
    EXPECT_EQ(card->getLocalZOrder(), 77);
    EXPECT_EQ(card->getParent(), t.desk->cardLayer);
}

// A tap at a hand card's screen position plays it only while a deal is in play, on the human's turn,
// with no card in flight.
TEST(CardTouch, TapsCountOnlyWhenTheTableAcceptsThem) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    Player* human = t.human();
    ASSERT_EQ(human->hand.size(), 10u);
    Card* card = human->hand.at(4);

    struct Case { bool locked; int state, turn; };
    // A tap counts with no lock, state 1 and turn 1. Each case breaks one of these conditions and
    // keeps the other two, so every condition is shown to refuse by itself.
    const Case refused[] = {{true, 1, 1}, {false, 2, 1}, {false, 0, 1}, {false, 1, 0}};
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.locked << " " << c.state << " " << c.turn);
        t.desk->touchLocked = c.locked;
        t.desk->gameState = c.state;
        t.desk->turnPlayer = c.turn;
        Touch touch(0, t.screenPos(card));
        // The handler is asked directly and then a whole tap is sent, so both the answer and its
        // effect on the hand are checked.
        EXPECT_FALSE(card->onTouchBegan(&touch, nullptr));
        t.tapCard(card);
        EXPECT_EQ(human->hand.size(), 10u);
        EXPECT_EQ(t.desk->playedCard, nullptr);
    }
    // The cases above wrote straight into the desk, and the last one left the turn with the
    // computer, so the accepting values are put back before the same card is tried again.
    t.desk->touchLocked = false;
    t.desk->gameState = 1;
    t.desk->turnPlayer = 1;
    Touch touch(0, Vec2(1, 1));  // acceptance does not look at the position
    EXPECT_TRUE(card->onTouchBegan(&touch, nullptr));
    t.tapCard(card);
    EXPECT_EQ(t.desk->playedCard, card);
    EXPECT_EQ(human->hand.size(), 9u);
    EXPECT_FALSE(human->hand.contains(card));
}

TEST(CardTouch, TapEndingOnAnotherCardPlaysThatCard) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    Player* human = t.human();
    Card* start = human->hand.at(1);
    Card* end = human->hand.at(6);
    // The start of a touch only decides whether it is accepted; the card to play is looked up
    // where the finger lifts. The card first touched therefore stays in the hand.
    t.h.touchBegan(t.screenPos(start));
    t.h.touchEnded(t.screenPos(end));
    EXPECT_EQ(t.desk->playedCard, end);
    EXPECT_TRUE(human->hand.contains(start));
    EXPECT_FALSE(human->hand.contains(end));
}
