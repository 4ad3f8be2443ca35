#include "Desktop.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "BenchTrace.h"
#include "Options.h"
#include "StartPictures.h"
#include "app/GameApp.h"
#include "controls/Controls.h"
#include "engine/FontSystem.h"
#include "engine/PathCheck.h"
#include "sdl/FontconfigResolver.h"
#include "sdl/SdlPlatform.h"
#include "table/GameDesk.h"

using namespace engine;

namespace desktop {

namespace {

void tapAt(Vec2 p) {
    Director* director = Director::getInstance();
    EventDispatcher* d = director->getEventDispatcher();
    const int id = 99;  // a touch of its own, apart from the mouse's
    d->touchBegan(director->getRunningScene(), id, p);
    d->touchEnded(id, p);
}

// Lays out a line in the table's font while the splash is up, so that the table's labels find the
// font's faces (and the fallback face of the interface's script) open when the table is built.
void warmUpFonts(int language) {
    std::string sample = "AZaz09 -+:,.!?%";
    sample += language == 3 ? "\u70b9\u3042" : language >= 1 && language <= 2 ? "\u70b9\u6578" : language == 4 ? "\uc810" : "";
    FontSystem::instance().layout(sample, "Arial", 40, 0, TextHAlignment::LEFT);
}

// Why the file at `path` cannot be opened for writing, or nothing: tried for real (a file made for the
// try is removed again, an existing one is left as it is), as a folder may refuse what its permissions
// allow (a read-only or virtual file system).
std::string fileCannotBeOpened(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return {};
    }
    if (errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace

bool Autoplayer::tick(double now) {
    GameDesk* desk = GameApp::desk();
    Director* director = Director::getInstance();
    if (!desk || !director || ui::busy(director)) {
        idleSince_ = -1;
        return false;
    }
    if (idleSince_ < 0) idleSince_ = now;
    if (now - idleSince_ < thinkTime) return false;
    auto p = ui::scriptedTap(desk);
    if (!p) return false;
    idleSince_ = -1;
    tapAt(*p);
    return true;
}

int runDesktop(const std::string& programPath, const std::vector<std::string>& args) {
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gostop: %s\nTry 'gostop --help'.\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
#ifdef GOSTOP_VERSION
        std::printf("gostop %s\n", GOSTOP_VERSION);
#else
        std::printf("gostop\n");
#endif
        return 0;
    }
    // The paths given are checked before anything is written or a window opens: a bad one is a bad
    // argument, named with its reason.
    if (!o.dataDir.empty()) {
        if (std::string why = folderProblem(o.dataDir); !why.empty()) {
            std::fprintf(stderr, "gostop: cannot use the data folder '%s': %s\n", o.dataDir.c_str(), why.c_str());
            return 2;
        }
    }
    if (!o.screenshot.empty()) {
        std::string why = newFileProblem(o.screenshot, /*pipesRefused=*/true);
        if (why.empty()) why = fileCannotBeOpened(o.screenshot);
        if (!why.empty()) {
            std::fprintf(stderr, "gostop: cannot write the screenshot '%s': %s\n", o.screenshot.c_str(), why.c_str());
            return 2;
        }
    }
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        if (!ec && !std::filesystem::is_directory(o.dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            std::fprintf(stderr, "gostop: cannot make the data folder '%s': %s\n", o.dataDir.c_str(), ec.message().c_str());
            return 2;
        }
    }
    std::vector<std::string> tried;
    std::string resources = findResources(programPath, tried);
    if (resources.empty()) {
        std::fprintf(stderr, "gostop: cannot find the game's pictures and sounds (a resources folder); looked in:\n");
        for (const auto& t : tried) std::fprintf(stderr, "  %s\n", t.c_str());
        std::fprintf(stderr, "Set GOSTOP_RESOURCES to the folder to use another one.\n");
        return 1;
    }
    // A folder asked for that is not a resources folder is named, not passed over in silence.
    if (const char* env = std::getenv("GOSTOP_RESOURCES"); env && *env && resources != env)
        std::fprintf(stderr, "gostop: GOSTOP_RESOURCES=%s holds no game pictures (no card_s.png); using %s\n", env,
                     resources.c_str());

    const bool offscreen = !o.screenshot.empty();
    // The table's diagnostic lines (one per desk card at every play) are for developers: GOSTOP_LOG=1.
    const char* logEnv = std::getenv("GOSTOP_LOG");
    setLogEnabled(logEnv && *logEnv && std::string(logEnv) != "0");
    GameApp app;
    app.setCurrentLanguage(o.language ? *o.language : languageFromEnvironment());
    if (o.seed) {
        app.randomSource = seededRandom(*o.seed);
        app.thinkingSeed = thinkingSeedFor(*o.seed);
    }
    app.levelChoice = o.level;

    // A screenshot never touches the player's own totals unless a folder is asked for.
    std::string tempData;
    std::string dataDir = o.dataDir;
    if (dataDir.empty() && offscreen) {
        char tmpl[] = "/tmp/gostop-shot-XXXXXX";
        if (char* made = mkdtemp(tmpl)) tempData = dataDir = made;
    }
    if (dataDir.empty()) dataDir = app.defaultSettingsFolder();
    app.setSettingsFolder(dataDir);

    sdl::Options po;
    po.title = app.identity().windowTitle;
    po.windowSize = o.size ? *o.size : Size(0, 0);  // 0 × 0: fits the desktop (1242 × 2208 offscreen)
    po.offscreen = offscreen;
    po.speed = o.speed;
    po.fullscreen = o.fullscreen;
    po.softwareRenderer = o.softwareRenderer;
    po.resourcesDir = resources;
    int code = 0;
    {
        // The font system and fontconfig (its configuration and font list) start on another core
        // meanwhile; the game's launch is the first to use them.
        std::thread fonts([] { sdl::useFontconfig(); });
        sdl::Platform platform(po);
        const int language = GameApp::languageSetting(app.getCurrentLanguage());
        // The splash, the title face and the first deal's table decode on other cores from here on,
        // while the display connection is made and the window opens.
        if (!offscreen) platform.preloadPictures(startPictures(language));
        Autoplayer autoplayer;
        if (o.autoplay) platform.onFrame = [&](double now) { autoplayer.tick(now); };
        auto trace = installBenchTrace(platform);  // only with GOSTOP_BENCH_TRACE set
        platform.onFirstFrameShown = [language] { warmUpFonts(language); };
        platform.onKey = [&](const sdl::KeyEvent& k) {
            // A held key scrolls the rules on; every other key acts once per press.
            if (!k.ctrl && ui::scrollHelpForKey(GameApp::desk(), k.key, k.shift)) return true;
            if (k.repeat) return false;
            if (k.ctrl && k.key == "Q") {
                platform.quit();
                return true;
            }
            if (k.key == "F11") {
                platform.toggleFullscreen();
                return true;
            }
            if (auto p = ui::pointForKey(GameApp::desk(), k.key)) {
                tapAt(*p);
                return true;
            }
            return false;
        };
        // The game is launched before the window opens, as its first scene needs no window: the
        // splash's second runs from the moment the splash is made, also while the window opens.
        platform.frameSize();  // connects to the display when the window's size is to fit it
        fonts.join();
        if (!platform.launch(app)) {
            std::fprintf(stderr, "gostop: the game could not start\n");
            code = 1;
        } else if (trace("launched"), !platform.open()) {
            code = 1;
        } else {
            trace("window-open");
            if (offscreen) {
                platform.advanceTo(*o.at);
                platform.renderFrame();
                code = platform.savePng(o.screenshot) ? 0 : 1;
            } else {
                code = platform.run();
            }
        }
    }
    if (!tempData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempData, ec);
    }
    return code;
}

}  // namespace desktop
