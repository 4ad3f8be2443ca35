// The browser backend (see WebPlatform.h). Map: the page's drawing calls · glyphs · the sound sink ·
// the platform (launch, frame, pointers, visibility) · the draw list on the canvas.
#include "web/WebPlatform.h"

#include <emscripten.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/FontSystem.h"
#include "engine/Label.h"
#include "engine/Log.h"

// --- the page's drawing calls (the page's script keeps the canvas, pictures and sounds) -------------
// Every point is in canvas pixels (origin top-left, y down).

EM_JS(int, gs_picture, (const char* name), { return Module.gs.picture(UTF8ToString(name)); });
EM_JS(void, gs_begin, (), { Module.gs.begin(); });
// A picture's source rectangle onto the parallelogram with corners (x0, y0) bottom-left, (x1, y1)
// bottom-right and (x3, y3) top-left, tinted and with opacity.
EM_JS(void, gs_quad, (int image, float sx, float sy, float sw, float sh, float x0, float y0, float x1, float y1,
                      float x3, float y3, int r, int g, int b, int a),
      { Module.gs.quad(image, sx, sy, sw, sh, x0, y0, x1, y1, x3, y3, r, g, b, a); });
EM_JS(void, gs_fill, (float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, int r, int g,
                      int b, int a),
      { Module.gs.fill(x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, a); });
// A linear gradient from (ax, ay) at the start colour to (bx, by) at the end colour, over the quad.
EM_JS(void, gs_gradient, (float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                          float ax, float ay, float bx, float by, int r0, int g0, int b0, int a0, int r1, int g1,
                          int b1, int a1),
      { Module.gs.gradient(x0, y0, x1, y1, x2, y2, x3, y3, ax, ay, bx, by, r0, g0, b0, a0, r1, g1, b1, a1); });
EM_JS(void, gs_clip_push, (int x, int y, int w, int h), { Module.gs.clipPush(x, y, w, h); });
EM_JS(void, gs_clip_pop, (), { Module.gs.clipPop(); });
// A glyph's coverage (w × h bytes) as a white picture; returns its image number.
EM_JS(int, gs_glyph, (const uint8_t* coverage, int w, int h), { return Module.gs.glyph(HEAPU8.subarray(coverage, coverage + w * h), w, h); });
EM_JS(int, gs_play, (const char* name, float gain), { return Module.gs.play(UTF8ToString(name), gain); });

namespace engine::web {

namespace {

// --- glyphs ---------------------------------------------------------------------------------------
// The label glyphs come from the very font files the engine's layout measured, rendered by FreeType
// at the layout's pixel size, and are placed by the layout's pen positions.
struct Glyph {
    int image = -1;    // -1: nothing to draw (a space, or no face)
    int left = 0, top = 0, w = 0, h = 0;  // bitmap offset from the pen position on the baseline (y up)
};

class Glyphs {
public:
    ~Glyphs() {
        for (auto& [key, face] : faces_)
            if (face) FT_Done_Face(face);
        if (ft_) FT_Done_FreeType(ft_);
    }

    const Glyph& get(int face, int size, uint32_t glyphIndex) {
        uint64_t key = (uint64_t(uint16_t(face)) << 48) | (uint64_t(uint16_t(size)) << 32) | glyphIndex;
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
        Glyph g;
        if (FT_Face f = faceFor(face); f && FT_Set_Pixel_Sizes(f, 0, FT_UInt(size)) == 0 &&
                                       FT_Load_Glyph(f, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            const FT_Bitmap& bm = f->glyph->bitmap;
            if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::vector<uint8_t> coverage(std::size_t(bm.width) * bm.rows);
                for (unsigned y = 0; y < bm.rows; ++y)
                    std::copy_n(bm.buffer + std::ptrdiff_t(y) * bm.pitch, bm.width, coverage.data() + std::size_t(y) * bm.width);
                g.w = int(bm.width);
                g.h = int(bm.rows);
                g.left = f->glyph->bitmap_left;
                g.top = f->glyph->bitmap_top;
                g.image = gs_glyph(coverage.data(), g.w, g.h);
            }
        }
        return glyphs_.emplace(key, g).first->second;
    }

private:
    FT_Face faceFor(int face) {
        if (auto it = faces_.find(face); it != faces_.end()) return it->second;
        FT_Face f = nullptr;
        const std::string& path = FontSystem::instance().facePath(face);
        if (!ft_ && FT_Init_FreeType(&ft_) != 0) ft_ = nullptr;
        if (ft_ && !path.empty() &&
            FT_New_Face(ft_, path.c_str(), FontSystem::instance().faceIndexInFile(face), &f) != 0) {
            logWarning("cannot open font %s; its text is not drawn", path.c_str());
            f = nullptr;
        }
        faces_.emplace(face, f);
        return f;
    }

