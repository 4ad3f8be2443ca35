// The contract between the engine core and a backend, and the draw list a frame produces.
//
// The core owns no clock and no window. A backend:
//  - tells the core the frame size (GLView) before launch;
//  - calls Director::mainLoop(dt) once per frame with the elapsed time of that frame (the headless
//    backend's virtual clock, the SDL backend's real clock scaled by its speed factor);
//  - turns its input into EventDispatcher touch calls with screen locations (origin bottom-left, y up),
//    and the turns of a pointer's wheel into mouseScrolled calls (in notches, positive down the page);
//  - calls Application's background/foreground hooks when the window is minimised and restored;
//  - renders the DrawList that Director::drawScene() produces (the headless backend may count or keep it);
//  - plays sound files for the SoundPlayer (AudioSink below).
// A backend that cannot do something it is asked (a sound device missing, say) logs one warning line
// on stderr the first time and carries on; it never pretends to have done it.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Texture2D;
class Label;
struct TextLayout;

struct DrawCommand {
    enum class Kind { Quad, Gradient, Text, ClipPush, ClipPop };
    Kind kind = Kind::Quad;
    // Quad: a textured rectangle. corners = the rectangle's four corners in screen space
    // (bottom-left, bottom-right, top-right, top-left of the picture), src = the texture rectangle
    // (image pixels, origin top-left). A null texture means a flat colour fill (colour layers).
    Texture2D* texture = nullptr;
    Rect src;
    Vec2 corners[4];
    Color4B color{255, 255, 255, 255};  // tint and opacity (a = displayed opacity)
    // Gradient: corners as above; colours at the start and end of the gradient vector.
    Color4B endColor{255, 255, 255, 255};
    Vec2 vector{0, -1};
    // Text: the label's layout drawn in its node space (transform maps node space to screen).
    const TextLayout* text = nullptr;
    Affine transform;
    // ClipPush: screen-space rectangle intersected with the current clip; ClipPop restores it.
    Rect clip;
    const void* node = nullptr;  // the node that emitted the command (for tests and picking)
};

class DrawList {
public:
    void clear() { commands_.clear(); }
    void push(const DrawCommand& c) { commands_.push_back(c); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }

private:
    std::vector<DrawCommand> commands_;
};

// Where the sound player's requests go. The headless backend logs them.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Plays the file once (path resolved in the resources folder; empty when missing). Returns an id.
    virtual unsigned play(const std::string& fileName, const std::string& path, bool loop, float pitch, float pan,
                          float gain) = 0;
};

}  // namespace engine
