// The scroll view: offsets kept in range, drag scrolling, the wheel, lines, pages and ends, the
// delegate, clipping.
#include "engine/engine_fixture.h"

namespace enginetest {
namespace {

// Checks a vertical scroll view through its content offset, the calls its delegate receives and
// the draw commands it produces. The fixture builds one view with content taller than itself, and
// the tests move it by direct calls, by simulated touches or by an animated glide. Offsets run
// from a negative minimum, which shows the top of the content, up to zero, which shows the bottom.
// The delegate's counters start at zero for each test and add up within it.
class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
    void scrollViewDidZoom(ScrollView*) override { ++zoomed; }
    int scrolled = 0, zoomed = 0;
};

class ScrollViewTest : public EngineTest {
protected:
    // The view covers x 100 to 500 and y 200 to 1200; the touch points in the tests are chosen
    // against these bounds.
    ScrollViewTest() {
        view = ScrollView::create(Size(400, 1000));
        view->setPosition(100, 200);
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setDelegate(&delegate);
        view->setContentSize(Size(400, 3000));
        scene->addChild(view.get());
    }
    RefPtr<ScrollView> view;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, OffsetsStayWithinTheContent) {
    // View height less content height: 1000 - 3000 = -2000.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -2000));
    view->setContentOffset(Vec2(0, -2000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000)) << "the top of the content";
    view->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000));
    view->setContentOffset(Vec2(30, 500));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // Three sets but two changes: the clamped -5000 left the offset at -2000, so the delegate was
    // not told.
    EXPECT_EQ(delegate.scrolled, 2);

    view->setContentSize(Size(400, 600));  // smaller than the view: it does not move
    view->setContentOffset(Vec2(0, -300));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DraggingScrollsVerticallyWithinRange) {
    view->setContentOffset(Vec2(0, -2000));
    int scrolledBefore = delegate.scrolled;
    harness.touchBegan(Vec2(300, 700));
    // The sideways 50 is ignored, and -2000 + 200 = -1800.
    harness.touchMoved(Vec2(350, 900));  // up by 200: the content follows the finger
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1800));
    // The finger is now outside the view, but the drag it began inside goes on and stops at the
    // limit.
    harness.touchMoved(Vec2(350, 3500));  // far beyond the bottom of the content
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    harness.touchEnded(Vec2(350, 3500));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(delegate.scrolled, scrolledBefore + 2);

    harness.touchBegan(Vec2(20, 700));  // outside the view: not claimed
    // Downward, because the offset is already 0: a claimed drag would show as -200, while an
    // upward one would be clamped and prove nothing.
    harness.touchMoved(Vec2(20, 500));
    harness.touchEnded(Vec2(20, 500));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setVisible(false);
    harness.touchBegan(Vec2(300, 700));
    harness.touchMoved(Vec2(300, 500));
    harness.touchEnded(Vec2(300, 500));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "a hidden view does not scroll";
}

TEST_F(ScrollViewTest, TheWheelScrollsALineANotchOverTheViewWithinTheDragRange) {
    view->setLineStep(60);
    view->setContentOffset(Vec2(0, -2000));  // the top
    EXPECT_TRUE(harness.scroll(Vec2(300, 700), 1));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1940)) << "a notch towards the user goes down the page";
    harness.scroll(Vec2(300, 700), 2.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1790)) << "a touchpad's fraction of notches";
    harness.scroll(Vec2(300, 700), -10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000)) << "stops at the top";
    harness.scroll(Vec2(300, 700), 100);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "stops at the bottom";
    EXPECT_TRUE(harness.scroll(Vec2(300, 700), 1)) << "taken at the end too";

    EXPECT_FALSE(harness.scroll(Vec2(20, 700), -1)) << "outside the view";
    view->setVisible(false);
    EXPECT_FALSE(harness.scroll(Vec2(300, 700), -1)) << "hidden";
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TheWheelPassesSwallowingListenersAndStopsAtTheFirstViewThatTakesIt) {
    view->setContentOffset(Vec2(0, -2000));
    auto cover = Node::create();
    scene->addChild(cover.get(), 5);  // drawn over the view: asked first
    auto swallower = EventListenerTouchOneByOne::create();
    swallower->setSwallowTouches(true);
    swallower->onTouchBegan = [](Touch*, Event*) { return true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallower.get(), cover.get());
    auto inner = ScrollView::create(Size(400, 1000));
    inner->setPosition(100, 200);
    inner->setContentSize(Size(400, 2000));
    inner->setContentOffset(Vec2(0, -1000));
    scene->addChild(inner.get(), 1);  // over the first view
    harness.scroll(Vec2(300, 700), 1);
    EXPECT_EQ(inner->getContentOffset(), Vec2(0, -960));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000)) << "the turn went to the view drawn on top only";
}

TEST_F(ScrollViewTest, LinesPagesAndEndsMoveWithinTheDragRange) {
    view->setLineStep(60);
    view->setContentOffset(Vec2(0, -2000));
    int scrolledBefore = delegate.scrolled;
    view->scrollByLines(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1940));
    view->scrollByPages(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1000)) << "the view's height less one line";
    view->scrollByPages(2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->scrollByLines(-1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -60));
    view->scrollToStart();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000));
    view->scrollByPages(-1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2000));
    view->scrollToEnd();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(delegate.scrolled, scrolledBefore + 6) << "every move but the one against the top";

    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setContentSize(Size(1000, 1000));
    view->scrollByLines(2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, 0)) << "sideways: towards the right end";
    view->scrollToEnd();
    EXPECT_EQ(view->getContentOffset(), Vec2(-600, 0));
    view->scrollToStart();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setDirection(ScrollView::Direction::NONE);
    view->scrollByLines(2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(harness.scroll(Vec2(300, 700), 1)) << "a view that does not scroll leaves the wheel";
}

TEST_F(ScrollViewTest, TheViewDoesNotSwallowItsTouches) {
    int below = 0;
    auto under = Node::create();
    scene->addChild(under.get(), -1);
    auto l = EventListenerTouchOneByOne::create();
    // Returning false counts the touch without claiming it.
    l->onTouchBegan = [&](Touch*, Event*) { ++below; return false; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), under.get());
    harness.tap(Vec2(300, 700));
    EXPECT_EQ(below, 1);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesAfterAShortGlideTellingTheDelegate) {
    view->setContentOffset(Vec2(0, -1000), true);
    // The animated call itself moves nothing; the offset changes only as time advances.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    harness.advance(0.1);
    EXPECT_LT(view->getContentOffset().y, 0);
    EXPECT_GT(view->getContentOffset().y, -1000);
    harness.advance(0.1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1000));
    EXPECT_GE(delegate.scrolled, 5);
    EXPECT_EQ(delegate.zoomed, 0);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    auto item = LayerColor::create(Color4B(1, 2, 3, 255), 50, 50);
    view->getContainer()->addChild(item.get());
    view->setContentOffset(Vec2(0, -100));
    const auto& cmds = harness.render().commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::ClipPush);
    EXPECT_EQ(cmds[0].clip, Rect(100, 200, 400, 1000));
    EXPECT_EQ(cmds[1].kind, DrawCommand::Kind::Quad);
    // View origin plus offset: 200 - 100 = 100. The item spans y 100 to 150, wholly below the
    // clip, yet its quad is still issued and the clip has to hide it.
    EXPECT_EQ(cmds[1].corners[0], Vec2(100, 100)) << "content moved by the offset";
    EXPECT_EQ(cmds[2].kind, DrawCommand::Kind::ClipPop);
}

}  // namespace
}  // namespace enginetest
