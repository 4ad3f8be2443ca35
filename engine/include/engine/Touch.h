// Touches and one-by-one touch listeners.
//
// Dispatch rule. When a touch begins, the dispatcher asks the listeners of running nodes (nodes in the
// running scene; an enabled listener whose node is detached is not asked) one after another in reverse
// drawing order: the node drawn later is asked first. Visibility is NOT tested: a listener is asked
// whether or not its node (or an ancestor) is visible; each listener decides for itself (a modal layer
// claims every touch, a piece checks its own state, a menu checks that it and its ancestors are visible).
// A listener claims the touch by returning true from onTouchBegan; it then receives the touch's moves
// and its end (or cancel) even if it would not be asked any more. A claiming listener that swallows
// stops the touch there: listeners after it are not asked. Listeners that do not claim get nothing more
// of that touch. Swallowing can be switched at any time; it counts at the moment the touch begins.
// Listeners registered during a dispatch are asked from the next touch on; a listener removed (or whose
// node is destroyed) is never called again, also within the dispatch in progress.
//
// Wheel rule. A turn of a pointer's wheel at a screen location is offered to the same listeners in the
// same order as a touch beginning there, to those with an onMouseScroll call-back: the first that returns
// true takes it and no listener after it is asked. Swallowing plays no part (a panel that swallows
// touches has no wheel call-back and lets the turn pass).
#pragma once

#include <functional>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), start_(location), previous_(location) {}
    int getId() const { return id_; }
    // Screen location (origin bottom-left, y up, in design pixels).
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setLocation(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 location_, start_, previous_;
};

class Event {
public:
    virtual ~Event() = default;
};

class EventListenerTouchOneByOne : public Ref {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    // A listener that hands each touch to the node's own onTouchBegan (whose answer claims it),
    // onTouchMoved, onTouchEnded and onTouchCancelled, swallowing claimed touches or not. It is not
    // registered: the node adds it to the dispatcher when it should be asked.
    template <class T>
    static RefPtr<EventListenerTouchOneByOne> createFor(T* node, bool swallow) {
        RefPtr<EventListenerTouchOneByOne> l = create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [node](Touch* t, Event* e) { return node->onTouchBegan(t, e); };
        l->onTouchMoved = [node](Touch* t, Event* e) { node->onTouchMoved(t, e); };
        l->onTouchEnded = [node](Touch* t, Event* e) { node->onTouchEnded(t, e); };
        l->onTouchCancelled = [node](Touch* t, Event* e) { node->onTouchCancelled(t, e); };
        return l;
    }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // The wheel turned by `notches` (fractions from a touchpad) with the pointer at `location`; positive
    // when turned towards the user, that is down a page. True when the listener used the turn.
    std::function<bool(Vec2 location, float notches)> onMouseScroll;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    Node* node_ = nullptr;
    EventListenerTouchOneByOne* nextOnNode_ = nullptr;  // the node's next listener, in the order added
    bool registered_ = false;
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is asked at its node's place in the drawing order (see the dispatch rule).
    // The dispatcher retains the listener; it is dropped when the node is destroyed or on removal.
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListenersForTarget(Node* node);

    // Entry points for backends and tests; `root` is the running scene.
    void touchBegan(Node* root, int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // A turn of the wheel (see the wheel rule); true when a listener used it.
    bool mouseScrolled(Node* root, Vec2 location, float notches);
    // Cancels every touch in progress (for example when the app goes to the background).
    void cancelAllTouches();
    bool hasTouchInProgress() const { return !active_.empty(); }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Active {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    Active* find(int id);
    void collect(Node* node, std::vector<EventListenerTouchOneByOne*>& out);
    void updateOrder(Node* root);
    void listOwn(Node* node, std::vector<EventListenerTouchOneByOne*>& out);
    void finish(int id, Vec2 location, bool cancelled);
    void unlink(EventListenerTouchOneByOne* listener);
    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners_;
    std::vector<Active> active_;
    // The listeners of the running scene in the order they are asked (enabled or not), as collected for
    // `orderRoot_` when the tree's change count was `orderChanges_`; reused while neither has moved.
    std::vector<EventListenerTouchOneByOne*> order_;
    Node* orderRoot_ = nullptr;
    unsigned long orderChanges_ = 0;
    bool orderValid_ = false;
    // Scratch for the outermost touchBegan, kept to avoid allocating on every touch.
    std::vector<RefPtr<EventListenerTouchOneByOne>> asked_;
    int dispatching_ = 0;
};

}  // namespace engine
