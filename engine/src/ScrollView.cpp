// The scroll view: offset bookkeeping, drag scrolling, clipping.
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Director.h"

namespace engine {

// Moves the container to an offset over a time, telling the delegate at every step.
class ScrollOffsetAction : public ActionInterval {
public:
    static RefPtr<ScrollOffsetAction> create(ScrollView* view, float duration, Vec2 to) {
        RefPtr<ScrollOffsetAction> a(new ScrollOffsetAction());
        a->initWithDuration(duration);
        a->view_ = view;
        a->to_ = to;
        return a;
    }
    // The start point is read here rather than in create(), so the glide begins wherever the
    // container stands when the action is run.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = target ? target->getPosition() : Vec2();
    }
    void update(float t) override {
        if (!target_) return;
        // The last step assigns to_ itself, so rounding cannot leave the container slightly off.
        // Before that it interpolates: from y -100 to -40, t = 0.5 gives -70.
        target_->setPosition(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
        // A container that has since been swapped out of the view may still move, but the delegate
        // hears nothing about it.
        if (view_ && view_->getContainer() == target_) view_->notifyScrolled();
    }
    RefPtr<Action> clone() const override { return create(view_, duration_, to_); }

private:
    ScrollView* view_ = nullptr;  // the view owns the container that runs this action
    Vec2 from_, to_;
};


RefPtr<ScrollView> ScrollView::create(Size viewSize, Node* container) {
    RefPtr<ScrollView> v(new ScrollView());
    if (!v->initWithViewSize(viewSize, container)) return {};
    return v;
}

ScrollView::~ScrollView() {
    // The glide points back at this view; a container kept alive elsewhere must not run it on.
    if (container_) stopScrollAnimation();
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    setAnchorPoint({0, 0});
    setContainer(container);
    setViewSize(viewSize);
    listener_ = EventListenerTouchOneByOne::createFor(this, false);
    listener_->onMouseScroll = [this](Vec2 at, float notches) {
        if (direction_ == Direction::NONE || !isVisibleInTree() || !viewRectInWorld().containsPoint(at)) return false;
        scrollByLines(notches);
        return true;
    };
    return true;
}

void ScrollView::setViewSize(Size s) {
    viewSize_ = s;
    // The call is qualified because this class's own setContentSize() resizes the container, not
    // the view.
    Node::setContentSize(s);  // the view's own area
}

void ScrollView::setContainer(Node* container) {
    RefPtr<Node> c(container);
    // A null argument gets an empty node, so container_ is set from here on and the offset methods
    // can use it without a check.
    if (!c) c = Node::create();
    if (c == container_) return;
    if (container_) removeChild(container_.get(), true);
    container_ = c;
    container_->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the corner, the container's position is the scroll offset itself, which
    // the offset limits below rely on.
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_.get());
}

void ScrollView::setContentSize(const Size& s) {
    if (container_) container_->setContentSize(s);
}

const Size& ScrollView::getContentSize() const { return container_->getContentSize(); }