    FT_Library ft_ = nullptr;
    std::map<int, FT_Face> faces_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

// --- the sound sink --------------------------------------------------------------------------------
class WebAudio : public AudioSink {
public:
    unsigned play(const std::string& fileName, const std::string& path, bool loop, float pitch, float pan,
                  float gain) override {
        if (loop) warnOnce(warnedLoop_, "looping sounds");
        if (pitch != 1.0f) warnOnce(warnedPitch_, "the pitch of sounds");
        if (pan != 0.0f) warnOnce(warnedPan_, "the pan of sounds");
        if (path.empty()) return 0;
        return unsigned(gs_play(fileName.c_str(), gain));
    }

private:
    static void warnOnce(bool& warned, const char* what) {
        if (!warned) logWarning("the browser backend does not play %s; played plainly", what);
        warned = true;
    }
    bool warnedLoop_ = false, warnedPitch_ = false, warnedPan_ = false;
};

}  // namespace

struct Platform::Impl {
    WebAudio audio;
    Glyphs glyphs;
    float height = 0;  // frame height: screen y up → canvas y down

    float cy(float y) const { return height - y; }

    int imageOf(Texture2D* t) {
        if (!t->rendererHandle) {
            int id = gs_picture(t->getName().c_str());
            // Image numbers start at 1, so a handle is never null once asked for; -1 = not loaded.
            t->rendererHandle = reinterpret_cast<void*>(intptr_t(id < 0 ? -1 : id + 1));
        }
        intptr_t h = reinterpret_cast<intptr_t>(t->rendererHandle);
        return h < 0 ? -1 : int(h - 1);
    }

    // Canvas corners of a quad (bottom-left, bottom-right, top-right, top-left). A rectangle that lies
    // square on the screen is placed on whole pixels as the desktop places it: position and size each
    // cut to whole pixels on their own, so pictures land on the very pixels of the desktop's.
    struct Corners {
        Vec2 p[4];
    };
    Corners place(const Vec2 corners[4]) const {
        Corners k;
        for (int i = 0; i < 4; ++i) k.p[i] = Vec2(corners[i].x, cy(corners[i].y));
        Vec2* v = k.p;
        bool square = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x;
        if (!square) return k;
        float x0 = v[0].x, x1 = v[1].x, yBottom = v[0].y, yTop = v[3].y;
        bool flipX = x1 < x0, flipY = yBottom < yTop;
        if (flipX) std::swap(x0, x1);
        if (flipY) std::swap(yBottom, yTop);
        float left = float(int(x0)), top = float(int(yTop));
        float right = left + float(int(x1 - x0)), bottom = top + float(int(yBottom - yTop));
        if (flipX) std::swap(left, right);
        if (flipY) std::swap(top, bottom);
        v[0] = Vec2(left, bottom);
        v[1] = Vec2(right, bottom);
        v[2] = Vec2(right, top);
        v[3] = Vec2(left, top);
        return k;
    }

    void quad(const DrawCommand& c) {
        Corners k = place(c.corners);
        const Vec2* p = k.p;
        if (!c.texture) {
            gs_fill(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, c.color.r, c.color.g, c.color.b,
                    c.color.a);
            return;
        }
        if (!c.texture->isValid()) return;
        int image = imageOf(c.texture);
        if (image < 0) return;
        gs_quad(image, c.src.getMinX(), c.src.getMinY(), c.src.size.width, c.src.size.height, p[0].x, p[0].y, p[1].x,
                p[1].y, p[3].x, p[3].y, c.color.r, c.color.g, c.color.b, c.color.a);
    }

    // The colour at gradient position g of the unit square (s, t) is g = g0 + gs·s + gt·t, clamped to
    // [0, 1], as the desktop colours its corners; that is affine over the screen too, so the canvas's
    // linear gradient between the points of g = 0 and g = 1 paints the same colours.
    void gradient(const DrawCommand& c) {
        Vec2 u = c.vector;
        float len = u.length();
        if (len > 0) u = u / len;
        float norm = std::fabs(u.x) + std::fabs(u.y);
        if (norm == 0) norm = 1;
        float gs = u.x / norm, gt = u.y / norm, g0 = 0.5f - 0.5f * (gs + gt);
        Vec2 p0(c.corners[0].x, cy(c.corners[0].y)), p1(c.corners[1].x, cy(c.corners[1].y)),
            p3(c.corners[3].x, cy(c.corners[3].y));
        Vec2 e1 = p1 - p0, e2 = p3 - p0;
        float det = e1.x * e2.y - e2.x * e1.y;
        if (std::fabs(det) < 1e-6f) return;
        // grad = M^-T (gs, gt) with M = [e1 e2].
        Vec2 grad((gs * e2.y - gt * e1.y) / det, (-gs * e2.x + gt * e1.x) / det);
        float g2 = grad.x * grad.x + grad.y * grad.y;
        if (g2 <= 0) return;
        Vec2 step = grad / g2;
        Vec2 a = p0 + step * (-g0), b = a + step;
        const Vec2* p = c.corners;
        gs_gradient(p[0].x, cy(p[0].y), p[1].x, cy(p[1].y), p[2].x, cy(p[2].y), p[3].x, cy(p[3].y), a.x, a.y, b.x, b.y,
                    c.color.r, c.color.g, c.color.b, c.color.a, c.endColor.r, c.endColor.g, c.endColor.b, c.endColor.a);
    }

