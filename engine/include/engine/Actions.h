// Timed actions on nodes.
//
// An action is a pure function of its progress: update(t) with t in [0, 1] (interval actions) or a single
// firing (instant actions). The scheduler advances every running action by the elapsed time; an interval
// action that reaches its end hands the rest of that time to the next action of its sequence, so one
// large step through move → delay → call-back fires every call-back in order and lands exactly on the
// final values. Call-backs may start or stop actions (also their own node's); a stopped action never
// fires again. See Scheduler.h for the order in which actions of different nodes are advanced.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class Action : public Ref {
public:
    // Actions come and go by the hundred every few seconds: they are allocated from free lists kept per
    // size (per thread), not from the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Called once when the action starts on its target (node).
    virtual void startWithTarget(Node* target);
    // Called when the action is stopped or finished; the target pointer is cleared.
    virtual void stop();
    // Advances by dt seconds. Returns the part of dt that was not used because the action finished
    // (0 when it is still running), so that a sequence can hand it on.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Seconds until the next moment at which something discrete happens (a call-back fires, a child of a
    // sequence ends, a frame changes, the action ends); 0 when that moment is now; a large value for none.
    virtual float timeToNextEvent() const = 0;
    // The same for call-backs only (the moments at which the game can see anything happen): seconds
    // until the next call-back fires inside this action (0 when one is due now), and from a fresh start
    // to the first one; kNoCallback for none. Instant actions count as call-backs.
    static constexpr double kNoCallback = 1e30;
    virtual double timeToNextCallback() const { return kNoCallback; }
    virtual double firstCallbackOffset() const { return kNoCallback; }
    // Seconds until the action ends, as its steps count them (0 for an instant action).
    virtual double timeToEnd() const { return 0; }
    // A fresh copy that can be run on another node (or again).
    virtual RefPtr<Action> clone() const = 0;
    // True for actions that never end by themselves (repeat forever, or a group holding one).
    virtual bool isEndless() const { return false; }
    // Seconds the action takes: 0 for instant actions, the duration for interval actions.
    virtual float getTotalDuration() const { return 0.0f; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

// Base of actions that take time. update(t) receives progress 0..1.
class ActionInterval : public Action {
public:
    // A step that comes this close (seconds) to the end counts as reaching it.
    static constexpr double kEndTolerance = 1e-6;
    float getDuration() const { return duration_; }
    float getTotalDuration() const override { return duration_; }
    float getElapsed() const { return float(elapsed_); }
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float timeToNextEvent() const override;
    double timeToEnd() const override { return done_ ? 0.0 : std::max(0.0, double(duration_) - elapsed_); }
    virtual void update(float t) = 0;

protected:
    friend class Scheduler;  // steps the common actions without the virtual calls (same arithmetic)
    bool initWithDuration(float d);
    float duration_ = 0;
    double elapsed_ = 0;  // double: thousands of small steps must still end on time
    bool started_ = false;
    bool done_ = false;  // reached its end (update(1) has run)
};

// Base of actions that fire once and take no time.
class ActionInstant : public Action {
public:
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float timeToNextEvent() const override { return done_ ? 1e30f : 0.f; }
    double timeToNextCallback() const override { return done_ ? kNoCallback : 0.0; }
    double firstCallbackOffset() const override { return 0.0; }
    void startWithTarget(Node* target) override;
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float s);
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Scales by a factor of the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float s);
    static RefPtr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
protected:
    float byX_ = 1, byY_ = 1;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    uint8_t from_ = 255, to_ = 255;
};

// Fades to full opacity from the opacity the node has when it starts.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;
};

// Fades to transparent from the opacity the node has when it starts.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;
};

// Turns the node about the vertical axis from startAngle by deltaAngle degrees (the camera orbits it).
// The node is drawn squashed across by |cos(angle)|: edge-on at ±90°. The radius and x-angle arguments
// are kept for the familiar signature; only the z-angle (about the vertical axis) changes the picture.
class OrbitCamera : public ActionInterval {
public:
    static RefPtr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                      float angleX, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    float radius_ = 1, deltaRadius_ = 0, angleZ_ = 0, deltaAngleZ_ = 0, angleX_ = 0, deltaAngleX_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float) override {}
    RefPtr<Action> clone() const override;
};

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void execute() override;
    RefPtr<Action> clone() const override;
protected:
    std::function<void()> fn_;
};

