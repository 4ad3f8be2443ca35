// A scroll view: a clipped window (view size) onto a content node (the container) that the user drags.
//
// The container's position is the content offset: offset (0, 0) shows the content's bottom-left corner
// at the view's bottom-left corner; an offset of (0, viewHeight − contentHeight) shows the content's top.
// Dragging moves the offset within [viewHeight − contentHeight, 0] (vertically; horizontally the same
// with widths); a content smaller than the view does not move (its offset stays 0). Offsets set by the
// program are kept in the same range. There is no bounce and no deceleration: the content stops where the
// finger leaves it. Drawing clips to the view's rectangle.
// The scroll view claims a touch that begins inside its rectangle while it and its ancestors are visible,
// and does not swallow it. It takes a turn of the wheel over its rectangle in the same state (a notch is
// one line) when it scrolls at all. Lines, pages and the ends move the offset at once, within the same
// range as a drag, along the vertical axis (the horizontal one when it scrolls only horizontally):
// positive lines and pages go down (or right) through the content, towards its end.
#pragma once

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    // With container null a plain node is made as the container.
    static RefPtr<ScrollView> create(Size viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool initWithViewSize(Size viewSize, Node* container);

    void setViewSize(Size s);
    Size getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_.get(); }
    void setContainer(Node* container);
    // The content size is the container's content size.
    void setContentSize(const Size& s) override;
    const Size& getContentSize() const;
    // With animation the offset moves there over 0.15 s; the delegate hears every change.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isDragging() const { return dragging_; }

    // The distance of one line: a notch of the wheel, an arrow key (40 by default).
    void setLineStep(float pixels) { lineStep_ = pixels; }
    float getLineStep() const { return lineStep_; }
    void scrollByLines(float lines);
    // A page is the view's height (width) less one line, so that a line of the last page stays in sight.
    void scrollByPages(float pages);
    // The content's start (its top, or its left edge) or its end in the view.
    void scrollToStart();
    void scrollToEnd();

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) override;

private:
    Rect viewRectInWorld() const;
    Vec2 clampOffset(Vec2 o) const;
    void scrollAlong(float distance);
    bool scrollsHorizontally() const { return direction_ == Direction::HORIZONTAL; }
    float lineStep_ = 40;
    Size viewSize_;
    RefPtr<Node> container_;
    Direction direction_ = Direction::BOTH;
    ScrollViewDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool dragging_ = false, bounceable_ = false, listenerAdded_ = false;
    int touchId_ = -1;  // the touch that drags, -1 when none
    RefPtr<Action> scrollAction_;  // the running animated offset change, if any
    friend class ScrollOffsetAction;
    void notifyScrolled();
    void stopScrollAnimation();
};

}  // namespace engine