// The offset at which the content's far edges meet the view's. A view 300 high over content 800
// high gives y = -500; with the container scaled to 0.5 it gives -100.
Vec2 ScrollView::minContainerOffset() const {
    Size c = container_->getContentSize();
    return {viewSize_.width - c.width * container_->getScaleX(), viewSize_.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::clampOffset(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Content smaller than the view would give a positive minimum (300 - 200 = 100). Lowering it
    // to 0 pins such content at the origin and keeps the bounds in the order std::clamp requires.
    lo.x = std::min(lo.x, hi.x);
    lo.y = std::min(lo.y, hi.y);
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    offset = clampOffset(offset);
    // A glide still running would overwrite the new position at its next step, so it is ended
    // first, for jumps and drags too.
    stopScrollAnimation();
    if (animated) {
        RefPtr<ScrollOffsetAction> a = ScrollOffsetAction::create(this, 0.15f, offset);
        scrollAction_ = a;
        container_->runAction(a);
        return;
    }
    // The delegate is not called when clamping leaves nothing to move, as when dragging on past an
    // edge.
    if (container_->getPosition() == offset) return;
    container_->setPosition(offset);
    notifyScrolled();
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

// --- lines, pages, ends ------------------------------------------------------------------------

// Moves the view `distance` pixels towards the content's end: up the offset vertically (the container
// rises, the view shows what lies below), down it horizontally.
void ScrollView::scrollAlong(float distance) {
    if (direction_ == Direction::NONE) return;
    Vec2 o = getContentOffset();
    if (scrollsHorizontally()) o.x -= distance;
    else o.y += distance;
    setContentOffset(o, false);
}

void ScrollView::scrollByLines(float lines) { scrollAlong(lines * lineStep_); }

void ScrollView::scrollByPages(float pages) {
    float view = scrollsHorizontally() ? viewSize_.width : viewSize_.height;
    scrollAlong(pages * std::max(view - lineStep_, lineStep_));
}

void ScrollView::scrollToStart() {
    if (direction_ == Direction::NONE) return;
    Vec2 o = getContentOffset();
    if (scrollsHorizontally()) o.x = maxContainerOffset().x;
    else o.y = minContainerOffset().y;
    setContentOffset(o, false);
}

void ScrollView::scrollToEnd() {
    if (direction_ == Direction::NONE) return;
    Vec2 o = getContentOffset();
    if (scrollsHorizontally()) o.x = minContainerOffset().x;
    else o.y = maxContainerOffset().y;
    setContentOffset(o, false);
}

void ScrollView::stopScrollAnimation() {
    if (!scrollAction_) return;
    // An action without a target is not running, so only the reference is dropped.
    if (scrollAction_->getTarget()) container_->stopAction(scrollAction_.get());
    scrollAction_.reset();
}

void ScrollView::notifyScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Rect ScrollView::viewRectInWorld() const {
    return getNodeToWorldTransform().boundsOf(viewSize_);
}

// --- touches -------------------------------------------------------------------------------------

void ScrollView::onEnter() {
    Layer::onEnter();
    addTouchListenerOnce(listener_.get(), listenerAdded_);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // A touchId_ of -1 means no finger is held, so a second finger is refused until the first
    // lifts.
    if (touchId_ >= 0 || !isVisibleInTree()) return false;
    if (!viewRectInWorld().containsPoint(touch->getLocation())) return false;
    touchId_ = touch->getId();
    dragging_ = false;
    // Touching the view halts a glide where it is, and the drag continues from that offset.
    stopScrollAnimation();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != touchId_) return;
    // Both points are converted before subtracting, so the content keeps up with the finger in a
    // scaled view: at scale 2, a 10 unit move in the world shifts it by 5.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    else if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    else if (direction_ == Direction::NONE) delta = Vec2();
    // Tested after the locked axis is zeroed, so a purely sideways move in a vertical view does
    // not count as a drag.
    if (delta == Vec2()) return;
    dragging_ = true;
    setContentOffset(getContentOffset() + delta, false);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// --- drawing -------------------------------------------------------------------------------------

void ScrollView::visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor) {
    // Leaving before the clip is pushed keeps pushes and pops paired.
    if (!isVisible()) return;
    Affine t = parentToWorld * getNodeToParentTransform();
    Vec2 a = t.apply({0, 0}), b = t.apply({viewSize_.width, viewSize_.height});
    DrawCommand push;
    push.kind = DrawCommand::Kind::ClipPush;
    // min and abs keep the rectangle's size from going negative when a negative scale swaps the
    // corners.
    push.clip = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    push.node = this;
    list.push(push);
    Layer::visit(list, parentToWorld, parentOpacity, parentColor);
    // The pop has to follow everything Layer::visit() adds, or nodes drawn after this view would
    // be clipped to it as well.
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::ClipPop;
    pop.node = this;
    list.push(pop);
}

}  // namespace engine
