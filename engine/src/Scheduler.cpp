// The scheduler's event-ordered advance.
//
// Every entry (a running action or a pending timer) caches `due`, the absolute virtual time of its next
// event. advance(dt) repeats: find the earliest due moment within the step; move every entry that has no
// event there to that moment (no call-back can fire in them); then step the entries due there in start
// order, which fires their call-backs. Entries started by those call-backs are appended and take part
// from the next moment on (their leading call-backs fire at the same virtual time, in a following round).
// Removal during an advance only marks entries; they are erased when the outermost advance ends.
//
// Two shortcuts leave every number as it would be without them: the earliest due time found while a
// round steps the entries is kept for the next round (and for timeToNextEvent) unless an entry was
// dropped meanwhile; and the commonest actions — a delay, fade, move, scale or turn, alone, as the
// current part of a sequence, or of a sequence repeated forever — are stepped here with their own
// arithmetic (the same operations in the same order) rather than through the virtual calls, as long as
// the step does not end that part.
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace engine {

namespace {
// Events closer than this (seconds) count as the same moment; matches the actions' end tolerance.
constexpr double kSameMoment = 1e-6;
constexpr double kNone = 1e300;

// A step that stays clear of the actions' end tolerance below a moment h away (0 when h is that small).
float justShortOf(double h) {
    double target = h - 3 * kSameMoment;
    if (target <= 0) return 0;
    float p = float(target);
    while (p > 0 && double(p) > h - 2 * kSameMoment) p = std::nextafter(p, 0.0f);
    return p;
}
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { clear(); }

void Scheduler::release(Entry& e) {
    delete e.timer;
    e.timer = nullptr;
    if (Action* a = e.action) {
        e.action = nullptr;
        a->release();
    }
}

void Scheduler::clear() {
    // Entries are moved out first: releasing an action may destroy nodes, which call back into here.
    std::vector<Entry> old;
    old.swap(entries_);
    for (auto& e : old) {
        if (e.removed) continue;
        e.removed = true;
        if (e.target) {
            e.target->scheduledCount_ = 0;
            e.target->scheduler_ = nullptr;
        }
        if (e.action && e.action->getTarget()) e.action->stop();
    }
    removedCount_ = 0;
    live_ = liveEndless_ = 0;
    ++epoch_;
    nextDueKnown_ = false;
    for (auto& e : old) release(e);
}

void Scheduler::push(const Entry& e) {
    Node* t = e.target;
    if (t->scheduler_ != this) {
        // A node belongs to one scheduler at a time; a move to another drops what it had there.
        if (t->scheduler_) t->scheduler_->removeAllForTarget(t);
        t->scheduler_ = this;
        t->scheduledCount_ = 0;
    }
    ++t->scheduledCount_;
    ++live_;
    if (e.endless) ++liveEndless_;
    entries_.push_back(e);
    pushedDue_ = std::min(pushedDue_, e.due);
    if (nextDueKnown_) nextDue_ = std::min(nextDue_, e.due);
    // A node's second entry: the first may still wait for its next call-back only. (Beyond two, every
    // entry of the node already keeps every event: each was given its moment while the node was shared.)
    if (callbacksOnly_ && t->scheduledCount_ == 2) noteSharedTarget(t);
}

void Scheduler::drop(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    ++epoch_;
    nextDueKnown_ = false;
    ++removedCount_;
    --live_;
    if (e.endless) --liveEndless_;
    if (Node* t = e.target) {
        if (t->scheduledCount_ > 0 && --t->scheduledCount_ == 0) t->scheduler_ = nullptr;
    }
    if (e.action && e.action->getTarget()) e.action->stop();
}

void Scheduler::compact() {
    if (removedCount_ == 0 || depth_ > 0) return;
    // Removed entries are moved aside and released only once the list is consistent again: releasing an
    // action may destroy a node, which calls back into the scheduler.
    std::vector<Entry> dead;
    dead.swap(graveyard_);
    const std::size_t n = entries_.size();
    std::size_t i = 0;
    while (i < n && !entries_[i].removed) ++i;
    std::size_t out = i;
    for (; i < n; ++i) {
        if (entries_[i].removed) dead.push_back(entries_[i]);
        else entries_[out++] = entries_[i];
    }
    entries_.resize(out);
    removedCount_ = 0;
    for (auto& e : dead) release(e);
    dead.clear();
    if (graveyard_.empty()) dead.swap(graveyard_);  // keep the capacity for next time
}

// --- actions -------------------------------------------------------------------------------------

void Scheduler::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    RefPtr<Action> keep(action);
    // An action already running here is restarted on the new target (a fresh action has no target).
    if (action->getTarget())
        for (auto& e : entries_)
            if (!e.removed && e.action == action) drop(e);
    action->startWithTarget(target);
    Entry e;
    e.action = action;
    e.target = target;
    e.endless = action->isEndless();
    e.due = dueOf(e);  // (push lowers it when the node has other entries)
    findShape(e);
    action->retain();  // the entry's reference
    push(e);
    compact();
}

void Scheduler::removeAction(Action* action) {
    for (auto& e : entries_)
        if (!e.removed && e.action == action) drop(e);
    compact();
}

void Scheduler::removeAllActionsFromTarget(Node* target) {
    if (!target || target->scheduler_ != this) return;
    for (auto& e : entries_)
        if (!e.removed && e.target == target && e.action) drop(e);
    compact();
}

std::size_t Scheduler::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e.removed && e.target == target && e.action) ++n;
    return n;
}

