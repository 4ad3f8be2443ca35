// The frame record and the changed region between the frame on screen and the next one, on draw
// lists of the headless backend (a 1242 × 2208 screen; screen rectangles have y down).
#include "engine/FrameDiff.h"
#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

class FrameDiffTest : public EngineTest {
protected:
    static constexpr int W = 1242, H = 2208;
    // Records the current draw list as the next frame and returns its changed region against the
    // frame on screen, which it then becomes.
    ScreenRect nextFrame() {
        next.record(harness.render(), H);
        ScreenRect r = changedRegion(shown, next, W, H);
        std::swap(shown, next);
        return r;
    }
    RefPtr<Sprite> card(Vec2 at) {
        auto s = Sprite::create(png("card.png", 120, 190));
        s->setPosition(at);
        scene->addChild(s.get());
        return s;
    }
    FrameRecord shown, next;
};

// A 120 × 190 picture centred on (x, 100) covers x ± 60 and y 5..195 up, so screen rows 2013..2203,
// with one pixel of margin.
ScreenRect cardBox(int x) { return ScreenRect{x - 61, 2012, 122, 192}; }

TEST_F(FrameDiffTest, TheFirstFrameIsWholeAndAnUnchangedOneIsNothing) {
    card(Vec2(100, 100));
    EXPECT_EQ(nextFrame(), (ScreenRect{0, 0, W, H}));
    EXPECT_TRUE(nextFrame().empty());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.boxes()[0], cardBox(100));
}

TEST_F(FrameDiffTest, AChangedCommandGivesItsOldAndNewBoxes) {
    auto moving = card(Vec2(100, 100));
    card(Vec2(900, 100));
    nextFrame();
    moving->setPosition(300, 100);
    EXPECT_EQ(nextFrame(), unite(cardBox(100), cardBox(300)));

    moving->setOpacity(128);  // same place, other pixels
    EXPECT_EQ(nextFrame(), cardBox(300));

    moving->setPosition(1230, 100);  // partly off the screen: the region stays on it
    EXPECT_EQ(nextFrame(), (ScreenRect{239, 2012, W - 239, 192}));
}

TEST_F(FrameDiffTest, ACommandMoreOrLessOrAChangedClipIsTheWholeScreen) {
    card(Vec2(100, 100));
    nextFrame();
    auto second = card(Vec2(600, 600));
    EXPECT_EQ(nextFrame(), (ScreenRect{0, 0, W, H})) << "one command more";
    second->removeFromParent();
    EXPECT_EQ(nextFrame(), (ScreenRect{0, 0, W, H})) << "one command less";

    auto view = ScrollView::create(Size(400, 400));
    scene->addChild(view.get());
    view->getContainer()->addChild(LayerColor::create(Color4B(1, 2, 3, 255), 50, 50).get());
    nextFrame();
    view->setPosition(10, 0);
    EXPECT_EQ(nextFrame(), (ScreenRect{0, 0, W, H}));
}

// A text's box is its layout's with a margin of its font size, for glyphs that reach past the layout.
TEST_F(FrameDiffTest, AChangedTextCoversItsGlyphsReach) {
    auto label = Label::createWithSystemFont("10", "Arial", 40);
    label->setPosition(600, 1000);
    scene->addChild(label.get());
    nextFrame();
    const ScreenRect before = shown.boxes()[0];
    label->setString("11");
    const ScreenRect r = nextFrame();
    const Size size = label->getContentSize();
    EXPECT_EQ(r, unite(before, shown.boxes()[0]));
    EXPECT_GE(r.w, int(size.width) + 2 * 40);
    EXPECT_GE(r.h, int(size.height) + 2 * 40);
    EXPECT_LE(r.y, int(H - 1000 - size.height / 2) - 40);
}

}  // namespace
}  // namespace enginetest
