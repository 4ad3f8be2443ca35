// The scheduler: advances the running actions and one-shot timers of every node.
//
// Order of events. advance(dt) does not move everything by dt at once: it repeatedly finds the earliest
// pending event (an action's timeToNextEvent, a timer's remaining time), moves every action and timer to
// that moment, and fires what is due there, until dt is used up. So call-backs fire in the order of their
// virtual times whatever the frame length — a 1/60 s frame, a finer tick or one large jump all make the
// same game decisions — and equal times fire in the order the actions or timers were started. An action
// or timer started by a call-back starts at that call-back's moment.
//
// Stopping. stopAllActions(node) and stopAction drop actions at once; a dropped action never fires, even
// within the current advance. Node removal and destruction call removeAllForTarget.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Actions.h"

namespace engine {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void scheduleOnce(Node* target, std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);

    // Drops everything registered for the node (actions and timers).
    void removeAllForTarget(Node* target);

    // Advances virtual time by dt (see the order of events above).
    void advance(float dt);
    // Seconds until the next pending event, or a negative value when nothing is pending.
    float timeToNextEvent() const;
    // Number of running actions and timers.
    std::size_t pendingCount() const;
    // Number of pending actions excluding endless repeats (a blinking light is not work in progress).
    std::size_t pendingFiniteCount() const;
    double getTime() const { return time_; }

    // Call-backs only. While on, the moments at which advance() stops are those at which a call-back or
    // timer fires; the other events (an action ending, a child of a sequence taking over, a frame of an
    // animation) happen within the step that reaches them, which lands on the same values. A fast clock
    // that jumps from one moment to the next then makes the same decisions in fewer steps. Frame-by-frame
    // play never needs it. Switching recomputes every entry's next moment.
    void setCallbacksOnly(bool on);
    bool isCallbacksOnly() const { return callbacksOnly_; }
    // Seconds until every running action that ends by itself has ended; negative when none runs.
    float timeToFiniteEnd() const;

    // Drops every action and timer (the director's teardown).
    void clear();

private:
    // A one-shot timer's own data (timers are rare; actions keep the entries small).
    struct Timer {
        std::function<void(float)> fn;
        std::string key;
        float delay = 0;
    };
    // One running action or one pending timer, plain data so that the list moves cheaply. The entry
    // holds a reference to its action (released when the entry is compacted away or cleared) and owns
    // its timer. `due` caches the absolute virtual time of its next event.
    struct Entry {
        Action* action = nullptr;  // null for a timer
        Timer* timer = nullptr;    // null for an action
        Node* target = nullptr;
        // The common shapes the scheduler steps itself (see stepLeaf): the action that a step moves
        // (the running action itself, the current child of a sequence, or that of the sequence a repeat
        // forever runs), of a kind the scheduler knows, else null; and the sequence holding it.
        ActionInterval* leaf = nullptr;
        Sequence* sequence = nullptr;
        double due = 0;
        bool removed = false;
        bool endless = false;
        uint8_t shape = 0;     // Shape
        uint8_t leafKind = 0;  // LeafKind
    };
    enum Shape : uint8_t { kOtherShape, kLeafAlone, kInSequence, kInRepeatedSequence };
    enum LeafKind : uint8_t { kNoLeaf, kDelay, kFade, kMoveTo, kMoveBy, kScale, kOrbit };
    void push(const Entry& e);
    void drop(Entry& e);           // marks removed, stops the action, releases the node's count
    void stepEntry(std::size_t index, float dt);
    // The step of an entry of a known shape whose leaf the step does not end; false (nothing done)
    // when it is not such a step, and the full step is to be taken.
    bool stepLeaf(Entry& e, float dt);
    // The due time after stepLeaf.
    double leafDue(const Entry& e) const;
    static LeafKind leafKindOf(const Action* a);
    static void findShape(Entry& e);  // the shape, at the start
    static void findLeaf(Entry& e);   // the leaf, after any full step
    void compact();
    double dueOf(const Entry& e) const;  // the absolute time of the action's next moment
    void noteSharedTarget(Node* target);  // the node's actions now share it: every event is a moment
    double scanNextDue() const;
    static void release(Entry& e);  // the timer deleted, then the action released

    std::vector<Entry> entries_;
    std::vector<std::size_t> due_;   // scratch: indices due at the current moment
    std::vector<Entry> graveyard_;   // scratch: removed entries released after compaction
    std::size_t removedCount_ = 0;       // entries marked removed, not yet compacted
    std::size_t live_ = 0, liveEndless_ = 0;
    double time_ = 0;
    int depth_ = 0;
    bool callbacksOnly_ = false;
    // The earliest due time of the entries, kept between rounds while it is known to be exact: it is
    // computed as the round steps the entries, lowered by every entry added, and forgotten when an entry
    // is dropped (epoch_ counts drops and rounds, so a round knows whether anything interfered).
    mutable double nextDue_ = 0;
    mutable bool nextDueKnown_ = false;
    double pushedDue_ = 1e300;
    unsigned long epoch_ = 0;
};

}  // namespace engine