// --- timers --------------------------------------------------------------------------------------

void Scheduler::scheduleOnce(Node* target, std::function<void(float)> fn, float delay, const std::string& key) {
    if (!target || !fn) return;
    unschedule(target, key);
    Entry e;
    e.timer = new Timer();
    e.timer->fn = std::move(fn);
    e.timer->key = key;
    e.timer->delay = delay;
    e.target = target;
    e.due = time_ + double(std::max(0.0f, delay));
    push(e);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (!target || target->scheduler_ != this) return;
    for (auto& e : entries_)
        if (!e.removed && e.timer && e.target == target && e.timer->key == key) drop(e);
    compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (!target || target->scheduler_ != this) return;
    for (auto& e : entries_)
        if (!e.removed && !e.action && e.target == target) drop(e);
    compact();
}

void Scheduler::removeAllForTarget(Node* target) {
    if (!target || target->scheduler_ != this) return;
    for (auto& e : entries_)
        if (!e.removed && e.target == target) drop(e);
    compact();
}

// --- the shortcut for the common actions ---------------------------------------------------------
//
// The classes are recognised by their exact type (a class derived from one of them, which may change
// what a step does, is stepped through its virtual functions). A type recognised through another copy
// of its type information simply takes the full step.

Scheduler::LeafKind Scheduler::leafKindOf(const Action* a) {
    const std::type_info& t = typeid(*a);
    if (&t == &typeid(DelayTime)) return kDelay;
    if (&t == &typeid(FadeIn) || &t == &typeid(FadeOut) || &t == &typeid(FadeTo)) return kFade;
    if (&t == &typeid(MoveTo)) return kMoveTo;
    if (&t == &typeid(ScaleTo) || &t == &typeid(ScaleBy)) return kScale;
    if (&t == &typeid(MoveBy)) return kMoveBy;
    if (&t == &typeid(OrbitCamera)) return kOrbit;
    return kNoLeaf;
}

void Scheduler::findShape(Entry& e) {
    Action* a = e.action;
    const std::type_info& t = typeid(*a);
    if (&t == &typeid(Sequence)) {
        e.shape = kInSequence;
        e.sequence = static_cast<Sequence*>(a);
    } else if (&t == &typeid(RepeatForever)) {
        Action* inner = static_cast<RepeatForever*>(a)->inner_.get();
        if (!inner || &typeid(*inner) != &typeid(Sequence)) return;
        e.shape = kInRepeatedSequence;
        e.sequence = static_cast<Sequence*>(inner);
    } else if (leafKindOf(a) != kNoLeaf) {
        e.shape = kLeafAlone;
    }
    findLeaf(e);
}

void Scheduler::findLeaf(Entry& e) {
    e.leaf = nullptr;
    e.leafKind = kNoLeaf;
    Action* candidate = nullptr;
    if (e.shape == kLeafAlone) {
        candidate = e.action;
    } else if (e.shape == kInSequence || e.shape == kInRepeatedSequence) {
        Sequence* s = e.sequence;
        if (s->done_ || s->current_ >= s->actions_.size()) return;
        candidate = s->actions_[s->current_];
    } else {
        return;
    }
    LeafKind kind = leafKindOf(candidate);
    if (kind == kNoLeaf) return;
    e.leaf = static_cast<ActionInterval*>(candidate);
    e.leafKind = kind;
}

