// Map: textures and glyphs (Impl caches) · drawing the draw list · audio sink · window, loop and input.
#include "sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FontSystem.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine::sdl {

namespace {

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Plays effects through SDL_mixer; each file is loaded on first use and then kept.
class MixerSink : public AudioSink {
public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "gostop: no sound device (%s); the game plays without sound\n", SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        Mix_AllocateChannels(16);
        ok_ = true;
        return true;
    }
    ~MixerSink() override {
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        if (ok_) Mix_CloseAudio();
    }
    unsigned play(const std::string& fileName, const std::string& path, bool loop, float /*pitch*/, float pan,
                  float gain) override {
        if (!ok_ || path.empty()) return 0;
        auto it = chunks_.find(path);
        if (it == chunks_.end()) {
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) std::fprintf(stderr, "gostop: cannot play sound %s: %s\n", fileName.c_str(), Mix_GetError());
            it = chunks_.emplace(path, chunk).first;
        }
        if (!it->second) return 0;
        Mix_VolumeChunk(it->second, int(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (channel < 0) return 0;
        if (pan != 0) {
            float p = std::clamp(pan, -1.0f, 1.0f);
            Mix_SetPanning(channel, Uint8(255 * std::min(1.0f, 1 - p)), Uint8(255 * std::min(1.0f, 1 + p)));
        } else {
            Mix_SetPanning(channel, 255, 255);
        }
        return unsigned(channel) + 1;
    }

private:
    bool ok_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

// Sounds requested while offscreen are dropped (screenshots are silent).
class SilentSink : public AudioSink {
public:
    unsigned play(const std::string&, const std::string&, bool, float, float, float) override { return 0; }
};

struct Glyph {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

}  // namespace

struct Platform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    int frameW = 0, frameH = 0;
    std::unordered_map<std::string, SDL_Texture*> textures;  // by resolved path
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;   // by (file, pixel size)
    std::map<std::tuple<int, int, uint32_t>, Glyph> glyphs;  // by (face, pixel size, code point)
    std::unique_ptr<AudioSink> audio;
    std::vector<SDL_Rect> clips;
    bool sdlStarted = false, ttfStarted = false, imgStarted = false;

    ~Impl() {
        for (auto& [k, g] : glyphs)
            if (g.texture) SDL_DestroyTexture(g.texture);
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        for (auto& [k, t] : textures)
            if (t) SDL_DestroyTexture(t);
        audio.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (ttfStarted) TTF_Quit();
        if (imgStarted) IMG_Quit();
        if (sdlStarted) SDL_Quit();
    }

    SDL_Texture* textureFor(Texture2D* tex) {
        if (!tex || !tex->isValid()) return nullptr;
        auto it = textures.find(tex->getPath());
        if (it != textures.end()) return it->second;
        SDL_Texture* t = nullptr;
        if (SDL_Surface* s = IMG_Load(tex->getPath().c_str())) {
            t = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        if (!t) std::fprintf(stderr, "gostop: cannot draw picture %s: %s\n", tex->getName().c_str(), IMG_GetError());
        textures.emplace(tex->getPath(), t);
        return t;
    }

    TTF_Font* fontFor(int face, int size) {
        const std::string& path = FontSystem::instance().facePath(face);
        long index = FontSystem::instance().faceIndexInFile(face);
        auto key = std::make_pair(path + "#" + std::to_string(index), size);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        // A collection (.ttc) holds several faces: open the one the layout measured.
        TTF_Font* f = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), size, index);
        if (!f && !path.empty()) std::fprintf(stderr, "gostop: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
        fonts.emplace(key, f);
        return f;
    }

    const Glyph& glyphFor(int face, int size, uint32_t codepoint) {
        auto key = std::make_tuple(face, size, codepoint);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        if (TTF_Font* f = fontFor(face, size)) {
            if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255})) {
                g.texture = SDL_CreateTextureFromSurface(renderer, s);
                g.w = s->w;
                g.h = s->h;
                SDL_FreeSurface(s);
                if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
            }
        }
        return glyphs.emplace(key, g).first->second;
    }

    SDL_FPoint toScreen(Vec2 p) const { return SDL_FPoint{p.x, float(frameH) - p.y}; }

    bool outsideClip(const SDL_Vertex* v, int n) const {
        if (clips.empty()) return false;
        const SDL_Rect& c = clips.back();
        float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
        for (int i = 1; i < n; ++i) {
            minX = std::min(minX, v[i].position.x);
            maxX = std::max(maxX, v[i].position.x);
            minY = std::min(minY, v[i].position.y);
            maxY = std::max(maxY, v[i].position.y);
        }
        return maxX < c.x || minX > c.x + c.w || maxY < c.y || minY > c.y + c.h;
    }

    // Our transforms only translate and scale, so a quad is an axis-aligned rectangle: it is drawn with
    // a plain (scaled, maybe mirrored) copy, which every renderer does exactly. Anything else goes
    // through the triangle path.
    void drawQuad(SDL_Texture* texture, const Vec2 corners[4], const SDL_FPoint uv[4], const SDL_Color colors[4],
                  const Rect* srcPixels = nullptr) {
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = toScreen(corners[i]);
            v[i].color = colors[i];
            v[i].tex_coord = uv[i];
        }
        if (outsideClip(v, 4)) return;
        bool axisAligned = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                           v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
        bool oneColour = std::memcmp(&colors[0], &colors[1], sizeof(SDL_Color)) == 0 &&
                         std::memcmp(&colors[0], &colors[2], sizeof(SDL_Color)) == 0 &&
                         std::memcmp(&colors[0], &colors[3], sizeof(SDL_Color)) == 0;
        if (axisAligned && oneColour) {
            float x0 = v[0].position.x, x1 = v[1].position.x, yBottom = v[0].position.y, yTop = v[3].position.y;
            int flip = SDL_FLIP_NONE;
            if (x1 < x0) { std::swap(x0, x1); flip |= SDL_FLIP_HORIZONTAL; }
            if (yBottom < yTop) { std::swap(yBottom, yTop); flip |= SDL_FLIP_VERTICAL; }
            SDL_FRect dst{x0, yTop, x1 - x0, yBottom - yTop};
            if (dst.w <= 0 || dst.h <= 0) return;
            const SDL_Color& c = colors[0];
            if (!texture) {
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer, &dst);
                return;
            }
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_Rect src;
            SDL_Rect* srcp = nullptr;
            if (srcPixels) {
                src = SDL_Rect{int(std::lround(srcPixels->getMinX())), int(std::lround(srcPixels->getMinY())),
                               int(std::lround(srcPixels->size.width)), int(std::lround(srcPixels->size.height))};
                srcp = &src;
            }
            SDL_RenderCopyExF(renderer, texture, srcp, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
            return;
        }
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    }

    static SDL_Color color(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

    void drawCommand(const DrawCommand& cmd) {
        switch (cmd.kind) {
        case DrawCommand::Kind::Quad: {
            SDL_Color cs[4];
            for (auto& c : cs) c = color(cmd.color);
            SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            SDL_Texture* t = nullptr;
            if (cmd.texture) {
                t = textureFor(cmd.texture);
                if (!t) return;
                float tw = float(cmd.texture->getPixelsWide()), th = float(cmd.texture->getPixelsHigh());
                float u0 = cmd.src.getMinX() / tw, u1 = cmd.src.getMaxX() / tw;
                float v0 = cmd.src.getMinY() / th, v1 = cmd.src.getMaxY() / th;
                uv[0] = {u0, v1};
                uv[1] = {u1, v1};
                uv[2] = {u1, v0};
                uv[3] = {u0, v0};
            }
            drawQuad(t, cmd.corners, uv, cs, cmd.texture ? &cmd.src : nullptr);
            break;
        }
        case DrawCommand::Kind::Gradient: {
            // Corner (s, t) of the unit square gets the colour at g = 0.5 + dot((s, t) − centre, u) / (|ux| + |uy|).
            Vec2 u = cmd.vector;
            float len = u.length();
            if (len > 0) u = u / len;
            float norm = std::fabs(u.x) + std::fabs(u.y);
            if (norm == 0) norm = 1;
            static const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            SDL_Color cs[4];
            for (int i = 0; i < 4; ++i) {
                float g = std::clamp(0.5f + ((unit[i].x - 0.5f) * u.x + (unit[i].y - 0.5f) * u.y) / norm, 0.0f, 1.0f);
                auto lerp = [g](uint8_t a, uint8_t b) { return Uint8(std::lround(a + (float(b) - float(a)) * g)); };
                cs[i] = SDL_Color{lerp(cmd.color.r, cmd.endColor.r), lerp(cmd.color.g, cmd.endColor.g),
                                  lerp(cmd.color.b, cmd.endColor.b), lerp(cmd.color.a, cmd.endColor.a)};
            }
            SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            drawQuad(nullptr, cmd.corners, uv, cs);
            break;
        }
        case DrawCommand::Kind::Text:
            drawText(cmd);
            break;
        case DrawCommand::Kind::ClipPush: {
            SDL_Rect r{int(std::floor(cmd.clip.getMinX())), int(std::floor(float(frameH) - cmd.clip.getMaxY())),
                       int(std::ceil(cmd.clip.size.width)), int(std::ceil(cmd.clip.size.height))};
            if (!clips.empty()) {
                SDL_Rect out;
                if (!SDL_IntersectRect(&clips.back(), &r, &out)) out = SDL_Rect{0, 0, 0, 0};
                r = out;
            }
            clips.push_back(r);
            SDL_RenderSetClipRect(renderer, &clips.back());
            break;
        }
        case DrawCommand::Kind::ClipPop:
            if (!clips.empty()) clips.pop_back();
            SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
            break;
        }
    }

    void drawText(const DrawCommand& cmd) {
        if (!cmd.text) return;
        const TextLayout& layout = *cmd.text;
        int size = std::max(1, int(std::lround(layout.fontSize)));
        SDL_Color cs[4];
        for (auto& c : cs) c = color(cmd.color);
        static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (const TextLine& line : layout.lines) {
            float baseline = layout.height - line.top - layout.ascent;
            for (const PlacedGlyph& g : line.glyphs) {
                if (g.codepoint == ' ' || g.codepoint == '\t') continue;
                const Glyph& glyph = glyphFor(g.face, size, g.codepoint);
                if (!glyph.texture) continue;
                TTF_Font* f = fontFor(g.face, size);
                float top = baseline + float(f ? TTF_FontAscent(f) : size);
                float left = line.x + g.x;
                Vec2 corners[4] = {cmd.transform.apply({left, top - float(glyph.h)}),
                                   cmd.transform.apply({left + float(glyph.w), top - float(glyph.h)}),
                                   cmd.transform.apply({left + float(glyph.w), top}),
                                   cmd.transform.apply({left, top})};
                drawQuad(glyph.texture, corners, uv, cs);
            }
        }
    }
};