// A call-back that receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void execute() override;
    RefPtr<Action> clone() const override;
protected:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void execute() override;
    RefPtr<Action> clone() const override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void execute() override;
    RefPtr<Action> clone() const override;
};

// The actions of a sequence or spawn, in order, null ones left out: the first few are kept inside the
// composite itself, the rest on the heap.
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;
    void push(RefPtr<Action>&& action) {
        if (!action) return;
        if (size_ < kInline) inline_[size_] = std::move(action);
        else more_.push_back(std::move(action));
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Action* operator[](std::size_t i) const { return i < kInline ? inline_[i].get() : more_[i - kInline].get(); }

private:
    static constexpr std::size_t kInline = 4;
    RefPtr<Action> inline_[kInline];
    std::vector<RefPtr<Action>> more_;
    std::size_t size_ = 0;
};

// What Sequence and Spawn share: the actions they run on their target, made from a list or from
// arguments; endless when one of them is.
class ActionGroup : public ActionInterval {
public:
    void update(float) override {}
    bool isEndless() const override;

protected:
    // A Group of these actions. Its duration: the sum of theirs, or the longest of them when the group
    // runs them together (Group::kTogether).
    template <class Group>
    static RefPtr<Group> make(std::vector<RefPtr<Action>> actions) {
        RefPtr<Group> g(new Group());
        for (auto& a : actions) g->actions_.push(std::move(a));
        g->initWithActions(Group::kTogether);
        return g;
    }
    template <class Group, class... A>
    static RefPtr<Group> make(RefPtr<A>... actions) {
        RefPtr<Group> g(new Group());
        (g->actions_.push(RefPtr<Action>(std::move(actions))), ...);
        g->initWithActions(Group::kTogether);
        return g;
    }
    void initWithActions(bool together);
    // Fresh copies of the actions, in order.
    std::vector<RefPtr<Action>> cloneActions() const;
    ActionList actions_;
};

// Runs its actions one after another; time left over by one goes to the next.
class Sequence : public ActionGroup {
public:
    static constexpr bool kTogether = false;
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions) { return make<Sequence>(std::move(actions)); }
    template <class... A>
    static RefPtr<Sequence> create(RefPtr<A>... actions) {
        return make<Sequence, A...>(std::move(actions)...);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    float timeToNextEvent() const override;
    double timeToNextCallback() const override;
    double firstCallbackOffset() const override;
    RefPtr<Action> clone() const override { return create(cloneActions()); }
protected:
    friend class Scheduler;
    std::size_t current_ = 0;
};

// Runs its actions together; it ends when the longest ends.
class Spawn : public ActionGroup {
public:
    static constexpr bool kTogether = true;
    static RefPtr<Spawn> create(std::vector<RefPtr<Action>> actions) { return make<Spawn>(std::move(actions)); }
    template <class... A>
    static RefPtr<Spawn> create(RefPtr<A>... actions) {
        return make<Spawn, A...>(std::move(actions)...);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    float timeToNextEvent() const override;
    double timeToNextCallback() const override;
    double firstCallbackOffset() const override;
    RefPtr<Action> clone() const override { return create(cloneActions()); }
};

// Runs an action `times` times, each run a fresh start.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<Action> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    float timeToNextEvent() const override;
    double timeToNextCallback() const override;
    double firstCallbackOffset() const override;
    void update(float) override {}
    RefPtr<Action> clone() const override;
    bool isEndless() const override { return inner_ && inner_->isEndless(); }
protected:
    RefPtr<Action> inner_;
    unsigned times_ = 1, runs_ = 0;
};

// Runs an action again and again until stopped. Its inner action must take time.
class RepeatForever : public ActionInterval {
public:
    static RefPtr<RepeatForever> create(RefPtr<Action> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    float timeToNextEvent() const override;
    double timeToNextCallback() const override;
    double firstCallbackOffset() const override;
    void update(float) override {}
    RefPtr<Action> clone() const override;
    bool isEndless() const override { return true; }
protected:
    friend class Scheduler;
    RefPtr<Action> inner_;
};

// Shows the frames of an animation on a sprite, one per delayPerUnit.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float timeToNextEvent() const override;
    RefPtr<Action> clone() const override;
protected:
    RefPtr<Animation> animation_;
    int shownFrame_ = -1;
    Sprite* sprite_ = nullptr;  // the target when it is a sprite (the frames need one)
};

}  // namespace engine
