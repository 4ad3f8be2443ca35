// The bitmap-digit number: which sheet cells it draws and where, the signs of the 11- and 12-cell
// sheets, and our own minus on the ten-cell sheet the table uses.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "headless/Harness.h"
#include "widgets/Number.h"

using engine::Size;

namespace {

// Reports a successful start and builds no scene, so a test creates the widget it needs directly.
struct BareApp : engine::Application {
    bool applicationDidFinishLaunching() override { return true; }
};

// A launched application with nothing on screen, for widgets on their own.
struct WidgetBench {
    // Must stay declared before h: members are built in declaration order and h's constructor
    // takes app. On destruction h goes first, while app still exists.
    BareApp app;
    engine::headless::Harness h;
    // The frame width sets the scale the tests expect: 1080 / 1242 with the default, 1 when a test
    // passes 1242.
    explicit WidgetBench(Size frame = Size(1080, 1920), std::string resources = {}) : h(app, frame, std::move(resources)) {
        h.launch();
    }
    // Treats the sheet as one row of equally wide cells and returns the unscaled size of one. The
    // texture comes from the running Director's cache, so a bench has to exist before the call.
    Size sheetCell(const std::string& sheet, int cells) const {
        auto* tex = engine::Director::getInstance()->getTextureCache()->addImage(sheet);
        return Size(float(tex->getPixelsWide()) / float(cells), float(tex->getPixelsHigh()));
    }
};

// Cell index a sprite shows, from its texture rectangle.
int cellOf(engine::Sprite* s, float cw) { return int(s->getTextureRect().origin.x / cw + 0.5f); }

// The cell count decides the sign: a 12-cell sheet has plus in cell 10 and minus in cell 11, an
// 11-cell sheet has only a minus, in cell 10.
struct NumberCase {
    int cells;
    int value;
    std::vector<int> shown;  // sheet cells, left to right
};

}  // namespace

// The instantiated suite runs as EdgeCases/NumberDisplay, which lets the plain TESTs below share
// the name.
class NumberDisplay : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberDisplay, DrawsTheCellsSideBySide) {
    const NumberCase& c = GetParam();
    WidgetBench bench;
    const float scale = 1080 / 1242.0f;
    Size cell = bench.sheetCell("num5.png", c.cells);
    ASSERT_GT(cell.width, 0) << "num5.png is missing";
    auto number = Number::create("num5.png", c.cells);
    ASSERT_TRUE(number);
    number->setNumber(c.value);
    EXPECT_EQ(number->getNumber(), c.value);
    // The reported size is that of a single unscaled cell, however many digits are drawn.
    EXPECT_EQ(number->getNumberSize(), cell);

    ASSERT_EQ(number->digits.size(), c.shown.size());
    // Only this first offset is cut to whole pixels. A cell 50 wide would give 25 * 0.87 = 21.7,
    // so 21; the steps after it keep their fractions.
    const float x0 = float(int(cell.width / 2 * scale));
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
        engine::Sprite* s = number->digits.at(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(cellOf(s, cell.width), c.shown[k]);
        EXPECT_EQ(s->getTextureRect().size, cell);
        EXPECT_EQ(s->getTexture()->getName(), "num5.png");
        // Neighbours stand 0.95 of a scaled cell apart, so their cells overlap by a twentieth.
        EXPECT_NEAR(s->getPositionX(), x0 + float(k) * 0.95f * cell.width * scale, 1e-3);
        EXPECT_EQ(s->getPositionY(), 0);
        EXPECT_FLOAT_EQ(s->getScale(), scale);
        EXPECT_EQ(s->getParent(), number.get());
    }
    // An equal count shows that the 0 drawn on creation was removed from the node as well as from
    // the list.
    EXPECT_EQ(number->getChildrenCount(), c.shown.size());
}

// Covers powers of ten, zeros inside a number and zero itself, which takes no sign even on the
// 12-cell sheet. Negatives on the ten-cell sheet are tested separately, since their minus comes
// from another texture.
INSTANTIATE_TEST_SUITE_P(EdgeCases, NumberDisplay,
                         ::testing::Values(NumberCase{10, 0, {0}},                    //
                                           NumberCase{10, 1234, {1, 2, 3, 4}},        //
                                           NumberCase{10, 100000, {1, 0, 0, 0, 0, 0}},  //
                                           NumberCase{10, 1000000, {1, 0, 0, 0, 0, 0, 0}},
                                           NumberCase{10, 90817, {9, 0, 8, 1, 7}},  //
                                           NumberCase{12, 5, {10, 5}},              //
                                           NumberCase{12, -5, {11, 5}},             //
                                           NumberCase{12, 0, {0}},                  //
                                           NumberCase{11, 5, {5}},                  //
                                           NumberCase{11, -5, {10, 5}},             //
                                           NumberCase{11, -1020, {10, 1, 0, 2, 0}}));

