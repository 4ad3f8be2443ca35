// The headless backend: virtual clock, sound log, touches at screen positions.
#include "headless/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#ifndef ENGINE_DEFAULT_RESOURCES_DIR
// Runs an Application without a window, on a clock that moves only when the caller advances it.
// Every way of advancing ends in tick, which runs one main-loop pass and then moves the clock;
// advance uses regular frames, while stepToNextEvent and runUntilIdle jump to where the scheduler
// has work. Sounds go to a log stamped with that clock, and touches go straight to the event
// dispatcher. Launch comes before touches, since a touch begins on the running scene.
#define ENGINE_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace engine::headless {

// --- SoundLog ------------------------------------------------------------------------------------

unsigned SoundLog::play(const std::string& fileName, const std::string&, bool loop, float pitch, float pan,
                        float gain) {
    // The callback wins over the plain clock pointer; with neither set, the time is 0.
    double t = timeSource ? timeSource() : (clock ? *clock : 0.0);
    entries_.push_back({fileName, t, pitch, pan, gain, loop});
    // The returned number is the count after adding, so the first sound gets 1 and not 0.
    return unsigned(entries_.size());
}

std::vector<std::string> SoundLog::files() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(e.file);
    return out;
}

namespace {
// The folder is cut off first so that a dot in its name is not taken for the extension:
// "a.b/go.wav" gives "go". Only the last extension goes, so "x.y.wav" gives "x.y".
std::string soundName(const std::string& file) {
    std::size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}
}  // namespace

std::vector<std::string> SoundLog::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(soundName(e.file));
    return out;
}

// Matches either the bare name or the file string exactly as logged; an entry that fits both
// counts once.
std::size_t SoundLog::count(const std::string& name) const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (soundName(e.file) == name || e.file == name) ++n;
    return n;
}

// --- Harness -------------------------------------------------------------------------------------

Harness::Harness(Application& app, Size frameSize, std::string resourcesDir, std::string settingsFolder)
    : app_(app), frame_(frameSize), resourcesDir_(std::move(resourcesDir)), settingsFolder_(std::move(settingsFolder)) {
    if (resourcesDir_.empty()) resourcesDir_ = defaultResourcesDir();
    if (settingsFolder_.empty()) {
        settingsFolder_ = makeTempFolder("harness-settings-");
        ownsSettingsFolder_ = !settingsFolder_.empty();
    }
    app_.setSettingsFolder(settingsFolder_);
    sounds_.clock = &now_;
    sounds_.timeSource = [this] {
        if (!inFrame_) return now_;
        return frameStart_ + (app_.getDirector()->getScheduler()->getTime() - schedulerAtFrameStart_);
    };
    Director* d = app_.getDirector();
    d->getTextureCache()->setResourcesDir(resourcesDir_);
    d->getSoundPlayer()->setResourcesDir(resourcesDir_);
    d->getSoundPlayer()->setSink(&sounds_);
}

Harness::~Harness() {
    SoundPlayer* player = app_.getDirector()->getSoundPlayer();
    // The player would otherwise keep a pointer to the log that dies with this object. A sink set
    // by someone else since then is left alone.
    if (player->getSink() == &sounds_) player->setSink(nullptr);
    if (ownsSettingsFolder_) removeFolder(settingsFolder_);
}

bool Harness::launch() {
    app_.makeCurrent();
    Director* d = app_.getDirector();
    if (!d->getOpenGLView()) d->setOpenGLView(GLView::create("headless", frame_));
    app_.initGLContextAttrs();
    return app_.applicationDidFinishLaunching();
}

float Harness::frameInterval() const {
    float i = app_.getDirector()->getAnimationInterval();
    // The fallback also keeps advance from dividing by zero.
    return i > 0 ? i : 1.0f / 60;
}

void Harness::advance(double seconds) {
    if (seconds <= 0) return;
    double interval = frameInterval();
    // Time is rounded to whole frames, with at least one: at 1/60 s, 0.5 s runs 30 frames, and
    // 0.001 s still runs one full frame, moving the clock further than asked.
    long frames = std::lround(seconds / interval);
    if (frames < 1) frames = 1;
    for (long i = 0; i < frames; ++i) tick(interval);
}

