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

#include <functional>
#include <memory>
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

    // Drops every action and timer (the director's teardown).
    void clear();

private:
    // A one-shot timer's own data (timers are rare; actions keep the entries small).
    struct Timer {
        std::function<void(float)> fn;
        std::string key;
        float delay = 0;
    };
    // One running action or one pending timer. `due` caches the absolute virtual time of its next event.
    struct Entry {
        RefPtr<Action> action;         // null for a timer
        std::unique_ptr<Timer> timer;  // null for an action
        Node* target = nullptr;
        double due = 0;
        unsigned long serial = 0;
        bool removed = false;
        bool endless = false;
    };
    void push(Entry&& e);
    void drop(Entry& e);           // marks removed, stops the action, releases the node's count
    void stepEntry(std::size_t index, float dt);
    void compact();

    std::vector<Entry> entries_;
    std::vector<std::size_t> due_;   // scratch: indices due at the current moment
    std::vector<Entry> graveyard_;   // scratch: removed entries released after compaction
    std::size_t removedCount_ = 0;       // entries marked removed, not yet compacted
    std::size_t live_ = 0, liveEndless_ = 0;
    unsigned long serial_ = 0;
    double time_ = 0;
    int depth_ = 0;
};

}  // namespace engine
