// Actions: the interval and instant bases, the property actions, call-backs and the composites
// (sequence, spawn, repeat, repeat forever) and frame animation.
//
// Time bookkeeping. An interval action treats a step that comes within kEndTolerance of its end as
// reaching the end, so a step by exactly its timeToNextEvent() always finishes it despite float rounding.
// Composites stop at once when a call-back inside them stopped them (their target is then cleared).
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace engine {

namespace {
// Actions change a node over time. startWithTarget binds an action to its node and resets its
// progress; each step(dt) then advances it and returns the part of dt it did not need, which a
// composite hands on to the next child or run. Intervals turn elapsed time into a fraction for
// update, where the property actions write to the node, while instants run execute once and use no
// time. Inside composites, a child's non-null target marks it as running. The timeToNextEvent and
// timeToNextCallback queries look ahead without changing anything.
constexpr double kEndTolerance = ActionInterval::kEndTolerance;
constexpr float kNoEvent = 1e30f;

// std::clamp(std::lround(v), 0L, 255L) without the library call: v rounded to the nearest whole number,
// halves away from zero, clamped to a byte; a value that a long cannot hold (not finite, or 2^63 and
// beyond) gives 0, as lround's out-of-range result does.
uint8_t roundToByte(float v) {
    // The comparison is negated so that NaN, for which every ordering test is false, also lands
    // here.
    if (!(std::fabs(v) < 9223372036854775808.0f)) return 0;
    // Exact in double: v has 24 significant bits, so v + 0.5 is not rounded.
    double r = v >= 0 ? std::floor(double(v) + 0.5) : -std::floor(0.5 - double(v));
    return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
}

// A fade from 255 to 0 at t = 0.25 gives 191.25, stored as 191; at t = 0.5 it gives 127.5, stored
// as 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = float(a) + (float(b) - float(a)) * t;
    return roundToByte(v);
}
}  // namespace

// --- allocation ----------------------------------------------------------------------------------
//
// Blocks of up to kClasses × kGrain bytes come from per-thread free lists of their size class, refilled
// a slab at a time; a freed block goes back to the list of the thread that frees it. Slabs are never
// returned (a running scene reuses the same few hundred blocks), and a list of them is kept so that leak checkers
// see them as reachable. Larger actions, and every action in an AddressSanitizer build (so that it can
// still catch a use after free), use the general heap.

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
// Classes step by 16 bytes, so class 0 serves 1 to 16 bytes and class 15 serves 241 to 256;
// anything larger bypasses the pool.
constexpr std::size_t kGrain = 16, kClasses = 16, kBlocksPerSlab = 64;

// The link lives in the first bytes of the free block itself, so the lists need no memory of their
// own, and freeing a block overwrites its start.
struct FreeBlock {
    FreeBlock* next;
};

// Being per thread, the lists are used without a lock; as thread-local data without an initializer
// they start out null.
thread_local FreeBlock* freeLists[kClasses];

// Called when the list of this class is empty. It cuts a new slab into 64 blocks, hands out block
// 0 and puts the other 63 on the calling thread's list.
void* refill(std::size_t sizeClass) {
    const std::size_t blockSize = (sizeClass + 1) * kGrain;
    char* slab = static_cast<char*>(::operator new(blockSize * kBlocksPerSlab));
    {
        static std::mutex mutex;
        static auto* slabs = new std::vector<void*>();  // never freed: keeps the slabs reachable
        // The slab registry is shared by all threads, unlike the free lists, so only this part
        // needs the lock.
        std::lock_guard<std::mutex> lock(mutex);
        slabs->push_back(slab);
    }
    // Linking from the last block down leaves block 1 at the head, so later allocations walk the
    // slab in address order. Stopping at 1 keeps block 0, the one being returned, off the list.
    for (std::size_t i = kBlocksPerSlab - 1; i >= 1; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        b->next = freeLists[sizeClass];
        freeLists[sizeClass] = b;
    }
    return slab;
}

}  // namespace

void* Action::operator new(std::size_t size) {
    if (!kPooled || size == 0 || size > kGrain * kClasses) return ::operator new(size);
    // Subtracting 1 keeps exact multiples in their own class: 48 bytes gives 47 / 16 = 2, whose
    // blocks are 3 * 16 = 48 bytes, and 49 bytes moves on to class 3.
    const std::size_t sizeClass = (size - 1) / kGrain;
    if (FreeBlock* b = freeLists[sizeClass]) {
        freeLists[sizeClass] = b->next;
        return b;
    }
    return refill(sizeClass);
}