Platform::Platform(Options options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {}

Platform::~Platform() = default;

bool Platform::open() {
    Impl& m = *impl_;
    m.frameW = int(options_.windowSize.width);
    m.frameH = int(options_.windowSize.height);
    if (options_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Uint32 flags = options_.offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_Init(flags) != 0) {
        std::fprintf(stderr, "gostop: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    m.sdlStarted = true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "gostop: cannot start SDL_ttf: %s\n", TTF_GetError());
        return false;
    }
    m.ttfStarted = true;
    IMG_Init(IMG_INIT_PNG);
    m.imgStarted = true;

    if (options_.offscreen) {
        m.surface = SDL_CreateRGBSurfaceWithFormat(0, m.frameW, m.frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m.surface) {
            std::fprintf(stderr, "gostop: cannot make an offscreen picture: %s\n", SDL_GetError());
            return false;
        }
        m.renderer = SDL_CreateSoftwareRenderer(m.surface);
        m.audio = std::make_unique<SilentSink>();
    } else {
        Uint32 wflags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
        if (options_.fullscreen) wflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.frameW,
                                    m.frameH, wflags);
        if (!m.window) {
            std::fprintf(stderr, "gostop: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        if (!options_.softwareRenderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
        if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        if (m.renderer) SDL_RenderSetLogicalSize(m.renderer, m.frameW, m.frameH);
        auto mixer = std::make_unique<MixerSink>();
        mixer->open();
        m.audio = std::move(mixer);
    }
    if (!m.renderer) {
        std::fprintf(stderr, "gostop: cannot make a renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool Platform::launch(Application& app) {
    app_ = &app;
    app.makeCurrent();
    Director* director = app.getDirector();
    director->setOpenGLView(GLView::create(options_.title, options_.windowSize));
    director->getTextureCache()->setResourcesDir(options_.resourcesDir);
    director->getSoundPlayer()->setResourcesDir(options_.resourcesDir);
    director->getSoundPlayer()->setSink(impl_->audio.get());
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching();
}

void Platform::renderFrame() {
    Impl& m = *impl_;
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_RenderClear(m.renderer);
    m.clips.clear();
    const DrawList& list = app_->getDirector()->drawScene();
    for (const DrawCommand& cmd : list.commands()) m.drawCommand(cmd);
    m.clips.clear();
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_RenderPresent(m.renderer);
}

void Platform::advanceTo(double seconds) {
    Director* director = app_->getDirector();
    double step = director->getAnimationInterval();
    while (now_ + step / 2 < seconds) {
        director->mainLoop(float(step));
        now_ += step;
        if (onFrame) onFrame(now_);
    }
}

bool Platform::savePng(const std::string& path) {
    Impl& m = *impl_;
    SDL_Surface* shot = m.surface;
    bool own = false;
    if (!shot) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, m.frameW, m.frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot || SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
            return false;
        own = true;
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "gostop: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    if (own) SDL_FreeSurface(shot);
    return ok;
}

Size Platform::defaultWindowSize() {
    Size size(621, 1104);
    bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return size;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) {
        int h = std::min(1104, usable.h - 60);
        size = Size(float(std::lround(h * 0.5625)), float(h));
    }
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

void Platform::toggleFullscreen() {
    if (!impl_->window) return;
    Uint32 f = SDL_GetWindowFlags(impl_->window);
    SDL_SetWindowFullscreen(impl_->window, (f & SDL_WINDOW_FULLSCREEN_DESKTOP) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

namespace {

std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, char('1' + (k - SDLK_KP_1)));
    if (k == SDLK_KP_0) return "0";
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
    switch (k) {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_F11: return "F11";
    case SDLK_SPACE: return "Space";
    default: return {};
    }
}

}  // namespace

int Platform::run() {
    Impl& m = *impl_;
    Director* director = app_->getDirector();
    EventDispatcher* touches = director->getEventDispatcher();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextFrame = last;
    bool background = false;
    bool mouseDown = false;

    auto handle = [&](const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background) {
                background = true;
                touches->cancelAllTouches();
                mouseDown = false;
                app_->applicationDidEnterBackground();
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_EXPOSED) && background) {
                background = false;
                last = SDL_GetPerformanceCounter();
                app_->applicationWillEnterForeground();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                mouseDown = true;
                touches->touchBegan(director->getRunningScene(), 0, Vec2(float(e.button.x), float(m.frameH - e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                touches->touchMoved(0, Vec2(float(e.motion.x), float(m.frameH - e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                touches->touchEnded(0, Vec2(float(e.button.x), float(m.frameH - e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = 1 + int(e.tfinger.fingerId & 0xffff);
            Vec2 p(e.tfinger.x * float(m.frameW), float(m.frameH) - e.tfinger.y * float(m.frameH));
            if (e.type == SDL_FINGERDOWN) touches->touchBegan(director->getRunningScene(), id, p);
            else if (e.type == SDL_FINGERMOTION) touches->touchMoved(id, p);
            else touches->touchEnded(id, p);
            break;
        }
        case SDL_KEYDOWN:
            if (onKey && !e.key.repeat) {
                KeyEvent k{keyName(e.key.keysym.sym), (e.key.keysym.mod & KMOD_CTRL) != 0};
                if (!k.key.empty()) onKey(k);
            }
            break;
        default: break;
        }
    };

    while (!quitRequested_) {
        Uint64 nowCounter = SDL_GetPerformanceCounter();
        if (nowCounter >= nextFrame) {
            double elapsed = double(nowCounter - last) / double(freq);
            last = nowCounter;
            // A long stall (a dragged window, a debugger) is not replayed as one huge step.
            elapsed = std::min(elapsed, 0.25) * options_.speed;
            double c0 = cpuSeconds();
            director->mainLoop(float(elapsed));
            now_ += elapsed;
            if (onFrame) onFrame(now_);
            double c1 = cpuSeconds();
            if (!background) renderFrame();
            if (onFrameTimed) onFrameTimed(c1 - c0, cpuSeconds() - c1);
            Uint64 interval = Uint64(double(director->getAnimationInterval()) * double(freq));
            nextFrame += interval;
            if (nextFrame < nowCounter) nextFrame = nowCounter + interval;
        }
        Uint64 after = SDL_GetPerformanceCounter();
        int waitMs = nextFrame > after ? int((nextFrame - after) * 1000 / freq) : 0;
        if (background) waitMs = std::max(waitMs, 100);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max(1, waitMs))) {
            handle(e);
            while (SDL_PollEvent(&e)) handle(e);
        }
    }
    return 0;
}

}  // namespace engine::sdl
