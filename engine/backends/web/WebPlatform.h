// The browser backend: the page's canvas (2D), its frame loop, pointer events, visibility, Web Audio
// and the browser's persistent file system, driven from the page's script.
//
// Implements: the frame size chosen by the page; one Director::mainLoop per animation frame with
// that frame's elapsed time (the time the page was hidden is never handed over: the page restarts its
// clock when it is shown again, and the first frame after that counts as one animation interval); a
// frame drawn only when it differs from the one on the canvas; pointer events (finger, mouse and pen
// alike) as touches at screen locations; the mouse wheel in notches; the page hidden and shown as
// background and foreground; the draw list on the 2D canvas (textured quads with tint and opacity,
// placed on whole pixels and sampled as the desktop samples them, gradient quads, clip rectangles,
// labels drawn glyph by glyph at the engine's own FreeType layout positions); sound effects through Web
// Audio; the settings store's folder on the browser's persistent storage (mounted and saved by the
// page).
// Lacks: a quad is drawn as the parallelogram of three of its corners (every quad the engine emits is
// an affine image of a rectangle, so nothing is lost today); looping, pitch and pan of sounds (one
// warning line each, the first time). Keys are the page's and the game's business (web/).
#pragma once

#include <string>

#include "engine/Application.h"
#include "engine/FrameDiff.h"

namespace engine::web {

class Platform {
public:
    Platform(Size frameSize, std::string resourcesDir);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Gives the application its view, sound sink and resources, makes it current and launches it.
    bool launch(Application& app);
    // One frame: the elapsed seconds since the last one, then the picture drawn on the canvas.
    void frame(double elapsed);
    // Draws the current picture, unless the canvas shows exactly that picture already.
    void render();
    // A pointer at a screen location (frame pixels, origin bottom-left, y up). phase: 0 down, 1 move,
    // 2 up, 3 cancelled.
    void pointer(int phase, int id, Vec2 location);
    // A turn of the wheel at a screen location, in notches down the page; true when something used it.
    bool wheel(Vec2 location, float notches);
    // The page hidden (background: touches in progress are cancelled) or shown again (foreground).
    void setHidden(bool hidden);
    bool hidden() const { return hidden_; }
    // The game's clock: seconds of frames run since launch.
    double now() const { return now_; }
    Size frameSize() const { return frame_; }

private:
    struct Impl;
    Impl* impl_;
    Application* app_ = nullptr;
    Size frame_;
    std::string resourcesDir_;
    double now_ = 0;
    bool hidden_ = false;
    bool drawn_ = false;
    FrameRecord shown_, next_;  // the picture on the canvas and the next one
};

}  // namespace engine::web