// The size alone decides where the block goes, so it must be the size that operator new received,
// and the pooling test must stay the same in both functions. Otherwise a heap block could enter a
// free list, or a pooled block could be passed to the heap.
void Action::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kGrain * kClasses) {
        ::operator delete(p);
        return;
    }
    const std::size_t sizeClass = (size - 1) / kGrain;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeLists[sizeClass];
    freeLists[sizeClass] = b;
}

// --- bases ---------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
    // Unlike target_, this is not cleared by stop, so it still names the node after the action has
    // ended.
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    // A negative duration becomes 0, and so does NaN, because std::max keeps its first argument
    // when the comparison is false.
    duration_ = std::max(0.0f, d);
    return true;
}

// Resets all progress, which lets Repeat and RepeatForever run the same child object again and
// again.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
    done_ = false;
}

// Returns the unused part of dt. With duration 0.5, 0.4 elapsed and dt 0.25, the action finishes
// and returns 0.15 for whatever follows it.
float ActionInterval::step(float dt) {
    if (done_) return dt;
    double remaining = double(duration_) - elapsed_;
    if (double(dt) >= remaining - kEndTolerance) {
        elapsed_ = duration_;
        done_ = true;
        // Exactly 1 is passed at the end, so subclasses can test t >= 1 and set their end value
        // without interpolation error.
        update(1.0f);
        // When the tolerance ended the action early, dt is slightly less than remaining; the clamp
        // keeps the leftover from going negative.
        return float(std::max(0.0, double(dt) - remaining));
    }
    elapsed_ += dt;
    update(duration_ > 0 ? float(elapsed_ / duration_) : 1.0f);
    return 0;
}

float ActionInterval::timeToNextEvent() const {
    if (done_) return kNoEvent;
    return float(std::max(0.0, double(duration_) - elapsed_));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (done_) return dt;
    // Set before execute, so a call-back that steps this action again does not run it a second
    // time.
    done_ = true;
    RefPtr<Action> keep(this);  // the call-back may stop and drop this action
    execute();
    // An instant takes no time, so the whole step is passed on.
    return dt;
}

// --- property actions ----------------------------------------------------------------------------

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    RefPtr<MoveTo> a(new MoveTo());
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read when the action begins, not when it is created, so a MoveTo later in a
    // sequence sets out from wherever the earlier actions left the node.
    start_ = target ? target->getPosition() : Vec2();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The stored end is assigned directly, since start_ + (end_ - start_) may miss it by a
    // rounding error.
    if (t >= 1.0f) target_->setPosition(end_);
    else target_->setPosition(start_ + (end_ - start_) * t);
}

RefPtr<Action> MoveTo::clone() const { return create(duration_, end_); }

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    RefPtr<MoveBy> a(new MoveBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    // Each update writes an absolute position computed from start_. Two MoveBy actions running
    // together on one node therefore do not add up; the one updated last wins.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<Action> MoveBy::clone() const { return create(duration_, delta_); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float s) { return create(duration, s, s); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    RefPtr<ScaleTo> a(new ScaleTo());
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
    } else {
        target_->setScaleX(startX_ + (endX_ - startX_) * t);
        target_->setScaleY(startY_ + (endY_ - startY_) * t);
    }
}

RefPtr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float s) { return create(duration, s, s); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    RefPtr<ScaleBy> a(new ScaleBy());
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}

// The base must run first, because it reads the start scale that the factors multiply: a node at
// scale 2 with a factor of 1.5 ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// Copies the factors, not endX_ and endY_, which depend on the scale of the node this action was
// started on.
RefPtr<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    RefPtr<FadeTo> a(new FadeTo());
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(t >= 1.0f ? to_ : lerpByte(from_, to_, t));
}

RefPtr<Action> FadeTo::clone() const { return create(duration_, to_); }

RefPtr<FadeIn> FadeIn::create(float duration) {
    RefPtr<FadeIn> a(new FadeIn());
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}

// Overridden so that the copy is again a FadeIn and not a plain FadeTo.
RefPtr<Action> FadeIn::clone() const { return create(duration_); }

RefPtr<FadeOut> FadeOut::create(float duration) {
    RefPtr<FadeOut> a(new FadeOut());
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}

RefPtr<Action> FadeOut::clone() const { return create(duration_); }

RefPtr<OrbitCamera> OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                        float deltaAngleZ, float angleX, float deltaAngleX) {
    RefPtr<OrbitCamera> a(new OrbitCamera());
    a->initWithDuration(duration);
    a->radius_ = radius;
    a->deltaRadius_ = deltaRadius;
    a->angleZ_ = angleZ;
    a->deltaAngleZ_ = deltaAngleZ;
    a->angleX_ = angleX;
    a->deltaAngleX_ = deltaAngleX;
    return a;
}

