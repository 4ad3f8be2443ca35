// Map: pictures · scaled copies (software path) · glyphs · drawing a command (software and hardware) ·
// the frame: its targets, drawing the changes and presenting them.
#include "sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/FontSystem.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine::sdl {

Renderer::~Renderer() {
    for (auto& [k, c] : scaled)
        if (c.pixels) SDL_FreeSurface(c.pixels);
    for (auto& [k, g] : glyphs) release(g.picture);
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    for (auto& [k, p] : pictures) release(p);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
}

void Renderer::release(Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.pixels) SDL_FreeSurface(p.pixels);
    p.texture = nullptr;
    p.pixels = nullptr;
}

// --- pictures ------------------------------------------------------------------------------------

Picture& Renderer::addPicture(const Texture2D* tex, Decoded& d) {
    Picture p;
    p.lastFrame = frame;
    p.keep = released.count(tex->getPath()) != 0;
    if (d.surface) {
        p.opaque = d.opaque;
        p.bytes = std::size_t(d.surface->w) * std::size_t(d.surface->h) * 4;
        if (software) {
            p.pixels = d.surface;
        } else {
            p.texture = SDL_CreateTextureFromSurface(renderer, d.surface);
            if (!p.texture) d.error = SDL_GetError();
            SDL_FreeSurface(d.surface);
        }
        d.surface = nullptr;
    }
    if (!p.texture && !p.pixels)
        logWarning("cannot draw picture %s: %s", tex->getName().c_str(), d.error.c_str());
    return pictures.emplace(tex->getPath(), p).first->second;
}

SDL_Texture* Renderer::textureOf(Picture& p) {
    if (!p.texture && p.pixels && renderer) {
        p.texture = SDL_CreateTextureFromSurface(renderer, p.pixels);
        if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    }
    return p.texture;
}

Picture* Renderer::pictureFor(const Texture2D* tex) {
    if (!tex || !tex->isValid()) return nullptr;
    auto it = pictures.find(tex->getPath());
    if (it != pictures.end()) return &it->second;
    std::optional<Decoded> ahead = loader.take(tex->getPath());
    Decoded d = ahead ? *ahead : decodePicture(tex->getPath());
    return &addPicture(tex, d);
}

void Renderer::preload(const DrawList& list) {
    std::vector<const Texture2D*> missing;
    std::unordered_set<std::string> seen;
    for (const DrawCommand& cmd : list.commands()) {
        const Texture2D* t = cmd.texture;
        if (!t || !t->isValid()) continue;
        auto it = pictures.find(t->getPath());
        if (it != pictures.end()) it->second.lastFrame = frame;
        else if (seen.insert(t->getPath()).second) missing.push_back(t);
    }
    if (missing.size() < 2) return;  // one picture is decoded where it is drawn
    std::vector<Decoded> out(missing.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {  // those decoded ahead (or being decoded) come from the loader
        for (std::size_t i = next++; i < missing.size(); i = next++) {
            const std::string& path = missing[i]->getPath();
            std::optional<Decoded> ahead = loader.take(path);
            out[i] = ahead ? *ahead : decodePicture(path);
        }
    };
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::size_t helpers = std::min<std::size_t>({missing.size(), cores, 8}) - 1;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&] {
            work();
            SDL_TLSCleanup();
        });
    work();
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < missing.size(); ++i) addPicture(missing[i], out[i]);
}

void Renderer::releaseIdle() {
    if (frame % 60 != 0 || frame < kIdleFrames) return;
    releaseLarge(frame - kIdleFrames, true);
}

void Renderer::decodeAhead(const std::vector<std::string>& paths) {
    if (!imgStarted) {
        IMG_Init(IMG_INIT_PNG);  // before the workers use it
        imgStarted = true;
    }
    std::vector<std::string> wanted;
    for (const std::string& p : paths)
        if (!pictures.count(p)) wanted.push_back(p);
    loader.request(wanted);
}

void Renderer::releaseLarge(uint64_t shownBefore, bool idleCopiesToo) {
    std::unordered_set<const Picture*> gone;
    for (auto it = pictures.begin(); it != pictures.end();) {
        Picture& p = it->second;
        if (!p.keep && p.bytes >= kLargePicture && p.lastFrame < shownBefore) {
            gone.insert(&p);
            released.insert(it->first);
            release(p);
            it = pictures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = scaled.begin(); it != scaled.end();) {
        if (gone.count(it->first.source) || (idleCopiesToo && it->second.lastFrame < shownBefore)) {
            scaledBytes -= it->second.bytes;
            if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
            it = scaled.erase(it);
        } else {
            ++it;
        }
    }
}

// --- scaled copies (software path) ---------------------------------------------------------------

void Renderer::dropScaledCopiesOver(std::size_t needed) {
    if (scaledBytes + needed <= scaledBudget) return;
    std::vector<std::pair<uint64_t, ScaledKey>> old;
    for (auto& [k, c] : scaled)
        if (c.pixels && c.lastFrame < frame) old.emplace_back(c.lastFrame, k);
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [when, k] : old) {
        if (scaledBytes + needed <= scaledBudget) break;
        auto it = scaled.find(k);
        scaledBytes -= it->second.bytes;
        SDL_FreeSurface(it->second.pixels);
        scaled.erase(it);
    }
}

