#include "Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "engine/TextValues.h"

namespace desktop {

namespace {

using engine::parseNumber;
using engine::parseUnsigned;

bool parseSize(const std::string& s, engine::Size& out) {
    std::string width, height;
    uint64_t w = 0, h = 0;
    if (!engine::splitSize(s, width, height) || !parseUnsigned(width, w) || !parseUnsigned(height, h)) return false;
    if (w < 160 || h < 160 || w > 8192 || h > 8192) return false;
    out = engine::Size(float(w), float(h));
    return true;
}

// stat follows symbolic links, so a link to a folder counts as one; isFile treats links to files
// the same way.
bool isDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string usage() {
    return "Usage: gostop [options]\n"
           "  --size WxH          window size in pixels (portrait, e.g. 621x1104)\n"
           "  --lang LANG         interface language: en, zh, zh-Hant, ja or ko (default: the desktop's)\n"
           "  --data-dir DIR      where the totals and settings are kept (default: ~/.local/share/gostop)\n"
           "  --speed X           game speed, 0.25 to 8 (default 1)\n"
           "  --seed N            deal from a seeded source, to replay the same deals\n"
           "  --autoplay          the computer plays your side too, deal after deal (a demo)\n"
           "  --level LEVEL       the computer's level, classic or strong (kept for later launches)\n"
           "  --screenshot FILE   render offscreen at the time given by --at to a PNG and exit\n"
           "  --at SECONDS        the game time of the screenshot\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --software          use the software renderer\n"
           "  --help, --version\n"
           "Keys: 1-9 and 0 play your cards, Left/Right (or 1/2) choose a card, G/S Go and Stop,\n"
           "Y/N the September question, L the title's level button, Enter play again, Escape close,\n"
           "F11 full screen, Ctrl+Q quit; the rules scroll by wheel, Up/Down, Page Up/Page Down,\n"
           "Space/Shift+Space and Home/End.\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto need = [&](std::size_t& i, const std::string& name, std::string& value) {
        if (i + 1 >= args.size()) {
            r.error = name + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--software") {
            o.softwareRenderer = true;
        } else if (a == "--size") {
            if (!need(i, a, v)) break;
            engine::Size s;
            if (!parseSize(v, s)) r.error = "--size wants WIDTHxHEIGHT between 160 and 8192, not '" + v + "'";
            else o.size = s;
        } else if (a == "--lang") {
            if (!need(i, a, v)) break;
            if (v == "en") o.language = engine::LanguageType::ENGLISH;
            else if (v == "zh" || v == "zh-Hans") o.language = engine::LanguageType::CHINESE;
            else if (v == "zh-Hant") o.language = engine::LanguageType::CHINESE_TRADITIONAL;
            else if (v == "ja") o.language = engine::LanguageType::JAPANESE;
            else if (v == "ko") o.language = engine::LanguageType::KOREAN;
            else r.error = "--lang wants en, zh, zh-Hant, ja or ko, not '" + v + "'";
        } else if (a == "--data-dir") {
            if (!need(i, a, v)) break;
            if (v.empty()) r.error = "--data-dir wants a folder";
            else o.dataDir = v;
        } else if (a == "--speed") {
            if (!need(i, a, v)) break;
            double s = 0;
            if (!parseNumber(v, s) || s < 0.25 || s > 8) r.error = "--speed wants a number from 0.25 to 8, not '" + v + "'";
            else o.speed = s;
        } else if (a == "--seed") {
            if (!need(i, a, v)) break;
            uint64_t s = 0;
            if (!parseUnsigned(v, s)) r.error = "--seed wants a whole number, not '" + v + "'";
            else o.seed = s;
        } else if (a == "--level") {
            if (!need(i, a, v)) break;
            if (auto level = parseLevel(v)) o.level = *level;
            else r.error = "--level wants classic or strong, not '" + v + "'";
        } else if (a == "--screenshot") {
            if (!need(i, a, v)) break;
            if (v.empty()) r.error = "--screenshot wants a file name";
            else o.screenshot = v;
        } else if (a == "--at") {
            if (!need(i, a, v)) break;
            double s = 0;
            if (!parseNumber(v, s) || s < 0 || s > 36000) r.error = "--at wants seconds from 0 to 36000, not '" + v + "'";
            else o.at = s;
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    if (r.error.empty() && o.at && o.screenshot.empty()) r.error = "--at goes with --screenshot";
    if (r.error.empty() && !o.screenshot.empty() && !o.at) r.error = "--screenshot needs --at SECONDS";
    return r;
}

std::string findResources(const std::string& programPath, std::vector<std::string>& tried) {
    std::vector<std::string> candidates;
    // The string is kept exactly as given, because runDesktop compares the result with the
    // variable to tell whether this folder was passed over.
    if (const char* env = std::getenv("GOSTOP_RESOURCES"); env && *env) candidates.push_back(env);
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length. If the link
    // cannot be read, the program path from the command line is used.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, std::size_t(n)) : programPath;
    auto slash = exe.rfind('/');
    // "/usr/bin/gostop" gives "/usr/bin", hence "/usr/bin/resources" and then
    // "/usr/bin/../share/gostop/resources". A name without a slash is looked up from the current
    // folder.
    std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
    candidates.push_back(dir + "/resources");
    candidates.push_back(dir + "/../share/gostop/resources");
#ifdef GOSTOP_INSTALL_RESOURCES
    candidates.push_back(GOSTOP_INSTALL_RESOURCES);
#endif
#ifdef GOSTOP_SOURCE_RESOURCES
    candidates.push_back(GOSTOP_SOURCE_RESOURCES);
#endif
    for (const std::string& c : candidates) {
        // Recorded before the test, so the list is complete for the error message when nothing is
        // found.
        tried.push_back(c);
        if (isDir(c) && isFile(c + "/card_s.png")) return c;
    }
    return {};
}

}  // namespace desktop