// Sets the starting angle at once, before the first step, whereas MoveTo and FadeTo begin from
// what the node already has.
void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setOrbitAngle(angleZ_);
}

// Only the two Z angles affect the node; radius and X angles are merely kept for clone. From 90
// with a delta of -90, t = 0.5 gives 45.
void OrbitCamera::update(float t) {
    if (target_) target_->setOrbitAngle(angleZ_ + deltaAngleZ_ * t);
}

RefPtr<Action> OrbitCamera::clone() const {
    return create(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

RefPtr<DelayTime> DelayTime::create(float duration) {
    RefPtr<DelayTime> a(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

RefPtr<Action> DelayTime::clone() const { return create(duration_); }

// --- instants ------------------------------------------------------------------------------------

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::execute() {
    if (fn_) fn_();
}

// The copy gets its own std::function, so state captured by value is duplicated, while captured
// pointers and references still lead to the same objects.
RefPtr<Action> CallFunc::clone() const { return create(fn_); }

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    RefPtr<CallFuncN> a(new CallFuncN());
    a->fn_ = std::move(fn);
    return a;
}

void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

RefPtr<Action> CallFuncN::clone() const { return create(fn_); }

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
void Show::execute() { if (target_) target_->setVisible(true); }
RefPtr<Action> Show::clone() const { return create(); }

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
void Hide::execute() { if (target_) target_->setVisible(false); }
RefPtr<Action> Hide::clone() const { return create(); }

// --- Sequence and Spawn --------------------------------------------------------------------------

namespace {
float durationOf(const Action* a) { return a ? a->getTotalDuration() : 0.0f; }
}  // namespace

void ActionGroup::initWithActions(bool together) {
    float d = 0;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        d = together ? std::max(d, durationOf(actions_[i])) : d + durationOf(actions_[i]);
    initWithDuration(d);
}

std::vector<RefPtr<Action>> ActionGroup::cloneActions() const {
    std::vector<RefPtr<Action>> v;
    v.reserve(actions_.size());
    for (std::size_t i = 0; i < actions_.size(); ++i) v.push_back(actions_[i]->clone());
    return v;
}

bool ActionGroup::isEndless() const {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->isEndless()) return true;
    return false;
}

// Starts only the first child. The others start when their turn comes, so that they read the
// node's properties as they are then.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
    else done_ = true;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped on finishing and later ones
    // have not been started.
    if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
    ActionInterval::stop();
}

// One step may pass through several children. For a 0.1 delay, a call-back and a 0.5 move, a step
// of 0.25 finishes the delay, runs the call-back and gives the move the remaining 0.15.
float Sequence::step(float dt) {
    if (done_) return dt;
    // A call-back in a child may release the last outside reference to this sequence, whose
    // members are still read below.
    RefPtr<Action> keep(this);
    elapsed_ += dt;
    while (current_ < actions_.size()) {
        Action* child = actions_[current_];
        float left = child->step(dt);
        if (!target_) return 0;  // stopped by a call-back
        if (!child->isDone()) return 0;
        child->stop();
        dt = left;
        // The loop goes on even when dt is now 0, so an instant that follows an interval fires in
        // the same step that ended the interval.
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    elapsed_ = duration_;
    return dt;
}

bool Sequence::isDone() const { return done_; }

float Sequence::timeToNextEvent() const {
    if (done_ || current_ >= actions_.size()) return done_ ? kNoEvent : 0.0f;
    return actions_[current_]->timeToNextEvent();
}

// The current action's own next call-back, else the first one of the actions after it.
double Sequence::timeToNextCallback() const {
    if (done_ || current_ >= actions_.size()) return kNoCallback;
    const Action* c = actions_[current_];
    double t = c->timeToNextCallback();
    if (t < kNoCallback) return t;
    // Adds up the time until each later child would begin. If the current child has 0.3 left, the
    // next lasts 1 without a call-back and the third reports offset 0, the result is 1.3.
    double acc = c->timeToEnd();
    for (std::size_t j = current_ + 1; j < actions_.size(); ++j) {
        double f = actions_[j]->firstCallbackOffset();
        if (f < kNoCallback) return acc + f < kNoCallback / 2 ? acc + f : kNoCallback;  // not behind an endless one
        acc += double(durationOf(actions_[j]));
    }
    return kNoCallback;
}

// Measured from the beginning of a fresh run and independent of current progress, so a parent can
// ask it of a child that has not started or is about to repeat.
double Sequence::firstCallbackOffset() const {
    double acc = 0;
    for (std::size_t j = 0; j < actions_.size(); ++j) {
        double f = actions_[j]->firstCallbackOffset();
        if (f < kNoCallback) return acc + f;
        acc += double(durationOf(actions_[j]));
    }
    return kNoCallback;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i]->startWithTarget(target);
    if (actions_.empty()) done_ = true;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->getTarget()) actions_[i]->stop();
    ActionInterval::stop();
}

