// The SDL backend's renderer: it draws the engine's draw list into a window or an offscreen picture.
//
// Two ways to draw:
// - Hardware (a window on a machine with a graphics device): SDL's accelerated renderer, one texture per
//   picture and glyph.
// - Software (offscreen, or a window without a graphics device): our own SoftwareCanvas draws the frame
//   in memory (the offscreen picture, or the window's own surface), from the decoded pixels of the
//   pictures; SDL's software renderer on the same memory draws only what is not an axis-aligned
//   rectangle (gradients, say). Most pictures are drawn at the same size frame after frame, so a picture
//   drawn at one size in two frames running is scaled once into a copy of that size (the copies live in
//   a cache bounded to a few screens' worth of pixels); a size that changes every frame (a zoom) is
//   scaled while it is drawn, without making anything. Pictures whose every pixel is opaque are copied
//   without blending while they are drawn fully opaque.
// Either way pictures are converted once, when loaded, to ARGB8888, and the pictures a frame needs
// first are decoded in parallel; pictures decoded ahead (SdlPictures.h) are only taken. At a change of
// scene the large pictures the new scene does not show are let go.
//
// A frame is drawn only when its draw list differs from the one on screen (the engine's FrameRecord),
// and with the software path only the region that changed is redrawn and presented: a scene that
// waits for a tap, with a light pulsing, redraws a strip of the screen, not the screen.
//
// The platform (SdlPlatform.cpp) makes the window and the targets and owns this renderer; everything
// here runs on the thread of the frame loop.
//
// Implements every command of the draw list: textured and flat quads (tinted, faded, mirrored, scaled,
// or any affine shape through triangles), gradients, texts glyph by glyph at the engine's layout, and
// nested clip rectangles. Lacks: blend modes other than alpha blending, pictures whose file changes
// after it was first drawn (each path is decoded once), and glyph outlines or shadows.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Backend.h"
#include "engine/FrameDiff.h"
#include "sdl/SdlPictures.h"
#include "sdl/SoftwareCanvas.h"

namespace engine::sdl {

// A picture or a glyph as the renderer has it.
struct Picture {
    SDL_Texture* texture = nullptr;  // hardware; software: made only for a textured triangle draw
    SDL_Surface* pixels = nullptr;   // software: the decoded pixels (ARGB8888)
    bool opaque = false;
    std::size_t bytes = 0;           // decoded size
    uint64_t lastFrame = 0;          // the last frame whose list showed it
    bool keep = false;               // it came back after being let go once: kept from now on
};

struct Glyph {
    Picture picture;
    int w = 0, h = 0;
    float ascent = 0;  // the font's ascent at this size (where the glyph's picture starts above the baseline)
};

// A picture's source rectangle scaled (and mirrored) to a whole-pixel size.
struct ScaledKey {
    const Picture* source;
    int sx, sy, sw, sh;
    int dw, dh;
    int flip;
    bool operator==(const ScaledKey&) const = default;
};

struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const {
        std::size_t h = std::hash<const void*>()(k.source);
        for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flip}) h = h * 1000003u ^ std::size_t(unsigned(v));
        return h;
    }
};

struct ScaledCopy {
    SDL_Surface* pixels = nullptr;  // null: asked for once so far (made when asked for again the next frame)
    std::size_t bytes = 0;
    uint64_t lastFrame = 0;
};

