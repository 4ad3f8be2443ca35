// Thinking that runs beside the game: on a worker thread where the platform has threads, else in
// slices on the main thread, one per frame. Either way the result is the same (a job's work is a fixed
// sequence of units, whatever the slices), so decisions never depend on the machine's speed; only
// the wall-clock moment it is done changes. A caller that needs the result calls finish(): it waits for
// the worker, or does the rest of the work at once — a frame may be late then, never a game step.
#pragma once

#include <memory>
#include <thread>

// One piece of thinking. step(units) does at most `units` units of work (units <= 0: all that is
// left) and returns true once the job is done. Only one thread calls step at a time.
class ThinkingJob {
public:
    virtual ~ThinkingJob() = default;
    virtual bool step(int units) = 0;
};

class Thinker {
public:
    enum class Mode { Thread, Slices };
    // Thread where the build has threads (the desktop), Slices where it has none (a browser build
    // without threads).
    static Mode platformMode();

    explicit Thinker(Mode mode = platformMode()) : mode_(mode) {}
    ~Thinker() { finish(); }
    Thinker(const Thinker&) = delete;
    Thinker& operator=(const Thinker&) = delete;

    Mode mode() const { return mode_; }
    // Starts a job; a job still running is finished first.
    void start(std::shared_ptr<ThinkingJob> job);
    // In Slices mode: `units` more units of the running job (nothing in Thread mode or when idle).
    void slice(int units);
    // Until the running job is done: waits for the worker, or runs the rest of it here. The job's
    // results may be read afterwards. Nothing when idle.
    void finish();
    // A job has been started and not finished (it may be done already on the worker).
    bool running() const { return job_ != nullptr; }

private:
    Mode mode_;
    std::shared_ptr<ThinkingJob> job_;
    std::thread worker_;
    bool done_ = false;  // Slices: the job said it is done
};
