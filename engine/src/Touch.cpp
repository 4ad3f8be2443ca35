// The touch dispatcher (see the dispatch rule in Touch.h).
//
// When a touch begins, the running scene is walked in drawing order (invisible subtrees included, at the
// place they would be drawn) and every node is stamped with its position in that order; listeners whose
// node was not stamped are not in the running scene and are skipped. The rest are asked from the last
// drawn to the first; listeners of one node in the order they were added.
#include "engine/Touch.h"

#include <algorithm>

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

EventDispatcher::~EventDispatcher() {
    // Moved out first: a listener's call-backs may hold the last reference to a node.
    std::vector<RefPtr<EventListenerTouchOneByOne>> old;
    old.swap(listeners_);
    for (auto& l : old) unlink(l.get());
    active_.clear();
    old.clear();
}

// Detaches a listener from its node (the node's counts follow); the caller drops it from the list.
void EventDispatcher::unlink(EventListenerTouchOneByOne* listener) {
    listener->registered_ = false;
    if (Node* n = listener->node_) {
        if (n->listenerCount_ > 0 && --n->listenerCount_ == 0) n->dispatcher_ = nullptr;
        n->addSubtreeListeners(-1);
    }
    listener->node_ = nullptr;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    if (node->dispatcher_ && node->dispatcher_ != this) node->dispatcher_->removeEventListenersForTarget(node);
    listener->node_ = node;
    listener->registered_ = true;
    node->dispatcher_ = this;
    ++node->listenerCount_;
    node->addSubtreeListeners(1);
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    if (!listener || !listener->registered_) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const RefPtr<EventListenerTouchOneByOne>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    RefPtr<EventListenerTouchOneByOne> keep = *it;
    listeners_.erase(it);
    unlink(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node || node->dispatcher_ != this) return;
    std::vector<RefPtr<EventListenerTouchOneByOne>> dropped;
    std::size_t out = 0;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i]->node_ == node) dropped.push_back(std::move(listeners_[i]));
        else if (out != i) listeners_[out++] = std::move(listeners_[i]);
        else ++out;
    }
    listeners_.resize(out);
    for (auto& l : dropped) unlink(l.get());
}

EventDispatcher::Active* EventDispatcher::find(int id) {
    for (auto& a : active_)
        if (a.touch->getId() == id) return &a;
    return nullptr;
}

// Subtrees without listeners are skipped: only the relative order of listeners' nodes matters.
void EventDispatcher::stampDrawingOrder(Node* node, unsigned& counter) {
    node->touchStamp_ = stamp_;
    if (node->subtreeListeners_ == node->listenerCount_) {  // nothing below: no need to sort
        node->touchOrder_ = counter++;
        return;
    }
    node->sortChildrenIfNeeded();
    const auto& kids = node->children_;
    std::size_t i = 0, n = kids.size();
    for (; i < n && kids[i]->localZOrder_ < 0; ++i)
        if (kids[i]->subtreeListeners_) stampDrawingOrder(kids[i].get(), counter);
    node->touchOrder_ = counter++;
    for (; i < n; ++i)
        if (kids[i]->subtreeListeners_) stampDrawingOrder(kids[i].get(), counter);
}

void EventDispatcher::touchBegan(Node* root, int id, Vec2 location) {
    if (find(id)) finish(id, location, true);  // a stale touch with that id ends first
    if (!root || listeners_.empty()) return;
    ++stamp_;
    unsigned counter = 0;
    stampDrawingOrder(root, counter);

    // Order the listeners by their node's place (bucketed by the stamp), registration order within a
    // node, then ask from the last drawn node to the first. The outermost dispatch works in the kept
    // scratch lists; one started from a call-back in lists of its own.
    std::vector<Candidate> localOrder;
    std::vector<std::size_t> localStart;
    std::vector<RefPtr<EventListenerTouchOneByOne>> localAsked;
    const bool outermost = dispatching_ == 0;
    std::vector<Candidate>& order = outermost ? candidates_ : localOrder;
    std::vector<std::size_t>& start = outermost ? starts_ : localStart;
    std::vector<RefPtr<EventListenerTouchOneByOne>>& asked = outermost ? asked_ : localAsked;
    order.clear();
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto* l = listeners_[i].get();
        if (l->enabled_ && l->node_ && l->node_->touchStamp_ == stamp_) order.push_back({l->node_->touchOrder_, l});
    }
    // Counting sort on the reversed stamp (stable, so registration order stays within a node).
    start.assign(std::size_t(counter) + 1, 0);
    for (auto& c : order) ++start[counter - c.order];
    for (std::size_t k = 1; k <= counter; ++k) start[k] += start[k - 1];  // start[k]: where key k begins
    // Listeners are kept alive while they are asked: a call-back may remove them.
    asked.resize(order.size());
    for (auto& c : order) asked[start[counter - 1 - c.order]++] = c.listener;

    RefPtr<Touch> touch(new Touch(id, location));
    Event event;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    claimers.reserve(asked.size());
    ++dispatching_;
    for (auto& l : asked) {
        if (!l->registered_ || !l->enabled_ || !l->onTouchBegan) continue;
        if (l->onTouchBegan(touch.get(), &event)) {
            claimers.push_back(l);
            if (l->swallow_) break;  // as set when its began call-back returns
        }
    }
    --dispatching_;
    if (!claimers.empty()) active_.push_back({touch, std::move(claimers)});
    asked.clear();  // the listeners are not kept past their dispatch
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    Active* a = find(id);
    if (!a) return;
    RefPtr<Touch> touch = a->touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = a->claimers;  // a call-back may end the touch
    touch->setLocation(location);
    Event event;
    for (auto& l : claimers)
        if (l->registered_ && l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
}

void EventDispatcher::touchEnded(int id, Vec2 location) { finish(id, location, false); }

void EventDispatcher::touchCancelled(int id, Vec2 location) { finish(id, location, true); }

void EventDispatcher::finish(int id, Vec2 location, bool cancelled) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.touch->getId() == id; });
    if (it == active_.end()) return;
    Active done = std::move(*it);
    active_.erase(it);
    if (done.touch->getLocation() != location) done.touch->setLocation(location);
    Event event;
    for (auto& l : done.claimers) {
        if (!l->registered_) continue;
        auto& fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (fn) fn(done.touch.get(), &event);
    }
}

void EventDispatcher::cancelAllTouches() {
    while (!active_.empty()) {
        Vec2 at = active_.front().touch->getLocation();
        finish(active_.front().touch->getId(), at, true);
    }
}

}  // namespace engine