const SDL_Surface* Renderer::scaledCopy(const Picture& source, const SDL_Rect& src, int dw, int dh, int flip) {
    ScaledKey key{&source, src.x, src.y, src.w, src.h, dw, dh, flip};
    auto [it, added] = scaled.try_emplace(key);
    ScaledCopy& c = it->second;
    uint64_t last = c.lastFrame;
    c.lastFrame = frame;
    if (c.pixels) return c.pixels;
    if (added || last + 1 < frame) {
        // First asked for: remember it. Forget the requests of sizes that were never asked again.
        if (added && scaled.size() > 4096) {
            for (auto i = scaled.begin(); i != scaled.end();)
                i = !i->second.pixels && i->second.lastFrame + 1 < frame ? scaled.erase(i) : std::next(i);
        }
        return nullptr;
    }
    std::size_t bytes = std::size_t(dw) * std::size_t(dh) * 4;
    dropScaledCopiesOver(bytes);
    if (scaledBytes + bytes > scaledBudget) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    SoftwareCanvas::scale(source.pixels, src, copy, flip);
    c.pixels = copy;
    c.bytes = bytes;
    scaledBytes += bytes;
    return copy;
}

// --- glyphs --------------------------------------------------------------------------------------

TTF_Font* Renderer::fontFor(int face, int size) {
    const std::string& path = FontSystem::instance().facePath(face);
    long index = FontSystem::instance().faceIndexInFile(face);
    auto key = std::make_pair(path + "#" + std::to_string(index), size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // A collection (.ttc) holds several faces: open the one the layout measured.
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), size, index);
    if (!f && !path.empty()) logWarning("cannot open font %s: %s", path.c_str(), TTF_GetError());
    fonts.emplace(key, f);
    return f;
}

uint64_t Renderer::glyphKey(int face, int size, uint32_t codepoint) {
    return (uint64_t(uint16_t(face)) << 48) | (uint64_t(uint16_t(size)) << 32) | codepoint;
}

Glyph& Renderer::glyphFor(int face, int size, uint32_t codepoint) {
    uint64_t key = glyphKey(face, size, codepoint);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    g.ascent = float(size);
    if (TTF_Font* f = fontFor(face, size)) {
        g.ascent = float(TTF_FontAscent(f));
        if (SDL_Surface* s = toArgb(TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255}))) {
            g.w = s->w;
            g.h = s->h;
            if (software) {
                g.picture.pixels = s;
            } else {
                g.picture.texture = SDL_CreateTextureFromSurface(renderer, s);
                if (g.picture.texture) SDL_SetTextureBlendMode(g.picture.texture, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(s);
            }
        }
    }
    return glyphs.emplace(key, g).first->second;
}

// --- drawing a command ---------------------------------------------------------------------------