// Gives every running child the same dt and is done once none is left running. A finished child is
// stopped at once, and its null target keeps it from being stepped again.
float Spawn::step(float dt) {
    if (done_) return dt;
    RefPtr<Action> keep(this);
    elapsed_ += dt;
    bool allDone = true;
    float leftover = dt;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        Action* c = actions_[i];
        if (!c->getTarget()) continue;  // finished earlier
        float left = c->step(dt);
        // Leaves before the remaining children are stepped, since stopping the spawn has stopped
        // them as well.
        if (!target_) return 0;
        if (c->isDone()) {
            c->stop();
            // The child that finishes last decides the leftover: lengths 0.2 and 0.4 with dt 0.5
            // leave 0.3 and 0.1, so 0.1 is returned.
            leftover = std::min(leftover, left);
        } else {
            allDone = false;
        }
    }
    if (!allDone) return 0;
    done_ = true;
    elapsed_ = duration_;
    return leftover;
}

bool Spawn::isDone() const { return done_; }

float Spawn::timeToNextEvent() const {
    if (done_) return kNoEvent;
    float t = kNoEvent;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->getTarget()) t = std::min(t, actions_[i]->timeToNextEvent());
    return t;
}

double Spawn::timeToNextCallback() const {
    if (done_) return kNoCallback;
    double t = kNoCallback;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->getTarget()) t = std::min(t, actions_[i]->timeToNextCallback());
    return t;
}

double Spawn::firstCallbackOffset() const {
    double t = kNoCallback;
    for (std::size_t i = 0; i < actions_.size(); ++i) t = std::min(t, actions_[i]->firstCallbackOffset());
    return t;
}


// --- Repeat and RepeatForever --------------------------------------------------------------------