// What the virtual step would do when the leaf does not end: Sequence::step counts the time and steps
// its current child; RepeatForever::step steps its sequence, which does not end either; the leaf's
// ActionInterval::step counts the time and calls its own update (DelayTime's does nothing).
bool Scheduler::stepLeaf(Entry& e, float dt) {
    ActionInterval* leaf = e.leaf;
    Sequence* s = e.sequence;
    if (s) {
        if (s->done_ || s->current_ >= s->actions_.size() || s->actions_[s->current_] != leaf) return false;
        if (e.shape == kInRepeatedSequence) {
            auto* forever = static_cast<RepeatForever*>(e.action);
            if (!forever->target_ || forever->inner_.get() != s) return false;
        }
    }
    if (leaf->done_) return false;
    double remaining = double(leaf->duration_) - leaf->elapsed_;
    if (double(dt) >= remaining - ActionInterval::kEndTolerance) return false;  // it would end
    if (s) s->elapsed_ += dt;
    leaf->elapsed_ += dt;
    if (e.leafKind == kDelay) return true;
    float t = leaf->duration_ > 0 ? float(leaf->elapsed_ / leaf->duration_) : 1.0f;
    switch (e.leafKind) {
    case kFade: static_cast<FadeTo*>(leaf)->FadeTo::update(t); break;
    case kMoveTo: static_cast<MoveTo*>(leaf)->MoveTo::update(t); break;
    case kMoveBy: static_cast<MoveBy*>(leaf)->MoveBy::update(t); break;
    case kScale: static_cast<ScaleTo*>(leaf)->ScaleTo::update(t); break;
    case kOrbit: static_cast<OrbitCamera*>(leaf)->OrbitCamera::update(t); break;
    default: break;
    }
    return true;
}

// timeToNextEvent of the entry's action after stepLeaf: the leaf's remaining time (a repeat forever of
// a sequence that takes no time has none).
double Scheduler::leafDue(const Entry& e) const {
    float next;
    if (e.shape == kInRepeatedSequence && e.sequence->getTotalDuration() <= 0) {
        next = 1e30f;
    } else {
        const ActionInterval* leaf = e.leaf;
        next = leaf->done_ ? 1e30f : float(std::max(0.0, double(leaf->duration_) - leaf->elapsed_));
    }
    return time_ + double(next);
}

// --- time ----------------------------------------------------------------------------------------

void Scheduler::stepEntry(std::size_t index, float dt) {
    Entry& e = entries_[index];
    if (e.removed) return;
    if (!e.action) {
        if (e.due > time_ + kSameMoment) return;
        std::function<void(float)> fn = std::move(e.timer->fn);
        float delay = e.timer->delay;
        drop(e);
        if (fn) fn(delay);
        return;
    }
    RefPtr<Action> a(e.action);  // kept while its call-backs run (a clear() from one releases the entry)
    a->step(dt);
    Entry& again = entries_[index];  // the call-backs may have grown the list
    if (again.removed) return;
    if (a->isDone()) {
        drop(again);
        return;
    }
    again.due = dueOf(again);
    if (again.shape) findLeaf(again);
}

double Scheduler::scanNextDue() const {
    double next = kNone;
    for (const Entry& e : entries_)
        if (!e.removed && e.due < next) next = e.due;
    return next;
}