bool Renderer::outsideClip(const SDL_Vertex* v, int n) const {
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

void Renderer::setClip(const SDL_Rect* r) {
    if (software) canvas.setClip(r);
    else SDL_RenderSetClipRect(renderer, r);
}

void Renderer::drawQuad(Picture* picture, bool isPicture, const Vec2 corners[4], const SDL_FPoint uv[4],
                        const SDL_Color colors[4], const Rect* srcPixels) {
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
        if (software) {
            // Whole pixels, as SDL's software renderer places a copy: position and size each cut to
            // whole pixels on its own (so a moving picture keeps its size, and its scaled copy).
            SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
            if (at.w <= 0 || at.h <= 0) return;
            if (!picture) {
                canvas.fill(at, c);
                return;
            }
            if (!picture->pixels) return;
            SDL_Rect src{0, 0, picture->pixels->w, picture->pixels->h};
            if (srcPixels)
                src = SDL_Rect{int(std::lround(srcPixels->getMinX())), int(std::lround(srcPixels->getMinY())),
                               int(std::lround(srcPixels->size.width)), int(std::lround(srcPixels->size.height))};
            Tint tint{c.r, c.g, c.b, c.a};
            if (isPicture && (at.w != src.w || at.h != src.h || flip)) {
                if (const SDL_Surface* copy = scaledCopy(*picture, src, at.w, at.h, flip)) {
                    canvas.copy(copy, SDL_Rect{0, 0, at.w, at.h}, at, SDL_FLIP_NONE, tint, picture->opaque);
                    return;
                }
            }
            canvas.copy(picture->pixels, src, at, flip, tint, picture->opaque);
            return;
        }
        if (!picture) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            return;
        }
        SDL_Texture* texture = picture->texture;
        if (!texture) return;
        SDL_Rect src;
        SDL_Rect* srcp = nullptr;
        if (srcPixels) {
            src = SDL_Rect{int(std::lround(srcPixels->getMinX())), int(std::lround(srcPixels->getMinY())),
                           int(std::lround(srcPixels->size.width)), int(std::lround(srcPixels->size.height))};
            srcp = &src;
        }
        // An opaque picture drawn opaque needs no blending: the copy gives the same pixels.
        SDL_SetTextureBlendMode(texture, picture->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (flip) SDL_RenderCopyExF(renderer, texture, srcp, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        else SDL_RenderCopyF(renderer, texture, srcp, &dst);
        return;
    }
    // Triangles: SDL's renderer (with the software path, drawing into the same memory at once).
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Texture* texture = picture ? (software ? textureOf(*picture) : picture->texture) : nullptr;
    if (picture && !texture) return;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (software) SDL_RenderSetClipRect(renderer, &canvas.clip());
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    if (software) SDL_RenderFlush(renderer);
}

void Renderer::drawCommand(const DrawCommand& cmd) {
    switch (cmd.kind) {
    case DrawCommand::Kind::Quad: {
        SDL_Color cs[4];
        for (auto& c : cs) c = color(cmd.color);
        SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Picture* picture = nullptr;
        if (cmd.texture) {
            picture = pictureFor(cmd.texture);
            if (!picture || (!picture->texture && !picture->pixels)) return;
            float tw = float(cmd.texture->getPixelsWide()), th = float(cmd.texture->getPixelsHigh());
            float u0 = cmd.src.getMinX() / tw, u1 = cmd.src.getMaxX() / tw;
            float v0 = cmd.src.getMinY() / th, v1 = cmd.src.getMaxY() / th;
            uv[0] = {u0, v1};
            uv[1] = {u1, v1};
            uv[2] = {u1, v0};
            uv[3] = {u0, v0};
        }
        drawQuad(picture, true, cmd.corners, uv, cs, cmd.texture ? &cmd.src : nullptr);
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
        drawQuad(nullptr, false, cmd.corners, uv, cs);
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
        setClip(&clips.back());
        break;
    }
    case DrawCommand::Kind::ClipPop:
        // The software path's first entry is the region being drawn: it stays.
        if (clips.size() > (software ? 1u : 0u)) clips.pop_back();
        setClip(clips.empty() ? nullptr : &clips.back());
        break;
    }
}

void Renderer::drawText(const DrawCommand& cmd) {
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
            Glyph& glyph = glyphFor(g.face, size, g.codepoint);
            if (!glyph.picture.texture && !glyph.picture.pixels) continue;
            float top = baseline + glyph.ascent;
            float left = line.x + g.x;
            Vec2 corners[4] = {cmd.transform.apply({left, top - float(glyph.h)}),
                               cmd.transform.apply({left + float(glyph.w), top - float(glyph.h)}),
                               cmd.transform.apply({left + float(glyph.w), top}),
                               cmd.transform.apply({left, top})};
            drawQuad(&glyph.picture, false, corners, uv, cs);
        }
    }
}

// --- the frame -----------------------------------------------------------------------------------

bool Renderer::firstCommandCoversFrame(const DrawList& list) {
    if (!software || list.commands().empty()) return false;
    const DrawCommand& c = list.commands().front();
    if (c.kind != DrawCommand::Kind::Quad || c.color.a != 255) return false;
    if (c.texture) {
        Picture* p = pictureFor(c.texture);
        if (!p || !p->opaque || !p->pixels) return false;
        if (c.src.getMinX() < -0.5f || c.src.getMinY() < -0.5f || c.src.getMaxX() > float(p->pixels->w) + 0.5f ||
            c.src.getMaxY() > float(p->pixels->h) + 0.5f)
            return false;
    }
    SDL_FPoint a = toScreen(c.corners[0]), b = toScreen(c.corners[1]), t = toScreen(c.corners[2]), d = toScreen(c.corners[3]);
    if (a.y != b.y || t.y != d.y || a.x != d.x || b.x != t.x) return false;
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, d.y), y1 = std::max(a.y, d.y);
    int x = int(x0), y = int(y0), w = int(x1 - x0), h = int(y1 - y0);
    return x <= 0 && y <= 0 && x + w >= frameW && y + h >= frameH;
}

