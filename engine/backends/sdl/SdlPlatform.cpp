// Map: helpers (CPU clock, graphics device) · Platform: open, launch, render, offscreen clock,
// screenshots, full screen · input and the window's frame loop.
#include "sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "sdl/FontconfigResolver.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlRenderer.h"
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

}  // namespace

struct Platform::Impl {
    std::unique_ptr<Renderer> view = std::make_unique<Renderer>();  // owns the window and what is drawn
    std::unique_ptr<AudioSink> audio;
    MixerSink* mixer = nullptr;            // audio, when it is the mixer
    bool coveringScreen = false;           // full screen without a window manager: the window covers it
    SDL_Rect windowed{};                   // where it was before it covered the screen
    bool sdlStarted = false, ttfStarted = false;

    ~Impl() {
        const bool imgStarted = view->imgStarted;
        view.reset();  // its pictures, glyphs and fonts, the renderer and the window, before the libraries stop
        audio.reset();
        if (ttfStarted) TTF_Quit();
        if (imgStarted) IMG_Quit();
        if (sdlStarted) SDL_Quit();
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
    impl_->view->decodeAhead(paths);
}

Platform::~Platform() = default;

std::string Platform::windowTitle() const {
    if (!options_.title.empty() || !app_) return options_.title;
    return app_->identity().windowTitle;
}

bool Platform::open() {
    Renderer& m = *impl_->view;
    Size size = frameSize();
    m.frameW = int(size.width);
    m.frameH = int(size.height);
    if (options_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Uint32 flags = options_.offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_Init(flags) != 0) {
        logWarning("cannot start SDL: %s", SDL_GetError());
        return false;
    }
    impl_->sdlStarted = true;
    if (TTF_Init() != 0) {
        logWarning("cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }
    impl_->ttfStarted = true;
    if (!m.imgStarted) IMG_Init(IMG_INIT_PNG);
    m.imgStarted = true;
    // Scaled copies (software path): room for three screens of pixels.
    m.scaledBudget = std::size_t(3) * std::size_t(m.frameW) * std::size_t(m.frameH) * 4;

    if (options_.offscreen) {
        m.software = true;
        m.surface = SDL_CreateRGBSurfaceWithFormat(0, m.frameW, m.frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m.surface) {
            logWarning("cannot make an offscreen picture: %s", SDL_GetError());
            return false;
        }
        if (!m.retarget(m.surface)) {
            logWarning("cannot make a renderer: %s", SDL_GetError());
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
    m.window = SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.frameW,
                                m.frameH, wflags);
    if (!m.window) {
        logWarning("cannot open a window: %s", SDL_GetError());
        return false;
    }
    if (options_.fullscreen) {
        setFullscreen(true);
        SDL_ShowWindow(m.window);
    }
    if (m.software) {
        if (!m.prepareWindowTarget()) {
            logWarning("cannot draw into the window: %s", SDL_GetError());
            return false;
        }
    } else {
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
        if (!m.renderer) {
            // No accelerated renderer after all: the software path.
            m.software = true;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!m.prepareWindowTarget()) {
                logWarning("cannot make a renderer: %s", SDL_GetError());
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
    director->setOpenGLView(GLView::create(windowTitle(), frameSize()));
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
    impl_->view->decodeAhead(first);
    return true;
}

void Platform::renderFrame() {
    Director* director = app_->getDirector();
    impl_->view->drawChanges(director->drawScene(), true, director->getRunningScene());
}

void Platform::renderFrameChanges() {
    Director* director = app_->getDirector();
    impl_->view->drawChanges(director->drawScene(), false, director->getRunningScene());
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

// An SDL stream that collects what is written into a byte vector (hidden.unknown.data1), at the
// position kept in hidden.unknown.data2.
std::vector<unsigned char>& streamBytes(SDL_RWops* c) {
    return *static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
}
std::size_t streamAt(SDL_RWops* c) { return reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2); }
void setStreamAt(SDL_RWops* c, std::size_t at) { c->hidden.unknown.data2 = reinterpret_cast<void*>(std::uintptr_t(at)); }

SDL_RWops* memoryWriter(std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    setStreamAt(rw, 0);
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(streamBytes(c).size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(streamAt(c)) : Sint64(streamBytes(c).size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        setStreamAt(c, std::size_t(base + offset));
        return base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
        std::vector<unsigned char>& b = streamBytes(c);
        const std::size_t at = streamAt(c), n = size * count;
        if (b.size() < at + n) b.resize(at + n);
        if (n) std::memcpy(b.data() + at, data, n);
        setStreamAt(c, at + n);
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Writes `bytes` to the file at `path`, checking every write and the close. On failure a file made here
// is removed again; `why` says what failed.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& why) {
    bool made = true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    int err = 0;
    for (std::size_t done = 0; done < bytes.size() && !err;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += std::size_t(n);
    }
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) return true;
    why = std::strerror(err);
    if (made) ::unlink(path.c_str());
    return false;
}

}  // namespace

bool Platform::savePng(const std::string& path) {
    Renderer& m = *impl_->view;
    SDL_Surface* shot = m.software ? m.target : nullptr;
    bool own = false;
    if (!shot) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, m.frameW, m.frameH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return false;
        if (!readRendererPixels(m.renderer, m.frameW, m.frameH, shot->pixels, shot->pitch)) {
            logWarning("cannot read the window's picture for %s", path.c_str());
            SDL_FreeSurface(shot);
            return false;
        }
        own = true;
    }
    // Encoded in memory, then written with every write and the close checked (a full disk shows there).
    std::vector<unsigned char> png;
    SDL_RWops* out = memoryWriter(png);
    bool ok = out && IMG_SavePNG_RW(shot, out, 1) == 0;
    if (!ok) logWarning("cannot write %s: %s", path.c_str(), IMG_GetError());
    if (own) SDL_FreeSurface(shot);
    if (ok) {
        std::string why;
        ok = writeWholeFile(path, png, why);
        if (!ok) logWarning("cannot write the screenshot '%s': %s", path.c_str(), why.c_str());
    }
    return ok;
}

std::vector<uint32_t> Platform::framePixels() {
    Renderer& m = *impl_->view;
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

std::size_t Platform::commandsDrawn() const { return impl_->view->commandsDrawn; }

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
    const Renderer& m = *impl_->view;
    return m.window && (impl_->coveringScreen || (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void Platform::setFullscreen(bool on) {
    Renderer& m = *impl_->view;
    if (!m.window || on == isFullscreen()) return;
    // Asked at every change to full screen: a window manager may have come or gone since.
    if (on ? !withoutWindowManager(m.window) : !impl_->coveringScreen) {
        SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // No window manager to ask: the window itself is moved over the whole screen and back. SDL then
    // knows the window's real size, and the frame is drawn letterboxed in it as in any other window.
    if (on) {
        SDL_GetWindowPosition(m.window, &impl_->windowed.x, &impl_->windowed.y);
        SDL_GetWindowSize(m.window, &impl_->windowed.w, &impl_->windowed.h);
        SDL_Rect screen;
        int display = SDL_GetWindowDisplayIndex(m.window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
        SDL_SetWindowPosition(m.window, screen.x, screen.y);
        SDL_SetWindowSize(m.window, screen.w, screen.h);
        SDL_RaiseWindow(m.window);
    } else {
        SDL_SetWindowSize(m.window, impl_->windowed.w, impl_->windowed.h);
        SDL_SetWindowPosition(m.window, impl_->windowed.x, impl_->windowed.y);
    }
    impl_->coveringScreen = on;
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
    Renderer& m = *impl_->view;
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
    // timer of whole frames, such as a one-second wait, ends on a frame rather than just before one.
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
                if (impl_->mixer) impl_->mixer->open();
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
