// The scheduler's event-ordered advance.
//
// Every entry (a running action or a pending timer) caches `due`, the absolute virtual time of its next
// event. advance(dt) repeats: find the earliest due moment within the step; move every entry that has no
// event there to that moment (no call-back can fire in them); then step the entries due there in start
// order, which fires their call-backs. Entries started by those call-backs are appended and take part
// from the next moment on (their leading call-backs fire at the same virtual time, in a following round).
// Removal during an advance only marks entries; they are erased when the outermost advance ends.
#include "engine/Scheduler.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// Events closer than this (seconds) count as the same moment; matches the actions' end tolerance.
constexpr double kSameMoment = 1e-6;
constexpr double kNone = 1e300;
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { clear(); }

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
    old.clear();
}

void Scheduler::push(Entry&& e) {
    e.serial = ++serial_;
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
    entries_.push_back(std::move(e));
}

void Scheduler::drop(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    ++removedCount_;
    --live_;
    if (e.endless) --liveEndless_;
    if (Node* t = e.target) {
        if (t->scheduledCount_ > 0 && --t->scheduledCount_ == 0) t->scheduler_ = nullptr;
    }
    e.fn = nullptr;
    if (e.action && e.action->getTarget()) e.action->stop();
}

void Scheduler::compact() {
    if (removedCount_ == 0 || depth_ > 0) return;
    // Moved out before destruction: a released action may hold the last reference to a node.
    std::vector<Entry> dead;
    auto mid = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    dead.reserve(std::size_t(entries_.end() - mid));
    for (auto it = mid; it != entries_.end(); ++it) dead.push_back(std::move(*it));
    entries_.erase(mid, entries_.end());
    removedCount_ = 0;
    dead.clear();
}

// --- actions -------------------------------------------------------------------------------------

void Scheduler::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    RefPtr<Action> keep(action);
    // An action already running here is restarted on the new target.
    for (auto& e : entries_)
        if (!e.removed && e.action.get() == action) drop(e);
    action->startWithTarget(target);
    Entry e;
    e.action = keep;
    e.target = target;
    e.endless = action->isEndless();
    e.due = time_ + double(action->timeToNextEvent());
    push(std::move(e));
    compact();
}

void Scheduler::removeAction(Action* action) {
    for (auto& e : entries_)
        if (!e.removed && e.action.get() == action) drop(e);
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
    e.fn = std::move(fn);
    e.target = target;
    e.key = key;
    e.delay = delay;
    e.due = time_ + double(std::max(0.0f, delay));
    push(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (!target || target->scheduler_ != this) return;
    for (auto& e : entries_)
        if (!e.removed && !e.action && e.target == target && e.key == key) drop(e);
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

// --- time ----------------------------------------------------------------------------------------

void Scheduler::stepEntry(std::size_t index, float dt) {
    Entry& e = entries_[index];
    if (e.removed) return;
    if (!e.action) {
        if (e.due > time_ + kSameMoment) return;
        std::function<void(float)> fn = std::move(e.fn);
        float delay = e.delay;
        drop(e);
        if (fn) fn(delay);
        return;
    }
    RefPtr<Action> a = e.action;
    a->step(dt);
    Entry& again = entries_[index];  // the call-backs may have grown the list
    if (again.removed) return;
    if (a->isDone()) drop(again);
    else again.due = time_ + double(a->timeToNextEvent());
}

void Scheduler::advance(float dtIn) {
    double left = dtIn > 0 ? double(dtIn) : 0.0;
    ++depth_;
    // Each round handles one moment; the bound only guards against actions that never let time pass.
    for (long round = 0; round < 10'000'000; ++round) {
        double next = kNone;
        for (const Entry& e : entries_)
            if (!e.removed && e.due < next) next = e.due;
        next -= time_;
        bool event = next <= left + kSameMoment;
        double h = event ? std::max(0.0, next) : left;
        if (!event && h <= 0) break;
        time_ += h;
        float step = float(h);
        // Entries without an event at this moment just move to it; the due ones are kept in start order.
        std::vector<std::size_t> dueLocal;
        std::vector<std::size_t>& due = depth_ == 1 ? due_ : dueLocal;
        due.clear();
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.due <= time_ + kSameMoment) due.push_back(i);
            else if (e.action && step > 0) stepEntry(i, step);
        }
        for (std::size_t k = 0; k < due.size(); ++k) stepEntry(due[k], step);
        left = std::max(0.0, left - h);
        if (!event) break;
    }
    --depth_;
    compact();
}

float Scheduler::timeToNextEvent() const {
    double next = kNone;
    for (const Entry& e : entries_)
        if (!e.removed && e.due < next) next = e.due;
    if (next == kNone) return -1.0f;
    return float(std::max(0.0, next - time_));
}

std::size_t Scheduler::pendingCount() const { return live_; }

std::size_t Scheduler::pendingFiniteCount() const { return live_ - liveEndless_; }

}  // namespace engine
