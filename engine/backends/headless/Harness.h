// The headless backend: a virtual clock, a sound log and touches at screen positions, for tests, the
// simulator and benchmarks. Nothing here reads the wall clock.
//
// Time. advance(seconds) runs whole frames of the director's animation interval (the number of frames
// is seconds / interval rounded to the nearest whole number, at least one for a positive time);
// tick(seconds) runs one frame of exactly that length. runUntilIdle jumps the clock from one pending
// call-back to the next (fast mode): the scheduler fires call-backs in virtual-time order whatever the
// step, and everything between them (moves, fades, frames of animations) lands on the same values in
// one step, so fast mode makes the same decisions as frame-by-frame play. The clock keeps running while the
// application is in the background; the director then advances nothing.
//
// Implements of the backend contract: the frame size, the clock, touches (one-by-one, any ids), the
// background and foreground hooks, the draw list (built on render(), for a test to read) and sounds
// (logged with their virtual time, never played). Lacks: pixels (nothing is drawn: see the SDL
// backend's offscreen mode for pictures), the wheel and keys (a test calls the dispatcher or the
// game itself), and a window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Backend.h"

namespace engine::headless {

struct PlayedSound {
    std::string file;  // as the game asked for it, e.g. "ogg/match.ogg"
    double time;       // virtual time at which it was asked for
    float pitch, pan, gain;
    bool loop;
};

class SoundLog : public AudioSink {
public:
    unsigned play(const std::string& fileName, const std::string& path, bool loop, float pitch, float pan,
                  float gain) override;
    const std::vector<PlayedSound>& entries() const { return entries_; }
    // The file names in order, e.g. {"ogg/start.ogg", "ogg/match.ogg"}.
    std::vector<std::string> files() const;
    // Sound names: the file name without folder and extension, e.g. {"start", "match"}.
    std::vector<std::string> names() const;
    std::size_t count(const std::string& name) const;
    void clear() { entries_.clear(); }
    const double* clock = nullptr;  // set by the harness
    // When set (by the harness), the time of an entry: the exact virtual moment of the call-back that
    // asked for the sound, also in the middle of a frame. Otherwise *clock, otherwise 0.
    std::function<double()> timeSource;

private:
    std::vector<PlayedSound> entries_;
};

class Harness {
public:
    // resourcesDir: where pictures and sounds are looked up (default: the repository's resources/).
    // settingsFolder: empty = a fresh temporary folder, removed with the harness.
    Harness(Application& app, Size frameSize, std::string resourcesDir = {}, std::string settingsFolder = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Makes the application current, gives the director a view of the frame size (titled "headless"
    // unless the application creates its own), wires the sound log, and calls the launch hook.
    bool launch();
    void makeCurrent() { app_.makeCurrent(); }

    void advance(double seconds);
    void tick(double seconds);
    // Runs frames of the animation interval until `seconds` have passed or `pred()` holds (checked after
    // each frame). Returns whether pred held.
    template <class Pred>
    bool advanceUntil(Pred pred, double seconds) {
        double end = now_ + seconds;
        while (now_ < end) {
            if (pred()) return true;
            tick(frameInterval());
        }
        return pred();
    }
    // Fast mode: jumps to each next pending call-back while finite work is pending (endless repeats such
    // as a blinking light do not count), for at most maxSeconds; the last jump takes the finite work to
    // its end. Returns the virtual time advanced.
    double runUntilIdle(double maxSeconds = 3600);
    // Advances exactly to the next pending event; false when nothing is pending.
    bool stepToNextEvent();
    double now() const { return now_; }
    float frameInterval() const;

    // Touches at screen positions (origin bottom-left, y up).
    void touchBegan(Vec2 p, int id = 0);
    void touchMoved(Vec2 p, int id = 0);
    void touchEnded(Vec2 p, int id = 0);
    void touchCancelled(Vec2 p, int id = 0);
    void tap(Vec2 p, int id = 0) { touchBegan(p, id); touchEnded(p, id); }
    // A turn of the wheel with the pointer at p (notches > 0: down the page); true when it was used.
    bool scroll(Vec2 p, float notches);

    // Background / foreground through the application's hooks.
    void enterBackground();
    void enterForeground();

    const DrawList& render();
    SoundLog& sounds() { return sounds_; }
    Application& app() { return app_; }
    Director* director() { return app_.getDirector(); }
    const std::string& settingsFolder() const { return settingsFolder_; }
    const std::string& resourcesDir() const { return resourcesDir_; }
    static std::string defaultResourcesDir();
    // A new empty temporary folder (removed by the caller).
    static std::string makeTempFolder(const std::string& prefix = "harness-");
    static void removeFolder(const std::string& folder);

private:
    Application& app_;
    Size frame_;
    std::string resourcesDir_, settingsFolder_;
    bool ownsSettingsFolder_ = false;
    double now_ = 0;
    // While a frame runs: the clock at its start and the scheduler's time then (for the sound log).
    bool inFrame_ = false;
    double frameStart_ = 0, schedulerAtFrameStart_ = 0;
    SoundLog sounds_;
};

}  // namespace engine::headless