bool Renderer::prepareWindowTarget() {
    if (!window || !windowChanged) return target != nullptr;
    windowChanged = false;
    windowSurface = SDL_GetWindowSurface(window);
    if (!windowSurface) {
        logWarning("cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    Uint32 f = windowSurface->format->format;
    bool direct = windowSurface->w == frameW && windowSurface->h == frameH &&
                  (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(windowSurface);
    SDL_Surface* wanted = direct ? windowSurface : surface;
    if (!direct && !surface) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, frameW, frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        wanted = surface;
    }
    if (wanted != target || !renderer) retarget(wanted);
    return true;
}

bool Renderer::retarget(SDL_Surface* t) {
    for (auto& [k, p] : pictures)
        if (p.texture) SDL_DestroyTexture(p.texture), p.texture = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    target = t;
    canvas.setTarget(t);
    renderer = SDL_CreateSoftwareRenderer(t);
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return renderer != nullptr;
}

SDL_Rect Renderer::frameInWindow() const {
    int ww = frameW, wh = frameH;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (windowSurface) ww = windowSurface->w, wh = windowSurface->h;
    float s = std::min(float(ww) / float(frameW), float(wh) / float(frameH));
    int w = std::max(1, int(std::lround(frameW * s))), h = std::max(1, int(std::lround(frameH * s)));
    return SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
}

SDL_FPoint Renderer::windowToFrame(float x, float y) const {
    if (!software || !window) return SDL_FPoint{x, y};  // the renderer's logical size maps the mouse
    SDL_Rect r = frameInWindow();
    return SDL_FPoint{(x - float(r.x)) * float(frameW) / float(r.w), (y - float(r.y)) * float(frameH) / float(r.h)};
}

Vec2 Renderer::pointerToScreen(int x, int y) const {
    SDL_FPoint p{float(x), float(y)};
    if (!software && renderer) SDL_RenderWindowToLogical(renderer, x, y, &p.x, &p.y);
    else p = windowToFrame(p.x, p.y);
    return Vec2(p.x, float(frameH) - p.y);
}

void Renderer::draw(const DrawList& list, const std::vector<ScreenRect>& boxes, const SDL_Rect* region) {
    ++frame;
    releaseIdle();
    preload(list);
    commandsDrawn = 0;
    if (software) {
        if (window && !prepareWindowTarget()) return;
        const SDL_Rect whole{0, 0, frameW, frameH};
        SDL_Rect base = region ? *region : whole;
        clips.assign(1, base);
        canvas.setClip(&base);
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        if (!firstCommandCoversFrame(list)) canvas.fill(base, SDL_Color{0, 0, 0, 255});
        const auto& commands = list.commands();
        for (std::size_t i = 0; i < commands.size(); ++i) {
            // Clip commands (an empty box) always count: they shape what follows.
            const SDL_Rect box{boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h};
            if (region && (box.w > 0 || box.h > 0) && !SDL_HasIntersection(&box, &base)) continue;
            drawCommand(commands[i]);
            ++commandsDrawn;
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        clips.clear();
        present(base);
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    clips.clear();
    for (const DrawCommand& cmd : list.commands()) drawCommand(cmd);
    commandsDrawn = list.commands().size();
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderPresent(renderer);
}

bool Renderer::drawChanges(const DrawList& list, bool all, const void* scene) {
    next.record(list, frameH);
    const ScreenRect changed = all ? ScreenRect{0, 0, frameW, frameH} : changedRegion(shown, next, frameW, frameH);
    SDL_Rect region{changed.x, changed.y, changed.w, changed.h};
    if (region.w <= 0 || region.h <= 0) return false;
    bool whole = region.w == frameW && region.h == frameH;
    draw(list, next.boxes(), software && !whole ? &region : nullptr);
    std::swap(shown, next);
    if (scene != shownScene && shownScene) releaseUnshown();
    shownScene = scene;
    return true;
}

void Renderer::present(const SDL_Rect& region) {
    if (!window || !windowSurface) return;
    if (target == windowSurface) {
        SDL_UpdateWindowSurfaceRects(window, &region, 1);
        return;
    }
    SDL_Rect at = frameInWindow();
    SDL_FillRect(windowSurface, nullptr, SDL_MapRGB(windowSurface->format, 0, 0, 0));
    SDL_BlitScaled(surface, nullptr, windowSurface, &at);
    SDL_UpdateWindowSurface(window);
}

}  // namespace engine::sdl