void Scheduler::advance(float dtIn) {
    double left = dtIn > 0 ? double(dtIn) : 0.0;
    ++depth_;
    // Only the outermost advance keeps the earliest due time between rounds; one started from a
    // call-back scans, and leaves it unknown.
    const bool outermost = depth_ == 1;
    // Each round handles one moment; the bound only guards against actions that never let time pass.
    for (long round = 0; round < 10'000'000; ++round) {
        double next;
        if (outermost && nextDueKnown_) {
            next = nextDue_;
        } else {
            next = scanNextDue();
            if (outermost) {
                nextDue_ = next;
                nextDueKnown_ = true;
            }
        }
        next -= time_;
        bool event = next <= left + kSameMoment;
        double h = event ? std::max(0.0, next) : left;
        if (!event && h <= 0) break;
        time_ += h;
        float step = float(h);
        const unsigned long epoch = ++epoch_;
        nextDueKnown_ = false;
        pushedDue_ = kNone;
        double earliest = kNone;  // of the entries below, once stepped
        // Entries without an event at this moment just move to it; the due ones are kept in start order.
        std::vector<std::size_t> dueLocal;
        std::vector<std::size_t>& due = outermost ? due_ : dueLocal;
        due.clear();
        const std::size_t n = entries_.size();
        // Due actions are first brought to just short of their event, so that a call-back reading or
        // stopping them sees them at this moment whichever order they fire in.
        float preStep = justShortOf(h);
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.due <= time_ + kSameMoment) {
                due.push_back(i);
                if (e.action && preStep > 0 && (!e.leaf || !stepLeaf(e, preStep))) e.action->step(preStep);
            } else if (e.action && step > 0) {
                if (e.leaf && stepLeaf(e, step)) {
                    // An update may have stopped it (or grown the list). A step that ends nothing leaves
                    // the absolute time of the next call-back where it was.
                    Entry& stepped = entries_[i];
                    if (!stepped.removed && (!callbacksOnly_ || stepped.target->scheduledCount_ > 1))
                        stepped.due = leafDue(stepped);
                } else {
                    stepEntry(i, step);
                }
                const Entry& stepped = entries_[i];
                if (!stepped.removed) earliest = std::min(earliest, stepped.due);
            } else {
                earliest = std::min(earliest, e.due);
            }
        }
        for (std::size_t k = 0; k < due.size(); ++k) {
            const std::size_t i = due[k];
            stepEntry(i, entries_[i].action && preStep > 0 ? float(h - double(preStep)) : step);
            const Entry& stepped = entries_[i];
            if (!stepped.removed) earliest = std::min(earliest, stepped.due);
        }
        if (outermost && epoch_ == epoch) {
            nextDue_ = std::min(earliest, pushedDue_);
            nextDueKnown_ = true;
        }
        left = std::max(0.0, left - h);
        if (!event) break;
    }
    --depth_;
    compact();
}

float Scheduler::timeToNextEvent() const {
    double next;
    if (nextDueKnown_) {
        next = nextDue_;
    } else {
        next = scanNextDue();
        if (depth_ == 0) {
            nextDue_ = next;
            nextDueKnown_ = true;
        }
    }
    if (next == kNone) return -1.0f;
    return float(std::max(0.0, next - time_));
}

// With call-backs only, an action that shares its node with other entries keeps every event as a moment:
// where two actions set the same property, which of them sets it last at each moment must stay as it is.
double Scheduler::dueOf(const Entry& e) const {
    const Action* a = e.action;
    if (callbacksOnly_ && !(e.target && e.target->scheduledCount_ > 1)) {
        double t = a->timeToNextCallback();
        return t < Action::kNoCallback ? time_ + t : kNone;
    }
    return time_ + double(a->timeToNextEvent());
}

void Scheduler::noteSharedTarget(Node* target) {
    for (Entry& o : entries_) {
        if (o.removed || !o.action || o.target != target) continue;
        double d = time_ + double(o.action->timeToNextEvent());
        if (d >= o.due) continue;
        o.due = d;
        pushedDue_ = std::min(pushedDue_, d);
        if (nextDueKnown_) nextDue_ = std::min(nextDue_, d);
    }
}

void Scheduler::setCallbacksOnly(bool on) {
    if (on == callbacksOnly_) return;
    callbacksOnly_ = on;
    for (Entry& e : entries_)
        if (!e.removed && e.action) e.due = dueOf(e);
    nextDueKnown_ = false;
    ++epoch_;
}

float Scheduler::timeToFiniteEnd() const {
    double end = -1;
    for (const Entry& e : entries_)
        if (!e.removed && e.action && !e.endless) end = std::max(end, e.action->timeToEnd());
    return float(end);
}

std::size_t Scheduler::pendingCount() const { return live_; }

std::size_t Scheduler::pendingFiniteCount() const { return live_ - liveEndless_; }

}  // namespace engine
