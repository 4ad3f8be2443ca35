#include "util/Thinker.h"

Thinker::Mode Thinker::platformMode() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return Mode::Slices;
#else
    return Mode::Thread;
#endif
}

void Thinker::start(std::shared_ptr<ThinkingJob> job) {
    finish();
    if (!job) return;
    job_ = std::move(job);
    done_ = false;
    if (mode_ == Mode::Thread) {
        worker_ = std::thread([job = job_] {
            while (!job->step(0)) {
            }
        });
    }
}

void Thinker::slice(int units) {
    if (mode_ != Mode::Slices || !job_ || done_) return;
    done_ = job_->step(units > 0 ? units : 1);
}

void Thinker::finish() {
    if (!job_) return;
    if (mode_ == Mode::Thread) {
        if (worker_.joinable()) worker_.join();
    } else {
        while (!done_) done_ = job_->step(0);
    }
    job_.reset();
}
