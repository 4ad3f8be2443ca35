// Map: helpers (CPU clock, graphics device, picture decoding, decoding ahead) · sound sinks · Impl: pictures, glyphs,
// the software path's scaled copies, drawing a command (software and hardware), the frame signature
// and changed region, drawing and presenting a frame · Platform: open, launch, render, offscreen
// clock, screenshots · input and the window's frame loop.
//
// Two ways to draw the engine's draw list:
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
// first are decoded in parallel. Pictures can also be decoded ahead on worker threads (the first scene's
// from launch on, and any the program names), so that the frame that first shows them only takes them;
// at a change of scene the large pictures the new scene does not show are let go.
//
// The window's frame loop draws a frame only when its draw list differs from the one on screen, and
// with the software path redraws and presents only the region that changed (the bounding rectangle of
// the commands that changed, before and after): a game that waits for a tap, with a light pulsing on the
// table, redraws a strip of the screen, not the screen.
#include "sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FontSystem.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "sdl/FontconfigResolver.h"
#include "sdl/SoftwareCanvas.h"
#include "sdl/WindowManager.h"

namespace engine::sdl {

namespace {

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Whether the machine has a graphics device that a hardware renderer could use. Without one, SDL's
// "accelerated" renderer is OpenGL on a software rasteriser: no faster than our own software path, it
// starts slower, keeps a compiler and a dozen worker threads in memory and burns several cores on every
// frame.
bool hasGraphicsDevice() {
#ifdef __linux__
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::strcmp(soft, "0") != 0)
        return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// A picture decoded to ARGB8888 (safe to run on any thread).
struct Decoded {
    SDL_Surface* surface = nullptr;
    bool opaque = false;  // every pixel's alpha is 255
    std::string error;
};

SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

Decoded decodePicture(const std::string& path) {
    Decoded d;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        d.error = IMG_GetError();
        return d;
    }
    // A picture without an alpha channel or a transparent colour is opaque: no need to look.
    const bool noAlpha = loaded->format->Amask == 0 && !SDL_HasColorKey(loaded) && loaded->format->palette == nullptr;
    d.surface = toArgb(loaded);
    if (!d.surface) {
        d.error = SDL_GetError();
        return d;
    }
    d.opaque = true;
    for (int y = 0; y < d.surface->h && d.opaque && !noAlpha; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(d.surface->pixels) + y * d.surface->pitch);
        for (int x = 0; x < d.surface->w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                d.opaque = false;
                break;
            }
        }
    }
    return d;
}

// Decodes pictures on worker threads ahead of the frame that first shows them (the splash while the
// window opens, the title face and the table while the splash is up). A frame that needs a picture still
// being decoded waits for it; one still waiting in the queue is decoded by the frame itself.
class PictureLoader {
public:
    ~PictureLoader() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.clear();
        }
        for (auto& t : threads_) t.join();
        for (auto& [path, job] : jobs_)
            if (job.result.surface) SDL_FreeSurface(job.result.surface);
    }

    // Queues the pictures (paths) not asked for yet, first come first decoded.
    void request(const std::vector<std::string>& paths) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& p : paths)
            if (jobs_.try_emplace(p).second) queue_.push_back(p);
        if (active_ == 0) {  // the workers of earlier requests have all finished
            for (auto& t : threads_) t.join();
            threads_.clear();
        }
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // Leaves a core to the frame loop (and the display connection being made meanwhile).
        std::size_t most = std::clamp<std::size_t>(cores - 1, 1, 4);
        while (active_ < most && active_ < queue_.size()) {
            ++active_;
            threads_.emplace_back([this] {
                work();
                SDL_TLSCleanup();  // the error message of a picture that failed to decode is kept per thread
            });
        }
    }

    // The picture at `path`, decoded (waiting for a worker that has it in hand); nothing when it was
    // never asked for (or has been taken already).
    std::optional<Decoded> take(const std::string& path) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = jobs_.find(path);
        if (it == jobs_.end()) return std::nullopt;
        if (!it->second.started) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), path));
            jobs_.erase(it);
            lock.unlock();
            return decodePicture(path);
        }
        done_.wait(lock, [&] { return it->second.done; });
        Decoded d = it->second.result;
        jobs_.erase(it);
        return d;
    }