void Harness::tick(double seconds) {
    if (seconds < 0) seconds = 0;
    Director* d = app_.getDirector();
    frameStart_ = now_;
    schedulerAtFrameStart_ = d->getScheduler()->getTime();
    inFrame_ = true;
    d->mainLoop(float(seconds));
    inFrame_ = false;
    // The clock moves only after the main loop returns, because sound times inside the frame are
    // measured from its start.
    now_ = frameStart_ + seconds;
}

bool Harness::stepToNextEvent() {
    Director* d = app_.getDirector();
    if (!d->isAnimationRunning()) return false;
    float t = d->getScheduler()->timeToNextEvent();
    // A negative time means that no event is pending; zero is valid and runs a frame without
    // moving the clock.
    if (t < 0) return false;
    tick(t);
    return true;
}

double Harness::runUntilIdle(double maxSeconds) {
    Director* d = app_.getDirector();
    double start = now_;
    Scheduler* s = d->getScheduler();
    // Only the moments of call-backs are stopped at. When no call-back is pending, one step to the end
    // of the finite work left (nodes still moving: nothing can fire on the way), or, should that take
    // no time, a step to the next event of any kind.
    const bool wasCallbacksOnly = s->isCallbacksOnly();
    s->setCallbacksOnly(true);
    while (d->isAnimationRunning() && s->pendingFiniteCount() > 0) {
        double left = maxSeconds - (now_ - start);
        if (left <= 0) break;
        float t = s->timeToNextEvent();
        bool anyEvent = false;
        if (t < 0) {
            t = s->timeToFiniteEnd();
            if (t <= 0) {
                // Lets one step stop at any kind of event; callbacks-only mode is put back after
                // that tick.
                s->setCallbacksOnly(false);
                t = s->timeToNextEvent();
                anyEvent = true;
            }
        }
        if (t < 0) break;
        // The last step is cut to the time left: with 0.2 s left and the next event 0.5 s away, it
        // ticks 0.2 s and stops.
        if (double(t) > left) {
            tick(left);
            break;
        }
        tick(t);
        if (anyEvent) s->setCallbacksOnly(true);
    }
    // Restores the caller's mode on every way out of the loop, including a break taken while any
    // event was allowed.
    s->setCallbacksOnly(wasCallbacksOnly);
    // A scene change asked for by the last call-back happens at the end of its frame, which has run.
    return now_ - start;
}

// --- touches and the app's life ------------------------------------------------------------------

void Harness::touchBegan(Vec2 p, int id) {
    // Only the start of a touch needs the scene; later calls find the touch by id, so they must
    // pass the same one.
    Director* d = app_.getDirector();
    d->getEventDispatcher()->touchBegan(d->getRunningScene(), id, p);
}

void Harness::touchMoved(Vec2 p, int id) { app_.getDirector()->getEventDispatcher()->touchMoved(id, p); }
void Harness::touchEnded(Vec2 p, int id) { app_.getDirector()->getEventDispatcher()->touchEnded(id, p); }
void Harness::touchCancelled(Vec2 p, int id) { app_.getDirector()->getEventDispatcher()->touchCancelled(id, p); }

bool Harness::scroll(Vec2 p, float notches) {
    Director* d = app_.getDirector();
    return d->getEventDispatcher()->mouseScrolled(d->getRunningScene(), p, notches);
}

void Harness::enterBackground() { app_.applicationDidEnterBackground(); }
void Harness::enterForeground() { app_.applicationWillEnterForeground(); }

const DrawList& Harness::render() { return app_.getDirector()->drawScene(); }

// --- folders -------------------------------------------------------------------------------------

std::string Harness::defaultResourcesDir() { return ENGINE_DEFAULT_RESOURCES_DIR; }

std::string Harness::makeTempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        logWarning("cannot make a temporary folder %s", pattern.c_str());
        return {};
    }
    return std::string(buf.data());
}

void Harness::removeFolder(const std::string& folder) {
    if (folder.empty()) return;
    // With an error code remove_all reports failure instead of throwing a filesystem error, which
    // matters because the destructor calls this. A failed removal is ignored.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace engine::headless
