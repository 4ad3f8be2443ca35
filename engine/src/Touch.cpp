// The touch dispatcher (see the dispatch rule in Touch.h).
//
// When a touch begins, the running scene is walked in reverse drawing order (invisible subtrees included,
// at the place they would be drawn) and the listeners of each node met are listed, those of one node in
// the order they were added; listeners of nodes outside the running scene are never met. That list is
// kept and used again for the next touches while the tree has not changed (no node made or destroyed,
// no child added, removed or reordered, no listener added or removed) and the scene is the same.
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
    ++Node::treeChanges_;
    if (Node* n = listener->node_) {
        for (EventListenerTouchOneByOne** at = &n->firstListener_; *at; at = &(*at)->nextOnNode_)
            if (*at == listener) {
                *at = listener->nextOnNode_;
                break;
            }
        if (n->listenerCount_ > 0 && --n->listenerCount_ == 0) n->dispatcher_ = nullptr;
        n->addSubtreeListeners(-1);
    }
    listener->node_ = nullptr;
    listener->nextOnNode_ = nullptr;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    if (node->dispatcher_ && node->dispatcher_ != this) node->dispatcher_->removeEventListenersForTarget(node);
    listener->node_ = node;
    listener->registered_ = true;
    listener->nextOnNode_ = nullptr;
    EventListenerTouchOneByOne** at = &node->firstListener_;
    while (*at) at = &(*at)->nextOnNode_;
    *at = listener;
    ++Node::treeChanges_;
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

// Subtrees without listeners are skipped: only the relative order of listeners' nodes matters. A node's
// children are sorted where it has listeners below it (and only there), as drawing would sort them; a
// node with none below is listed without a call of its own.
inline void EventDispatcher::listOwn(Node* node, std::vector<EventListenerTouchOneByOne*>& out) {
    if (node->dispatcher_ != this) return;
    for (EventListenerTouchOneByOne* l = node->firstListener_; l; l = l->nextOnNode_) out.push_back(l);
}

void EventDispatcher::collect(Node* node, std::vector<EventListenerTouchOneByOne*>& out) {
    node->sortChildrenIfNeeded();
    const auto& kids = node->children_;
    std::size_t behind = 0;  // children with negative z, drawn before the node itself
    while (behind < kids.size() && kids[behind]->localZOrder_ < 0) ++behind;
    auto visit = [&](Node* kid) {
        if (!kid->subtreeListeners_) return;
        if (kid->subtreeListeners_ == kid->listenerCount_) listOwn(kid, out);  // nothing below: no need to sort
        else collect(kid, out);
    };
    for (std::size_t i = kids.size(); i > behind; --i) visit(kids[i - 1].get());
    listOwn(node, out);
    for (std::size_t i = behind; i > 0; --i) visit(kids[i - 1].get());
}

void EventDispatcher::updateOrder(Node* root) {
    if (orderValid_ && orderRoot_ == root && orderChanges_ == Node::treeChanges_) return;
    order_.clear();
    if (root->subtreeListeners_ == root->listenerCount_) listOwn(root, order_);
    else collect(root, order_);
    orderRoot_ = root;
    orderChanges_ = Node::treeChanges_;
    orderValid_ = true;
}

void EventDispatcher::touchBegan(Node* root, int id, Vec2 location) {
    if (find(id)) finish(id, location, true);  // a stale touch with that id ends first
    if (!root || listeners_.empty()) return;
    updateOrder(root);

    // The listeners enabled now, kept alive while they are asked (a call-back may remove them). The
    // outermost dispatch works in the kept scratch list; one started from a call-back in a list of its own.
    std::vector<RefPtr<EventListenerTouchOneByOne>> localAsked;
    std::vector<RefPtr<EventListenerTouchOneByOne>>& asked = dispatching_ == 0 ? asked_ : localAsked;
    asked.clear();
    for (EventListenerTouchOneByOne* l : order_)
        if (l->enabled_) asked.emplace_back(l);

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

bool EventDispatcher::mouseScrolled(Node* root, Vec2 location, float notches) {
    if (!root || listeners_.empty()) return false;
    updateOrder(root);
    // Kept alive while they are asked: a call-back may remove listeners or nodes.
    std::vector<RefPtr<EventListenerTouchOneByOne>> asked;
    for (EventListenerTouchOneByOne* l : order_)
        if (l->enabled_ && l->onMouseScroll) asked.emplace_back(l);
    for (auto& l : asked)
        if (l->registered_ && l->enabled_ && l->onMouseScroll(location, notches)) return true;
    return false;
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
