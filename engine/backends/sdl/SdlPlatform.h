// The SDL2 backend: a window (or an offscreen surface), a renderer for the engine's draw list, pictures
// through SDL2_image, label glyphs through SDL2_ttf at the positions of the engine's own text layout,
// sound effects through SDL2_mixer, and the mouse, touch devices, keys and window events.
//
// The frame loop: each frame runs Director::mainLoop with the elapsed real time times the speed factor
// (the first frame with the time since launch, which may come before the window opens; frames fall on
// whole animation intervals from the launch),
// then renders, unless the frame would look exactly like the one on screen; between frames it sleeps in
// SDL_WaitEventTimeout until the next frame is due (the animation interval), so a game that waits for a
// tap costs almost nothing. Without a graphics device (no GPU, say under Xvfb) the window uses SDL's
// software renderer rather than OpenGL on a software rasteriser. Minimising the window
// sends the application to the background (its frame loop stops), restoring brings it back.
// Offscreen mode needs no display: the clock is virtual (whole frames of the animation interval),
// nothing is shown and no sound is played; it is used for screenshots and golden pictures.
//
// Implements the backend contract whole: the frame size, the clock, mouse buttons, the wheel, touch
// devices and keys, background and foreground, drawing (SdlRenderer.h) and sounds (SdlAudio.h); besides
// it, full screen letterboxed with or without a window manager, screenshots and the frame's pixels.
// Lacks: a sound's pitch (played as recorded), several windows, a change of the frame size while
// running (a resized window shows the frame scaled), text input and gamepads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"

namespace engine::sdl {

struct KeyEvent {
    // "0".."9", "A".."Z", "Left", "Right", "Up", "Down", "PageUp", "PageDown", "Home", "End", "Return",
    // "Escape", "F11", "Space"
    std::string key;
    bool ctrl = false;
    bool shift = false;
    bool repeat = false;  // sent again while the key is held down
};

struct Options {
    Size windowSize{621, 1104};   // the frame size in pixels; 0 × 0: defaultWindowSize() (offscreen 1242 × 2208)
    std::string title;            // the window's title; empty: the application's (AppIdentity)
    bool offscreen = false;
    double speed = 1.0;           // game clock scale
    bool fullscreen = false;
    bool softwareRenderer = false;
    std::string resourcesDir;
};

class Platform {
public:
    explicit Platform(Options options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Opens the window (or the offscreen surface) and fonts. False with a message on stderr when SDL
    // cannot start. May come before or after launch().
    bool open();
    // Gives the application its view, sound sink and resources, makes it current and launches it. The
    // game's clock starts here: the window's first frame is told of the time since launch (the window
    // may be opened after launching, while the first scene's pictures decode on other cores).
    bool launch(Application& app);
    // Starts decoding these pictures (file names in the resources folder) on other cores, in this
    // order, so that the frames that first show them need not wait; missing files are left out.
    void preloadPictures(const std::vector<std::string>& fileNames);
    // The frame size (asking the display for the default one when the options leave it open).
    Size frameSize();
    // Runs the frame loop until the window is closed or quit() is called. Returns the exit code.
    int run();
    void quit() { quitRequested_ = true; }

    // Offscreen: advances the virtual clock by whole frames up to `seconds` from launch.
    void advanceTo(double seconds);
    double now() const { return now_; }
    // Renders the current frame (window or offscreen surface).
    void renderFrame();
    // Renders only what changed since the last render, as the window's frame loop does (everything the
    // first time). The picture is the one renderFrame would make.
    void renderFrameChanges();
    // Writes the current offscreen picture (or the window's) to a PNG file. False on failure.
    bool savePng(const std::string& path);
    // The current picture's pixels, ARGB8888, row by row from the top (empty on failure); for tests.
    std::vector<uint32_t> framePixels();
    // How many of the list's commands the last frame drawn went through (the software path passes over
    // those wholly outside the region it redraws); for tests.
    std::size_t commandsDrawn() const;

    // Full screen: the frame keeps its size and is drawn scaled to fit the screen, letterboxed (presses in
    // the bars do nothing), with or without a window manager (without one the window itself is moved
    // over the whole screen, and back to where it was).
    void setFullscreen(bool on);
    bool isFullscreen() const;
    void toggleFullscreen();

    // The window size for when no size is asked for: defaultWindowSizeFor the first display's usable
    // area; 621 × 1104 when the display cannot be asked. Leaves SDL's video started for open().
    static Size defaultWindowSize();
    // The largest 9:16 window, at most 1242 × 2208 (the design size), whose height fits in 90 % of the
    // usable height (and whose width fits in the usable width); never smaller than 90 × 160.
    static Size defaultWindowSizeFor(int usableWidth, int usableHeight);

    // Called after every frame's update with the virtual time since launch.
    std::function<void(double)> onFrame;
    // Called for every key press (and again while the key is held); return true when the key was used.
    std::function<bool(const KeyEvent&)> onKey;

    // Frame statistics: CPU seconds spent in each presented frame (update + draw), for benchmarks.
    std::function<void(double updateSeconds, double drawSeconds)> onFrameTimed;
    // Called by the window's frame loop at the end of every frame; `presented` tells whether a new
    // picture went to the screen (a frame that would look the same as the one shown is not drawn).
    std::function<void(bool presented)> onFrameDone;
    // Called once by the window's frame loop, after the first frame is on screen.
    std::function<void()> onFirstFrameShown;

private:
    std::string windowTitle() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Options options_;
    Application* app_ = nullptr;
    double now_ = 0;
    bool quitRequested_ = false;
    bool launched_ = false;       // launch() has run and run() has not started yet
    long long launchedAt_ = 0;    // steady clock, its own ticks
};

}  // namespace engine::sdl