private:
    struct Job {
        bool started = false, done = false;
        Decoded result;
    };

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!queue_.empty()) {
            std::string path = std::move(queue_.front());
            queue_.pop_front();
            jobs_[path].started = true;
            lock.unlock();
            Decoded d = decodePicture(path);
            lock.lock();
            Job& job = jobs_[path];  // only take() erases a started job, after it is done
            job.result = d;
            job.done = true;
            done_.notify_all();
        }
        --active_;
    }

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::unordered_map<std::string, Job> jobs_;  // by path: queued, being decoded, or decoded and not taken
    std::deque<std::string> queue_;
    std::vector<std::thread> threads_;
    std::size_t active_ = 0;
};

// ALSA's library prints its own lines on stderr for every step of a device it cannot open (eight of
// them on a machine without a sound card) before SDL reports the failure. While this is held, those
// lines go nowhere: the game says in one line of its own that it plays without sound. SDL loads the same
// library by the same name, so it shares the handler; without the library nothing is done.
class QuietAlsa {
public:
    QuietAlsa() {
        lib_ = SDL_LoadObject("libasound.so.2");
        if (!lib_) {
            SDL_ClearError();
            return;
        }
        setHandler_ = reinterpret_cast<SetHandler>(SDL_LoadFunction(lib_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignore);
        else SDL_ClearError();
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // ALSA's own handler again
        if (lib_) SDL_UnloadObject(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

// Plays effects through SDL_mixer; each file is loaded on first use and then kept. The device is
// opened on the first sound or right after the first frame is on screen, whichever comes first, so
// that opening it does not delay the first picture. Without a device the one line of the game's notice
// is all that is printed (see QuietAlsa), and the sound subsystem is shut down again.
class MixerSink : public AudioSink {
public:
    void open() {
        if (tried_) return;
        tried_ = true;
        quiet_ = std::make_unique<QuietAlsa>();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "gostop: no sound device (%s); the game plays without sound\n", SDL_GetError());
            if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            quiet_.reset();
            return;
        }
        Mix_Init(MIX_INIT_OGG);
        Mix_AllocateChannels(16);
        ok_ = true;
    }
    ~MixerSink() override {
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        if (ok_) Mix_CloseAudio();
    }
    unsigned play(const std::string& fileName, const std::string& path, bool loop, float /*pitch*/, float pan,
                  float gain) override {
        open();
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
    bool tried_ = false, ok_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unique_ptr<QuietAlsa> quiet_;  // kept while the device is open: ALSA may speak up while playing
};

// Sounds requested while offscreen are dropped (screenshots are silent).
class SilentSink : public AudioSink {
public:
    unsigned play(const std::string&, const std::string&, bool, float, float, float) override { return 0; }
};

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

template <class T>
void put(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// What a frame draws, for comparing it with the frame on screen: each command's signature (the bytes
// that decide its pixels) and the screen rectangle it may touch.
struct FrameRecord {
    std::vector<unsigned char> bytes;
    std::vector<std::size_t> starts;  // command i is bytes[starts[i], starts[i + 1])
    std::vector<SDL_Rect> boxes;
    bool empty() const { return starts.empty(); }
    std::size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
    bool same(const FrameRecord& o, std::size_t i) const {
        std::size_t n = starts[i + 1] - starts[i];
        return n == o.starts[i + 1] - o.starts[i] && std::memcmp(&bytes[starts[i]], &o.bytes[o.starts[i]], n) == 0;
    }
};

}  // namespace

struct Platform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // hardware: draws everything; software: triangles only
    SDL_Surface* surface = nullptr;    // offscreen picture, or the frame when the window's own cannot be used
    bool software = false;
    SoftwareCanvas canvas;
    SDL_Surface* target = nullptr;        // software: where the frame is drawn (surface or the window's)
    SDL_Surface* windowSurface = nullptr;  // software window: the window's own surface
    bool windowChanged = true;             // software window: the window's surface must be fetched again
    bool coveringScreen = false;           // full screen without a window manager: the window covers it
    SDL_Rect windowed{};                   // where it was before it covered the screen
    int frameW = 0, frameH = 0;
    uint64_t frame = 0;                                       // frames drawn
    std::unordered_map<std::string, Picture> pictures;        // by resolved path
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;   // by (file#index, pixel size)
    std::unordered_map<uint64_t, Glyph> glyphs;               // by glyphKey(face, pixel size, code point)
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled;
    std::size_t scaledBytes = 0, scaledBudget = 0;
    std::unique_ptr<AudioSink> audio;
    MixerSink* mixer = nullptr;  // audio, when it is the mixer
    PictureLoader loader;
    const void* shownScene = nullptr;  // the scene of the frame on screen (only compared)
    std::vector<SDL_Rect> clips;  // software: [0] is the region being drawn
    FrameRecord shown, next;
    std::size_t commandsDrawn = 0;  // by the last frame drawn
    bool sdlStarted = false, ttfStarted = false, imgStarted = false;

    ~Impl() {
        for (auto& [k, c] : scaled)
            if (c.pixels) SDL_FreeSurface(c.pixels);
        for (auto& [k, g] : glyphs) release(g.picture);
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        for (auto& [k, p] : pictures) release(p);
        audio.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (ttfStarted) TTF_Quit();
        if (imgStarted) IMG_Quit();
        if (sdlStarted) SDL_Quit();
    }

    static void release(Picture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.pixels) SDL_FreeSurface(p.pixels);
        p.texture = nullptr;
        p.pixels = nullptr;
    }

    // --- pictures ------------------------------------------------------------------------------------

    Picture& addPicture(const Texture2D* tex, Decoded& d) {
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
            std::fprintf(stderr, "gostop: cannot draw picture %s: %s\n", tex->getName().c_str(), d.error.c_str());
        return pictures.emplace(tex->getPath(), p).first->second;
    }

    // The texture of the picture (made from its pixels on first need with the software path).
    SDL_Texture* textureOf(Picture& p) {
        if (!p.texture && p.pixels && renderer) {
            p.texture = SDL_CreateTextureFromSurface(renderer, p.pixels);
            if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        }
        return p.texture;
    }

    Picture* pictureFor(const Texture2D* tex) {
        if (!tex || !tex->isValid()) return nullptr;
        auto it = pictures.find(tex->getPath());
        if (it != pictures.end()) return &it->second;
        std::optional<Decoded> ahead = loader.take(tex->getPath());
        Decoded d = ahead ? *ahead : decodePicture(tex->getPath());
        return &addPicture(tex, d);
    }

    // Notes that the list shows its pictures (also those outside a redrawn region), and decodes those
    // not loaded yet, several at once.
    void preload(const DrawList& list) {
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

    // Large pictures that no frame has shown for a while (the splash, the title face once the table is
    // up) are let go, with their scaled copies, and loaded again if they are ever shown again; one that
    // does come back is kept from then on. Scaled copies unused for as long are let go too.
    static constexpr uint64_t kIdleFrames = 300;  // five seconds of frames at 60 a second
    static constexpr std::size_t kLargePicture = 1 << 20;
    std::unordered_set<std::string> released;  // paths of pictures let go once

    void releaseIdle() {
        if (frame % 60 != 0 || frame < kIdleFrames) return;
        releaseLarge(frame - kIdleFrames, true);
    }

    // Queues the pictures at these paths that are not loaded yet for decoding on other cores.
    void decodeAhead(const std::vector<std::string>& paths) {
        if (!imgStarted) {
            IMG_Init(IMG_INIT_PNG);  // before the workers use it
            imgStarted = true;
        }
        std::vector<std::string> wanted;
        for (const std::string& p : paths)
            if (!pictures.count(p)) wanted.push_back(p);
        loader.request(wanted);
    }

    // At a change of scene: the large pictures the new scene does not show (the splash's) are let go
    // at once rather than five seconds later, and loaded again if they are ever shown again.
    void releaseUnshown() { releaseLarge(frame, false); }

    // Lets go of the large pictures last shown before the given frame, with their scaled copies (and,
    // when asked, of every scaled copy unused since then).
    void releaseLarge(uint64_t shownBefore, bool idleCopiesToo) {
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

    void dropScaledCopiesOver(std::size_t needed) {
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

    // The source rectangle of the picture scaled to dw × dh (mirrored by `flip`), when it has been asked
    // for in the previous frame too; null otherwise (the caller then scales while drawing).
    const SDL_Surface* scaledCopy(const Picture& source, const SDL_Rect& src, int dw, int dh, int flip) {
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

    static uint64_t glyphKey(int face, int size, uint32_t codepoint) {
        return (uint64_t(uint16_t(face)) << 48) | (uint64_t(uint16_t(size)) << 32) | codepoint;
    }

    Glyph& glyphFor(int face, int size, uint32_t codepoint) {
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

    void setClip(const SDL_Rect* r) {
        if (software) canvas.setClip(r);
        else SDL_RenderSetClipRect(renderer, r);
    }

    // Our transforms only translate and scale, so a quad is an axis-aligned rectangle: it is drawn as a
    // plain (scaled, maybe mirrored) copy. Anything else goes through the triangle path.
    // `isPicture`: the picture is a whole picture (its copies may be kept), not a glyph.
    void drawQuad(Picture* picture, bool isPicture, const Vec2 corners[4], const SDL_FPoint uv[4],
                  const SDL_Color colors[4], const Rect* srcPixels = nullptr) {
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

    static SDL_Color color(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

    void drawCommand(const DrawCommand& cmd) {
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

    // --- the frame record and the changed region ---------------------------------------------------

    SDL_Rect boxOf(const DrawCommand& c) const {
        Vec2 pts[4];
        float margin = 1;
        if (c.kind == DrawCommand::Kind::Text) {
            // Glyph pictures may reach past the layout's box (accents, descenders): a generous margin.
            float w = c.text ? c.text->width : 0, h = c.text ? c.text->height : 0;
            margin = 2 + (c.text ? std::ceil(c.text->fontSize) : 0) * std::max(std::fabs(c.transform.a), std::fabs(c.transform.d));
            pts[0] = c.transform.apply({0, 0});
            pts[1] = c.transform.apply({w, 0});
            pts[2] = c.transform.apply({w, h});
            pts[3] = c.transform.apply({0, h});
        } else {
            for (int i = 0; i < 4; ++i) pts[i] = c.corners[i];
        }
        float minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
        for (const Vec2& p : pts) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        int x0 = int(std::floor(minX - margin)), x1 = int(std::ceil(maxX + margin));
        int y0 = int(std::floor(float(frameH) - maxY - margin)), y1 = int(std::ceil(float(frameH) - minY + margin));
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }

    // Everything in the list that decides the pixels of the frame, command by command, as bytes: two
    // commands with equal bytes draw exactly the same pixels.
    void record(const DrawList& list, FrameRecord& out) const {
        out.bytes.clear();
        out.starts.clear();
        out.boxes.clear();
        for (const DrawCommand& c : list.commands()) {
            out.starts.push_back(out.bytes.size());
            out.boxes.push_back(c.kind == DrawCommand::Kind::ClipPush || c.kind == DrawCommand::Kind::ClipPop
                                    ? SDL_Rect{0, 0, 0, 0}
                                    : boxOf(c));
            std::vector<unsigned char>& b = out.bytes;
            put(b, c.kind);
            switch (c.kind) {
            case DrawCommand::Kind::Quad:
                put(b, c.texture);
                if (c.texture) {
                    const std::string& path = c.texture->getPath();
                    put(b, path.size());
                    b.insert(b.end(), path.begin(), path.end());
                    put(b, c.src);
                }
                for (const Vec2& p : c.corners) put(b, p);
                put(b, c.color);
                break;
            case DrawCommand::Kind::Gradient:
                for (const Vec2& p : c.corners) put(b, p);
                put(b, c.color);
                put(b, c.endColor);
                put(b, c.vector);
                break;
            case DrawCommand::Kind::Text:
                put(b, c.transform);
                put(b, c.color);
                if (c.text) {
                    const TextLayout& t = *c.text;
                    put(b, t.fontSize);
                    put(b, t.width);
                    put(b, t.height);
                    put(b, t.ascent);
                    put(b, t.lines.size());
                    for (const TextLine& line : t.lines) {
                        put(b, line.x);
                        put(b, line.top);
                        put(b, line.glyphs.size());
                        for (const PlacedGlyph& g : line.glyphs) {
                            put(b, g.face);
                            put(b, g.codepoint);
                            put(b, g.x);
                        }
                    }
                }
                break;
            case DrawCommand::Kind::ClipPush:
                put(b, c.clip);
                break;
            case DrawCommand::Kind::ClipPop:
                break;
            }
        }
        out.starts.push_back(out.bytes.size());
    }

    // The screen region where `next` differs from `shown` (empty: nothing changed); the whole frame
    // when the lists differ in their length or their clipping.
    SDL_Rect changedRegion() const {
        const SDL_Rect whole{0, 0, frameW, frameH};
        if (shown.empty() || next.size() != shown.size()) return whole;
        SDL_Rect region{0, 0, 0, 0};
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (next.same(shown, i)) continue;
            if (next.boxes[i].w == 0 && next.boxes[i].h == 0) return whole;  // a clip command changed
            region = unite(region, unite(next.boxes[i], shown.boxes[i]));
        }
        if (region.w <= 0 || region.h <= 0) return SDL_Rect{0, 0, 0, 0};
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&region, &whole, &clipped)) return SDL_Rect{0, 0, 0, 0};
        return clipped;
    }

    // --- the frame -----------------------------------------------------------------------------------

    // Whether the list's first command paints every pixel of the frame opaque (a full-screen
    // background picture), so that clearing the frame first would change nothing. Software path only,
    // where a copy lands on whole pixels as computed here.
    bool firstCommandCoversFrame(const DrawList& list) {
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

    // Software window: (re)connects the frame to the window's surface after a change of the window.
    bool prepareWindowTarget() {
        if (!window || !windowChanged) return target != nullptr;
        windowChanged = false;
        windowSurface = SDL_GetWindowSurface(window);
        if (!windowSurface) {
            std::fprintf(stderr, "gostop: cannot draw into the window: %s\n", SDL_GetError());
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

    // Software path: draws into `t` from now on (a new triangle renderer on it; textures made for the
    // old one are dropped).
    bool retarget(SDL_Surface* t) {
        for (auto& [k, p] : pictures)
            if (p.texture) SDL_DestroyTexture(p.texture), p.texture = nullptr;
        if (renderer) SDL_DestroyRenderer(renderer);
        target = t;
        canvas.setTarget(t);
        renderer = SDL_CreateSoftwareRenderer(t);
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return renderer != nullptr;
    }

    // Where the frame appears in the window (the frame scaled to fit, centred, as a logical size).
    SDL_Rect frameInWindow() const {
        int ww = frameW, wh = frameH;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        if (windowSurface) ww = windowSurface->w, wh = windowSurface->h;
        float s = std::min(float(ww) / float(frameW), float(wh) / float(frameH));
        int w = std::max(1, int(std::lround(frameW * s))), h = std::max(1, int(std::lround(frameH * s)));
        return SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
    }

    // A window position (pixels) in frame pixels (origin top-left).
    SDL_FPoint windowToFrame(float x, float y) const {
        if (!software || !window) return SDL_FPoint{x, y};  // the renderer's logical size maps the mouse
        SDL_Rect r = frameInWindow();
        return SDL_FPoint{(x - float(r.x)) * float(frameW) / float(r.w), (y - float(r.y)) * float(frameH) / float(r.h)};
    }

    // The pointer's place in the window (window pixels, as SDL_GetMouseState has it) in the engine's
    // screen coordinates.
    Vec2 pointerToScreen(int x, int y) const {
        SDL_FPoint p{float(x), float(y)};
        if (!software && renderer) SDL_RenderWindowToLogical(renderer, x, y, &p.x, &p.y);
        else p = windowToFrame(p.x, p.y);
        return Vec2(p.x, float(frameH) - p.y);
    }

    // Draws the list: all of it, or only `region` (software path; the rest of the frame is kept).
    // `boxes` are the screen rectangles of the list's commands (its record): a command wholly outside
    // the region is passed over, so that a strip redrawn under a page of text (the rules over the
    // table's pulsing light) does not draw every glyph of the page again.
    void draw(const DrawList& list, const std::vector<SDL_Rect>& boxes, const SDL_Rect* region = nullptr) {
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
                const SDL_Rect& box = boxes[i];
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

    // Draws the list of `scene` where it differs from the frame drawn last (everything when `all`);
    // false when nothing had to be drawn.
    bool drawChanges(const DrawList& list, bool all, const void* scene) {
        record(list, next);
        SDL_Rect region = all ? SDL_Rect{0, 0, frameW, frameH} : changedRegion();
        if (region.w <= 0 || region.h <= 0) return false;
        bool whole = region.w == frameW && region.h == frameH;
        draw(list, next.boxes, software && !whole ? &region : nullptr);
        std::swap(shown, next);
        if (scene != shownScene && shownScene) releaseUnshown();
        shownScene = scene;
        return true;
    }

    // Software path: shows the region of the frame in the window (nothing to do offscreen).
    void present(const SDL_Rect& region) {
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
};

Platform::Platform(Options options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
#ifdef __GLIBC__
    // Pictures are large blocks that come and go (decoded, converted, scaled): taken from the system
    // directly, their memory goes back to it when they are freed instead of staying behind as holes in
    // the heap (a fixed threshold also stops the C library from raising it after each large free).
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    // The sound sink exists from the start, so that the game may be launched before the window opens.
    if (options_.offscreen) {
        impl_->audio = std::make_unique<SilentSink>();
    } else {
        auto mixer = std::make_unique<MixerSink>();
        impl_->mixer = mixer.get();
        impl_->audio = std::move(mixer);
    }
}

Size Platform::frameSize() {
    if (options_.windowSize.width <= 0 || options_.windowSize.height <= 0)
        options_.windowSize = options_.offscreen ? Size(1242, 2208) : defaultWindowSize();
    return options_.windowSize;
}

void Platform::preloadPictures(const std::vector<std::string>& fileNames) {
    TextureCache names(options_.resourcesDir);
    std::vector<std::string> paths;
    for (const std::string& f : fileNames)
        if (std::string p = names.fullPathFor(f); !p.empty()) paths.push_back(p);
    impl_->decodeAhead(paths);
}

Platform::~Platform() = default;

bool Platform::open() {
    Impl& m = *impl_;
    Size size = frameSize();
    m.frameW = int(size.width);
    m.frameH = int(size.height);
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
    if (!m.imgStarted) IMG_Init(IMG_INIT_PNG);
    m.imgStarted = true;
    // Scaled copies (software path): room for three screens of pixels.
    m.scaledBudget = std::size_t(3) * std::size_t(m.frameW) * std::size_t(m.frameH) * 4;

    if (options_.offscreen) {
        m.software = true;
        m.surface = SDL_CreateRGBSurfaceWithFormat(0, m.frameW, m.frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m.surface) {
            std::fprintf(stderr, "gostop: cannot make an offscreen picture: %s\n", SDL_GetError());
            return false;
        }
        if (!m.retarget(m.surface)) {
            std::fprintf(stderr, "gostop: cannot make a renderer: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    // Without a graphics device the software path is the better one (see hasGraphicsDevice);
    // SDL_RENDER_DRIVER, when set, still decides.
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    m.software = options_.softwareRenderer || (asked && std::strcmp(asked, "software") == 0) ||
                 (!(asked && *asked) && !hasGraphicsDevice());
    // The window's own picture then stays in memory (not in an OpenGL texture), where the frame is drawn.
    if (m.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window to start in full screen is shown once it is (see setFullscreen), not first at its size.
    Uint32 wflags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.frameW,
                                m.frameH, wflags);
    if (!m.window) {
        std::fprintf(stderr, "gostop: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    if (options_.fullscreen) {
        setFullscreen(true);
        SDL_ShowWindow(m.window);
    }
    if (m.software) {
        if (!m.prepareWindowTarget()) {
            std::fprintf(stderr, "gostop: cannot draw into the window: %s\n", SDL_GetError());
            return false;
        }
    } else {
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
        if (!m.renderer) {
            // No accelerated renderer after all: the software path.
            m.software = true;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!m.prepareWindowTarget()) {
                std::fprintf(stderr, "gostop: cannot make a renderer: %s\n", SDL_GetError());
                return false;
            }
        } else {
            SDL_RenderSetLogicalSize(m.renderer, m.frameW, m.frameH);
            SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
        }
    }
    return true;
}

bool Platform::launch(Application& app) {
    useFontconfig();  // the desktop finds its fonts through fontconfig
    app_ = &app;
    app.makeCurrent();
    Director* director = app.getDirector();
    director->setOpenGLView(GLView::create(options_.title, frameSize()));
    director->getTextureCache()->setResourcesDir(options_.resourcesDir);
    director->getSoundPlayer()->setResourcesDir(options_.resourcesDir);
    director->getSoundPlayer()->setSink(impl_->audio.get());
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return false;
    // The game's clock runs from here, where the first scene has been made: its first frame is told of
    // the time spent since (opening the window, say).
    launchedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
    launched_ = true;
    // The first scene's pictures are decoded on other cores meanwhile.
    std::vector<std::string> first;
    for (const DrawCommand& c : director->drawScene().commands())
        if (c.texture && c.texture->isValid()) first.push_back(c.texture->getPath());
    impl_->decodeAhead(first);
    return true;
}

void Platform::renderFrame() {
    Director* director = app_->getDirector();
    impl_->drawChanges(director->drawScene(), true, director->getRunningScene());
}

void Platform::renderFrameChanges() {
    Director* director = app_->getDirector();
    impl_->drawChanges(director->drawScene(), false, director->getRunningScene());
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

namespace {

// Reads a hardware renderer's picture into frame-sized memory; false (nothing read) when the window's
// picture is not frame-sized (a resized or fullscreen window), which would not fit.
bool readRendererPixels(SDL_Renderer* renderer, int frameW, int frameH, void* out, int pitch) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w != frameW || h != frameH) return false;
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out, pitch) == 0;
}

}  // namespace

bool Platform::savePng(const std::string& path) {
    Impl& m = *impl_;
    SDL_Surface* shot = m.software ? m.target : nullptr;
    bool own = false;
    if (!shot) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, m.frameW, m.frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return false;
        if (!readRendererPixels(m.renderer, m.frameW, m.frameH, shot->pixels, shot->pitch)) {
            std::fprintf(stderr, "gostop: cannot read the window's picture for %s\n", path.c_str());
            SDL_FreeSurface(shot);
            return false;
        }
        own = true;
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "gostop: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    if (own) SDL_FreeSurface(shot);
    return ok;
}

std::vector<uint32_t> Platform::framePixels() {
    Impl& m = *impl_;
    std::vector<uint32_t> out(std::size_t(m.frameW) * std::size_t(m.frameH));
    if (m.software && m.target) {
        for (int y = 0; y < m.frameH; ++y)
            std::memcpy(&out[std::size_t(y) * std::size_t(m.frameW)], static_cast<Uint8*>(m.target->pixels) + y * m.target->pitch,
                        std::size_t(m.frameW) * 4);
    } else if (!readRendererPixels(m.renderer, m.frameW, m.frameH, out.data(), m.frameW * 4)) {
        out.clear();
    }
    return out;
}

std::size_t Platform::commandsDrawn() const { return impl_->commandsDrawn; }

Size Platform::defaultWindowSizeFor(int usableWidth, int usableHeight) {
    // 9 × k by 16 × k pixels: k = 138 is the design size.
    int k = std::min({138, usableHeight * 9 / 160, usableWidth / 9});
    k = std::max(k, 10);
    return Size(float(9 * k), float(16 * k));
}

Size Platform::defaultWindowSize() {
    Size size(621, 1104);
    // Video stays started for the window that follows (starting it again would connect to the display
    // a second time).
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return size;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        size = defaultWindowSizeFor(usable.w, usable.h);
    return size;
}

bool Platform::isFullscreen() const {
    const Impl& m = *impl_;
    return m.window && (m.coveringScreen || (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void Platform::setFullscreen(bool on) {
    Impl& m = *impl_;
    if (!m.window || on == isFullscreen()) return;
    // Asked at every change to full screen: a window manager may have come or gone since.
    if (on ? !withoutWindowManager(m.window) : !m.coveringScreen) {
        SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // No window manager to ask: the window itself is moved over the whole screen and back. SDL then
    // knows the window's real size, and the frame is drawn letterboxed in it as in any other window.
    if (on) {
        SDL_GetWindowPosition(m.window, &m.windowed.x, &m.windowed.y);
        SDL_GetWindowSize(m.window, &m.windowed.w, &m.windowed.h);
        SDL_Rect screen;
        int display = SDL_GetWindowDisplayIndex(m.window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
        SDL_SetWindowPosition(m.window, screen.x, screen.y);
        SDL_SetWindowSize(m.window, screen.w, screen.h);
        SDL_RaiseWindow(m.window);
    } else {
        SDL_SetWindowSize(m.window, m.windowed.w, m.windowed.h);
        SDL_SetWindowPosition(m.window, m.windowed.x, m.windowed.y);
    }
    m.coveringScreen = on;
    m.windowChanged = true;
}

void Platform::toggleFullscreen() { setFullscreen(!isFullscreen()); }

namespace {

std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, char('1' + (k - SDLK_KP_1)));
    if (k == SDLK_KP_0) return "0";
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
    switch (k) {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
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
    if (launched_) {
        // The clock started at launch (see launch): the first frame is told of the time since.
        using Clock = std::chrono::steady_clock;
        double since = std::chrono::duration<double>(Clock::now() - Clock::time_point(Clock::duration(launchedAt_))).count();
        Uint64 back = Uint64(std::max(0.0, since) * double(freq));
        last = back < last ? last - back : 0;
        launched_ = false;
    }
    // Frames fall on whole animation intervals from launch (a slow frame skips whole intervals), so a
    // timer of whole frames, such as the splash's second, ends on a frame rather than just before one.
    Uint64 nextFrame = last;
    bool firstShown = false;
    bool background = false;
    bool mouseDown = false;
    bool mustDraw = true;  // the window's picture is gone or stale (first frame, exposed, resized)

    // A window position in the engine's screen coordinates (frame pixels, origin bottom-left).
    auto screen = [&](float x, float y) {
        SDL_FPoint p = m.windowToFrame(x, y);
        return Vec2(p.x, float(m.frameH) - p.y);
    };
    // Whether a screen point lies on the frame rather than in the bars beside it (a window of another
    // shape than the frame's shows it letterboxed): a press or a wheel turn in the bars does nothing.
    auto inFrame = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < float(m.frameW) && p.y < float(m.frameH); };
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
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                m.windowChanged = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                mustDraw = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: mustDraw = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                Vec2 p = screen(float(e.button.x), float(e.button.y));
                if (!inFrame(p)) break;
                mouseDown = true;
                touches->touchBegan(director->getRunningScene(), 0, p);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL counts notches turned away from the user; the engine counts them down the page.
            float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.preciseY : -e.wheel.preciseY;
            if (notches == 0) break;
            // The pointer's place in the window, unconverted (unlike a button's with a hardware renderer).
            int wx = 0, wy = 0;
            SDL_GetMouseState(&wx, &wy);
            Vec2 p = m.pointerToScreen(wx, wy);
            if (inFrame(p)) touches->mouseScrolled(director->getRunningScene(), p, notches);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                touches->touchMoved(0, screen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                touches->touchEnded(0, screen(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = 1 + int(e.tfinger.fingerId & 0xffff);
            Vec2 p;
            if (m.software) {
                int ww = m.frameW, wh = m.frameH;
                SDL_GetWindowSize(m.window, &ww, &wh);
                p = screen(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
            } else {  // the renderer's logical size already maps fingers onto the frame
                p = Vec2(e.tfinger.x * float(m.frameW), float(m.frameH) - e.tfinger.y * float(m.frameH));
            }
            if (e.type == SDL_FINGERDOWN && !inFrame(p)) break;
            if (e.type == SDL_FINGERDOWN) touches->touchBegan(director->getRunningScene(), id, p);
            else if (e.type == SDL_FINGERMOTION) touches->touchMoved(id, p);
            else touches->touchEnded(id, p);
            break;
        }
        case SDL_KEYDOWN:
            if (onKey) {
                KeyEvent k{keyName(e.key.keysym.sym), (e.key.keysym.mod & KMOD_CTRL) != 0,
                           (e.key.keysym.mod & KMOD_SHIFT) != 0, e.key.repeat != 0};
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
            bool presented = false;
            if (!background) {
                // Drawn only where the frame looks different from the one on screen.
                if (m.drawChanges(director->drawScene(), mustDraw || m.windowChanged, director->getRunningScene())) {
                    mustDraw = false;
                    presented = true;
                }
            }
            if (onFrameTimed && presented) onFrameTimed(c1 - c0, cpuSeconds() - c1);
            if (onFrameDone && !background) onFrameDone(presented);
            if (presented && !firstShown) {  // once the first picture is on screen
                firstShown = true;
                if (m.mixer) m.mixer->open();
                if (onFirstFrameShown) onFirstFrameShown();
            }
            Uint64 interval = std::max<Uint64>(1, Uint64(double(director->getAnimationInterval()) * double(freq)));
            nextFrame += interval;
            if (nextFrame <= nowCounter) nextFrame += ((nowCounter - nextFrame) / interval + 1) * interval;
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