struct Renderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // hardware: draws everything; software: triangles only
    SDL_Surface* surface = nullptr;    // offscreen picture, or the frame when the window's own cannot be used
    bool software = false;
    SoftwareCanvas canvas;
    SDL_Surface* target = nullptr;        // software: where the frame is drawn (surface or the window's)
    SDL_Surface* windowSurface = nullptr;  // software window: the window's own surface
    bool windowChanged = true;             // software window: the window's surface must be fetched again
    int frameW = 0, frameH = 0;
    uint64_t frame = 0;                                       // frames drawn
    std::unordered_map<std::string, Picture> pictures;        // by resolved path
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;   // by (file#index, pixel size)
    std::unordered_map<uint64_t, Glyph> glyphs;               // by glyphKey(face, pixel size, code point)
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled;
    std::size_t scaledBytes = 0, scaledBudget = 0;
    PictureLoader loader;
    const void* shownScene = nullptr;  // the scene of the frame on screen (only compared)
    std::vector<SDL_Rect> clips;  // software: [0] is the region being drawn
    FrameRecord shown, next;  // the frame on screen and the one being drawn
    std::size_t commandsDrawn = 0;  // by the last frame drawn
    bool imgStarted = false;        // SDL_image is initialised (by the first to need it)

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static void release(Picture& p);

    // --- pictures ------------------------------------------------------------------------------------

    Picture& addPicture(const Texture2D* tex, Decoded& d);

    // The texture of the picture (made from its pixels on first need with the software path).
    SDL_Texture* textureOf(Picture& p);

    Picture* pictureFor(const Texture2D* tex);

    // Notes that the list shows its pictures (also those outside a redrawn region), and decodes those
    // not loaded yet, several at once.
    void preload(const DrawList& list);

    // Large pictures that no frame has shown for a while (those of a scene left behind) are let go, with their scaled copies, and loaded again if they are ever shown again; one that
    // does come back is kept from then on. Scaled copies unused for as long are let go too.
    static constexpr uint64_t kIdleFrames = 300;  // five seconds of frames at 60 a second
    static constexpr std::size_t kLargePicture = 1 << 20;
    std::unordered_set<std::string> released;  // paths of pictures let go once

    void releaseIdle();

    // Queues the pictures at these paths that are not loaded yet for decoding on other cores.
    void decodeAhead(const std::vector<std::string>& paths);

    // At a change of scene: the large pictures the new scene does not show are let go
    // at once rather than five seconds later, and loaded again if they are ever shown again.
    void releaseUnshown() { releaseLarge(frame, false); }

    // Lets go of the large pictures last shown before the given frame, with their scaled copies (and,
    // when asked, of every scaled copy unused since then).
    void releaseLarge(uint64_t shownBefore, bool idleCopiesToo);

    // --- scaled copies (software path) ---------------------------------------------------------------

    void dropScaledCopiesOver(std::size_t needed);

    // The source rectangle of the picture scaled to dw × dh (mirrored by `flip`), when it has been asked
    // for in the previous frame too; null otherwise (the caller then scales while drawing).
    const SDL_Surface* scaledCopy(const Picture& source, const SDL_Rect& src, int dw, int dh, int flip);

    // --- glyphs --------------------------------------------------------------------------------------

    TTF_Font* fontFor(int face, int size);

    static uint64_t glyphKey(int face, int size, uint32_t codepoint);

    Glyph& glyphFor(int face, int size, uint32_t codepoint);

    // --- drawing a command ---------------------------------------------------------------------------

    SDL_FPoint toScreen(Vec2 p) const { return SDL_FPoint{p.x, float(frameH) - p.y}; }

    bool outsideClip(const SDL_Vertex* v, int n) const;

    void setClip(const SDL_Rect* r);

    // Our transforms only translate and scale, so a quad is an axis-aligned rectangle: it is drawn as a
    // plain (scaled, maybe mirrored) copy. Anything else goes through the triangle path.
    // `isPicture`: the picture is a whole picture (its copies may be kept), not a glyph.
    void drawQuad(Picture* picture, bool isPicture, const Vec2 corners[4], const SDL_FPoint uv[4],
                  const SDL_Color colors[4], const Rect* srcPixels = nullptr);

    static SDL_Color color(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

    void drawCommand(const DrawCommand& cmd);

    void drawText(const DrawCommand& cmd);

    // --- the frame -----------------------------------------------------------------------------------

    // Whether the list's first command paints every pixel of the frame opaque (a full-screen
    // background picture), so that clearing the frame first would change nothing. Software path only,
    // where a copy lands on whole pixels as computed here.
    bool firstCommandCoversFrame(const DrawList& list);

    // Software window: (re)connects the frame to the window's surface after a change of the window.
    bool prepareWindowTarget();

    // Software path: draws into `t` from now on (a new triangle renderer on it; textures made for the
    // old one are dropped).
    bool retarget(SDL_Surface* t);

    // Where the frame appears in the window (the frame scaled to fit, centred, as a logical size).
    SDL_Rect frameInWindow() const;

    // A window position (pixels) in frame pixels (origin top-left).
    SDL_FPoint windowToFrame(float x, float y) const;

    // The pointer's place in the window (window pixels, as SDL_GetMouseState has it) in the engine's
    // screen coordinates.
    Vec2 pointerToScreen(int x, int y) const;

    // Draws the list: all of it, or only `region` (software path; the rest of the frame is kept).
    // `boxes` are the screen rectangles of the list's commands (its record): a command wholly outside
    // the region is passed over, so that a strip redrawn under a page of text (over a pulsing light,
    // say) does not draw every glyph of the page again.
    void draw(const DrawList& list, const std::vector<ScreenRect>& boxes, const SDL_Rect* region = nullptr);

    // Draws the list of `scene` where it differs from the frame drawn last (everything when `all`);
    // false when nothing had to be drawn.
    bool drawChanges(const DrawList& list, bool all, const void* scene);

    // Software path: shows the region of the frame in the window (nothing to do offscreen).
    void present(const SDL_Rect& region);
};

}  // namespace engine::sdl