TEST(NumberDisplay, StartsAtZeroAndRedrawsOnEverySet) {
    WidgetBench bench;
    auto number = Number::create("num5.png", 10);
    EXPECT_EQ(number->getNumber(), 0);
    ASSERT_EQ(number->digits.size(), 1u);
    // Holding a reference keeps the old sprite alive after the redraw. Without it, a new sprite
    // could land at the same address and defeat the comparison, and the parent check would read
    // freed memory.
    engine::RefPtr<engine::Sprite> before(number->digits.at(0));
    number->setNumber(0);  // the same value: drawn afresh all the same
    ASSERT_EQ(number->digits.size(), 1u);
    EXPECT_NE(number->digits.at(0), before.get());
    EXPECT_EQ(before->getParent(), nullptr);
    // Going from two digits to one exposes any digit left behind by the longer number.
    number->setNumber(42);
    number->setNumber(7);
    EXPECT_EQ(number->digits.size(), 1u);
    EXPECT_EQ(number->getChildrenCount(), 1u);
    // Opacity set on the number has to reach its digit sprites, so that the whole number fades
    // together.
    EXPECT_TRUE(number->isCascadeOpacityEnabled());
    number->setOpacity(0);
    EXPECT_EQ(number->digits.at(0)->getDisplayedOpacity(), 0);
}

// The ten-cell sheet has no minus: a running total below zero gets our minus, never a leading 0.
TEST(NumberDisplay, NegativeTotalOnTheTenCellSheetDrawsOurMinus) {
    WidgetBench bench;
    const float scale = 1080 / 1242.0f;
    Size cell = bench.sheetCell("num5.png", 10);
    auto number = Number::create("num5.png", 10);
    number->setNumber(-250);
    ASSERT_EQ(number->digits.size(), 4u);
    engine::Sprite* minus = number->digits.at(0);
    ASSERT_NE(minus->getTexture(), nullptr);
    EXPECT_EQ(minus->getTexture()->getName(), "num_minus.png");
    // The name alone proves little: a texture object can exist without a usable picture.
    EXPECT_TRUE(minus->getTexture()->isValid()) << "num_minus.png is missing";
    const float x0 = float(int(cell.width / 2 * scale));
    EXPECT_FLOAT_EQ(minus->getPositionX(), x0);
    EXPECT_FLOAT_EQ(minus->getScale(), scale);
    const std::vector<int> digits = {2, 5, 0};
    for (std::size_t k = 0; k < digits.size(); ++k) {
        EXPECT_EQ(cellOf(number->digits.at(k + 1), cell.width), digits[k]);
        // The minus fills the first place, so digit k stands at step k + 1.
        EXPECT_NEAR(number->digits.at(k + 1)->getPositionX(), x0 + float(k + 1) * 0.95f * cell.width * scale, 1e-3);
    }
    number->setNumber(250);  // the sign goes again
    EXPECT_EQ(number->digits.size(), 3u);
    EXPECT_EQ(number->getChildrenCount(), 3u);
}

TEST(NumberDisplay, TheSmallestIntegerIsDrawnWhole) {
    WidgetBench bench;
    Size cell = bench.sheetCell("num5.png", 10);
    auto number = Number::create("num5.png", 10);
    // -2147483648 has no positive counterpart in int, so simply negating it would overflow.
    // Expected are a sign and ten digits, 11 sprites.
    number->setNumber(INT_MIN);
    ASSERT_EQ(number->digits.size(), 11u);
    std::vector<int> shown;
    // Starts at 1 because the sign is not a cell of the digit sheet.
    for (std::size_t k = 1; k < number->digits.size(); ++k) shown.push_back(cellOf(number->digits.at(k), cell.width));
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 4, 7, 4, 8, 3, 6, 4, 8}));
}

// Without the minus picture the sign is a drawn bar in a cell-sized holder: still no leading 0.
TEST(NumberDisplay, MinusFallsBackToADrawnBar) {
    namespace fs = std::filesystem;
    std::string folder = engine::headless::Harness::makeTempFolder("gostop-number-");
    // Only the digit sheet is copied, so the minus picture cannot be found in this folder.
    fs::copy_file(fs::path(engine::headless::Harness::defaultResourcesDir()) / "num5.png", fs::path(folder) / "num5.png");
    {
        // A frame 1242 wide makes the scale 1, which is why the position check below has no scale
        // factor.
        WidgetBench bench(Size(1242, 2208), folder);
        Size cell = bench.sheetCell("num5.png", 10);
        auto number = Number::create("num5.png", 10);
        number->setNumber(-3);
        ASSERT_EQ(number->digits.size(), 2u);
        engine::Sprite* sign = number->digits.at(0);
        EXPECT_TRUE(sign->getTexture() == nullptr || !sign->getTexture()->isValid());
        // The holder keeps the full cell size although it has no picture; the bar is its child.
        EXPECT_EQ(sign->getContentSize(), cell);
        ASSERT_EQ(sign->getChildrenCount(), 1u);
        auto* bar = dynamic_cast<engine::LayerColor*>(sign->getChildren().front().get());
        ASSERT_NE(bar, nullptr);
        EXPECT_GT(bar->getContentSize().width, 0);
        EXPECT_EQ(cellOf(number->digits.at(1), cell.width), 3);
        EXPECT_NEAR(number->digits.at(1)->getPositionX(), float(int(cell.width / 2)) + 0.95f * cell.width, 1e-3);
    }
    // The inner block has already destroyed the bench that used this folder.
    engine::headless::Harness::removeFolder(folder);
}