    void text(const DrawCommand& c) {
        if (!c.text) return;
        const TextLayout& layout = *c.text;
        int size = std::max(1, int(std::lround(layout.fontSize)));
        for (const TextLine& line : layout.lines) {
            float baseline = layout.height - line.top - layout.ascent;
            for (const PlacedGlyph& pg : line.glyphs) {
                if (pg.codepoint == ' ' || pg.codepoint == '\t') continue;
                const Glyph& g = glyphs.get(pg.face, size, pg.glyphIndex);
                if (g.image < 0) continue;
                float left = line.x + pg.x + float(g.left), top = baseline + float(g.top);
                Vec2 corners[4] = {c.transform.apply({left, top - float(g.h)}),
                                   c.transform.apply({left + float(g.w), top - float(g.h)}),
                                   c.transform.apply({left + float(g.w), top}), c.transform.apply({left, top})};
                Corners k = place(corners);
                gs_quad(g.image, 0, 0, float(g.w), float(g.h), k.p[0].x, k.p[0].y, k.p[1].x, k.p[1].y, k.p[3].x,
                        k.p[3].y, c.color.r, c.color.g, c.color.b, c.color.a);
            }
        }
    }

    void draw(const DrawList& list) {
        gs_begin();
        int depth = 0;
        for (const DrawCommand& c : list.commands()) {
            switch (c.kind) {
            case DrawCommand::Kind::Quad: quad(c); break;
            case DrawCommand::Kind::Gradient: gradient(c); break;
            case DrawCommand::Kind::Text: text(c); break;
            case DrawCommand::Kind::ClipPush:
                // Whole pixels, as the desktop cuts its clip rectangles.
                gs_clip_push(int(std::floor(c.clip.getMinX())), int(std::floor(height - c.clip.getMaxY())),
                             int(std::ceil(c.clip.size.width)), int(std::ceil(c.clip.size.height)));
                ++depth;
                break;
            case DrawCommand::Kind::ClipPop:
                if (depth > 0) {
                    gs_clip_pop();
                    --depth;
                }
                break;
            }
        }
        while (depth-- > 0) gs_clip_pop();
    }
};

Platform::Platform(Size frameSize, std::string resourcesDir)
    : impl_(new Impl), frame_(frameSize), resourcesDir_(std::move(resourcesDir)) {
    impl_->height = frame_.height;
}

Platform::~Platform() {
    if (app_) {
        SoundPlayer* player = app_->getDirector()->getSoundPlayer();
        if (player->getSink() == &impl_->audio) player->setSink(nullptr);
    }
    delete impl_;
}

bool Platform::launch(Application& app) {
    app_ = &app;
    app.makeCurrent();
    Director* director = app.getDirector();
    director->setOpenGLView(GLView::create(app.identity().windowTitle, frame_));
    director->getTextureCache()->setResourcesDir(resourcesDir_);
    director->getSoundPlayer()->setResourcesDir(resourcesDir_);
    director->getSoundPlayer()->setSink(&impl_->audio);
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching();
}

void Platform::frame(double elapsed) {
    if (!app_) return;
    if (elapsed < 0) elapsed = 0;
    app_->getDirector()->mainLoop(float(elapsed));
    now_ += elapsed;
}

void Platform::render() {
    if (!app_ || hidden_) return;
    const DrawList& list = app_->getDirector()->drawScene();
    // A frame that would draw the same pixels as the one on the canvas is not drawn again (a game
    // waiting for a tap then costs almost nothing).
    const int w = int(frame_.width), h = int(frame_.height);
    next_.record(list, h);
    if (drawn_ && changedRegion(shown_, next_, w, h).empty()) return;
    impl_->draw(list);
    drawn_ = true;
    std::swap(shown_, next_);
}

void Platform::pointer(int phase, int id, Vec2 location) {
    if (!app_) return;
    Director* director = app_->getDirector();
    EventDispatcher* touches = director->getEventDispatcher();
    switch (phase) {
    case 0: touches->touchBegan(director->getRunningScene(), id, location); break;
    case 1: touches->touchMoved(id, location); break;
    case 2: touches->touchEnded(id, location); break;
    default: touches->touchCancelled(id, location); break;
    }
}

bool Platform::wheel(Vec2 location, float notches) {
    if (!app_ || notches == 0) return false;
    Director* director = app_->getDirector();
    return director->getEventDispatcher()->mouseScrolled(director->getRunningScene(), location, notches);
}

void Platform::setHidden(bool hidden) {
    if (!app_ || hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) app_->getDirector()->getEventDispatcher()->cancelAllTouches();
    if (hidden) app_->applicationDidEnterBackground();
    else app_->applicationWillEnterForeground();
}

}  // namespace engine::web