RefPtr<Repeat> Repeat::create(RefPtr<Action> action, unsigned times) {
    RefPtr<Repeat> a(new Repeat());
    a->inner_ = std::move(action);
    // Without an inner action the count becomes 0; startWithTarget then marks the repeat done at
    // once, and step never touches the null pointer.
    a->times_ = a->inner_ ? times : 0;
    a->initWithDuration(durationOf(a->inner_.get()) * float(a->times_));
    return a;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    runs_ = 0;
    if (times_ == 0) done_ = true;
    else inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// Carries leftover time from run to run: an inner action of 0.2 repeated 3 times and stepped by
// 0.5 completes two runs and puts 0.1 into the third.
float Repeat::step(float dt) {
    if (done_) return dt;
    RefPtr<Action> keep(this);
    elapsed_ += dt;
    while (runs_ < times_) {
        float left = inner_->step(dt);
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        inner_->stop();
        dt = left;
        // Restarted only if another run is due, so the inner action stays stopped after the last
        // one.
        if (++runs_ < times_) inner_->startWithTarget(target_);
    }
    done_ = true;
    elapsed_ = duration_;
    return dt;
}

bool Repeat::isDone() const { return done_; }

float Repeat::timeToNextEvent() const {
    if (done_) return kNoEvent;
    // Needs an earlier startWithTarget: it is done_ that shields this line from a null inner_.
    return inner_->timeToNextEvent();
}

double Repeat::timeToNextCallback() const {
    if (done_ || !inner_) return kNoCallback;
    double t = inner_->timeToNextCallback();
    if (t < kNoCallback) return t;
    // runs_ counts completed runs, so with times_ 3 and runs_ 2 the current run is the last and no
    // later one can bring a call-back.
    if (runs_ + 1 >= times_) return kNoCallback;
    double f = inner_->firstCallbackOffset();
    return f < kNoCallback ? inner_->timeToEnd() + f : kNoCallback;
}

double Repeat::firstCallbackOffset() const {
    return inner_ && times_ > 0 ? inner_->firstCallbackOffset() : kNoCallback;
}

RefPtr<Action> Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) {
    RefPtr<RepeatForever> a(new RepeatForever());
    a->inner_ = std::move(action);
    // The huge duration also enters the sums and maxima of enclosing composites, which puts their
    // end out of reach.
    a->initWithDuration(kNoEvent);
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// Never sets done_, so only stop ends it. An inner action of 0.01 stepped by 0.025 completes two
// runs and puts 0.005 into a third.
float RepeatForever::step(float dt) {
    if (!inner_ || !target_) return 0;
    RefPtr<Action> keep(this);
    // An inner action that takes no time runs once per step, never in an endless loop.
    bool timeless = durationOf(inner_.get()) <= 0;
    // The limit bounds the work of one step: after 100000 passes any time still left is dropped.
    for (int guard = 0; guard < 100000; ++guard) {
        float left = inner_->step(dt);
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (timeless) return 0;
        dt = left;
        if (dt <= 0) {
            // Give the fresh run its start (a leading call-back belongs to this moment).
            if (inner_->timeToNextEvent() > 0) return 0;
        }
    }
    return 0;
}

float RepeatForever::timeToNextEvent() const {
    if (!inner_) return kNoEvent;
    // A timeless inner action would otherwise report an event due now after every step, and the
    // time to the next event would never rise above 0.
    if (durationOf(inner_.get()) <= 0) return kNoEvent;
    return inner_->timeToNextEvent();
}

// An inner action that takes no time runs once per step: its call-backs come with every step, as
// they do when every event is a moment.
double RepeatForever::timeToNextCallback() const {
    if (!inner_ || durationOf(inner_.get()) <= 0) return kNoCallback;
    double t = inner_->timeToNextCallback();
    if (t < kNoCallback) return t;
    // Unlike in Repeat no run count is checked, because another run always follows the current
    // one.
    double f = inner_->firstCallbackOffset();
    return f < kNoCallback ? inner_->timeToEnd() + f : kNoCallback;
}

double RepeatForever::firstCallbackOffset() const { return inner_ ? inner_->firstCallbackOffset() : kNoCallback; }

RefPtr<Action> RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

// --- Animate -------------------------------------------------------------------------------------

RefPtr<Animate> Animate::create(Animation* animation) {
    RefPtr<Animate> a(new Animate());
    a->animation_ = animation;
    a->initWithDuration(animation ? animation->getDuration() : 0.0f);
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update always sets a picture.
    shownFrame_ = -1;
    // The cast gives null for a node that is not a Sprite; update then shows nothing, but the
    // action still takes its full time.
    sprite_ = dynamic_cast<Sprite*>(target);
}

void Animate::update(float t) {
    Sprite* sprite = target_ ? sprite_ : nullptr;
    if (!sprite || !animation_) return;
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    // Counts frames over all loops. A loop count of 0 is treated as 1 here, although getDuration
    // is then 0, so the action ends on its first step showing the last frame.
    std::size_t total = frames.size() * std::max(1u, animation_->getLoops());
    float delay = animation_->getDelayPerUnit();
    std::size_t index;
    if (t >= 1.0f || delay <= 0) {
        index = total - 1;
    } else {
        // Uses elapsed_, not t, and adds the tolerance so that a step landing a rounding error
        // before a frame change still shows the new frame. With 3 frames, 2 loops and delay 0.1,
        // an elapsed time of 0.45 gives index 4, which is frame 1 of the second loop.
        index = static_cast<std::size_t>(std::floor((elapsed_ + kEndTolerance) / double(delay)));
        if (index >= total) index = total - 1;
    }
    // The sprite is touched only when the index moves, not on every step.
    if (int(index) != shownFrame_) {
        shownFrame_ = int(index);
        sprite->setSpriteFrame(frames[index % frames.size()]);
    }
}

float Animate::timeToNextEvent() const {
    if (done_) return kNoEvent;
    float delay = animation_ ? animation_->getDelayPerUnit() : 0.0f;
    double toEnd = std::max(0.0, double(duration_) - elapsed_);
    if (delay <= 0) return float(toEnd);
    // A frame that has not been shown yet is due now.
    double shownUpTo = std::floor((elapsed_ + kEndTolerance) / double(delay));
    if (shownFrame_ < int(shownUpTo)) return 0.0f;
    // The next event is the coming frame change or the end, whichever is nearer: at 0.25 elapsed
    // with delay 0.1 and frame 2 shown, the change is 0.05 away.
    double nextChange = (shownUpTo + 1) * double(delay) - elapsed_;
    return float(std::max(0.0, std::min(toEnd, nextChange)));
}

// The clone plays the same Animation object; only the playing progress is separate.
RefPtr<Action> Animate::clone() const { return create(animation_.get()); }

}  // namespace engine
