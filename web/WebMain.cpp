// The game in the page: the calls web/gostop.js makes into the game (start, frames, pointers, keys,
// visibility), the demo player and the state the page shows to its tests.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "controls/Controls.h"
#include "engine/FontSystem.h"
#include "panels/HelpPanel.h"
#include "panels/MyScrollView.h"
#include "table/GameDesk.h"
#include "web/WebPlatform.h"

using namespace engine;

namespace {

std::unique_ptr<GameApp> app;
std::unique_ptr<web::Platform> platform;
bool autoplay = false;
double idleSince = -1;
std::string stateText;

void tapAt(Vec2 p) {
    Director* director = Director::getInstance();
    EventDispatcher* d = director->getEventDispatcher();
    const int id = 99;  // a touch of its own, apart from the pointers'
    d->touchBegan(director->getRunningScene(), id, p);
    d->touchEnded(id, p);
}

// The desktop's demo player: the scripted player's tap once the table has been idle for a moment.
void autoplayTick(double now) {
    GameDesk* desk = GameApp::desk();
    Director* director = Director::getInstance();
    if (!desk || !director || ui::busy(director)) {
        idleSince = -1;
        return;
    }
    if (idleSince < 0) idleSince = now;
    if (now - idleSince < 0.35) return;
    if (auto p = ui::scriptedTap(desk)) {
        idleSince = -1;
        tapAt(*p);
    }
}

void runFrame(double elapsed) {
    platform->frame(elapsed);
    if (autoplay) autoplayTick(platform->now());
}

void point(std::string& out, const char* name, std::optional<Vec2> p) {
    if (!p) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s\"%s\":[%.2f,%.2f]", out.back() == '{' ? "" : ",", name, p->x, p->y);
    out += buf;
}

}  // namespace

extern "C" {

// Starts the game: frame size, platform language, seed (< 0: the browser's crypto source), the
// settings folder, the font table the page put in place, and flags: 1 the demo player, 2 the table's
// diagnostic log. Returns 1 when the game launched.
EMSCRIPTEN_KEEPALIVE int gostop_start(int width, int height, int language, double seed, const char* dataDir,
                                      const char* fontTable, int flags) {
    // The table's diagnostic lines (one per desk card at every play) are for developers: ?log=1.
    setLogEnabled((flags & 2) != 0);
    if (auto table = FontTable::read(fontTable)) FontSystem::instance().setTable(*table);
    else std::fprintf(stderr, "gostop: the font table %s cannot be read; text uses the system's fonts\n", fontTable);
    app = std::make_unique<GameApp>();
    app->setCurrentLanguage(LanguageType(language));
    if (seed >= 0) {
        app->randomSource = seededRandom(uint64_t(seed));
        app->thinkingSeed = thinkingSeedFor(uint64_t(seed));  // the strong computer's own stream
    }
    app->setSettingsFolder(dataDir);
    autoplay = (flags & 1) != 0;
    platform = std::make_unique<web::Platform>(Size(float(width), float(height)), "/res");
    return platform->launch(*app) ? 1 : 0;
}

// One animation frame of `elapsed` seconds, then the picture.
EMSCRIPTEN_KEEPALIVE void gostop_frame(double elapsed) {
    if (!platform) return;
    runFrame(elapsed);
    platform->render();
}

// The virtual clock: whole frames of the animation interval up to `seconds` since launch (as the
// desktop's --at), then the picture.
EMSCRIPTEN_KEEPALIVE void gostop_advance_to(double seconds) {
    if (!platform) return;
    double step = app->getDirector()->getAnimationInterval();
    while (platform->now() + step / 2 < seconds) runFrame(step);
    platform->render();
}

EMSCRIPTEN_KEEPALIVE double gostop_interval() { return app ? app->getDirector()->getAnimationInterval() : 1.0 / 60; }
EMSCRIPTEN_KEEPALIVE void gostop_render() { if (platform) platform->render(); }
EMSCRIPTEN_KEEPALIVE void gostop_pointer(int phase, int id, float x, float y) {
    if (platform) platform->pointer(phase, id, Vec2(x, y));
}
EMSCRIPTEN_KEEPALIVE int gostop_wheel(float x, float y, float notches) {
    return platform && platform->wheel(Vec2(x, y), notches) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void gostop_hidden(int hidden) { if (platform) platform->setHidden(hidden != 0); }

// A desktop key, as the desktop takes it: the rules' scrolling keys ("Up", "Down", "PageUp",
// "PageDown", "Space", "Home", "End"; also held down), then once per press the game's keys ("1".."9",
// "0", "Left", "Right", "G", "S", "Y", "N", "L", "Return", "Escape"). 1 when the key was used.
EMSCRIPTEN_KEEPALIVE int gostop_key(const char* key, int shift, int repeat) {
    if (!platform) return 0;
    if (ui::scrollHelpForKey(GameApp::desk(), key, shift != 0)) return 1;
    if (repeat) return 0;
    if (auto p = ui::pointForKey(GameApp::desk(), key)) {
        tapAt(*p);
        return 1;
    }
    return 0;
}

// The table's state and where its controls are now (frame pixels, origin bottom-left), as JSON.
EMSCRIPTEN_KEEPALIVE const char* gostop_state() {
    GameDesk* desk = GameApp::desk();
    Settings* s = app ? app->getSettings() : nullptr;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"time\":%.4f,\"table\":%s,\"busy\":%s,\"gameState\":%d,\"handPlayable\":%s,\"score\":[%d,%d],"
                  "\"deals\":%d,\"language\":%d,\"controls\":{",
                  platform ? platform->now() : 0.0, desk ? "true" : "false",
                  app && ui::busy(app->getDirector()) ? "true" : "false", desk ? desk->gameState : -1,
                  desk && desk->handPlayable ? "true" : "false", s ? s->getIntegerForKey("score_0", 100000) : 0,
                  s ? s->getIntegerForKey("score_1", 100000) : 0, s ? s->getIntegerForKey("game_count", 0) : 0,
                  s ? s->getIntegerForKey("language", 0) : 0);
    stateText = buf;
    if (desk) {
        // The rules page that is up, and how far it is scrolled (its content offset's height).
        for (HelpPanel* help : {desk->gameHelpPanel, desk->titleHelpPanel}) {
            if (help && help->isVisibleInTree() && help->scrollView) {
                char h[64];
                std::snprintf(h, sizeof h, "\"helpOffset\":%.2f,", help->scrollView->getContentOffset().y);
                stateText.insert(stateText.size() - std::string("\"controls\":{").size(), h);
            }
        }
        point(stateText, "start", ui::startButton(desk));
        point(stateText, "go", ui::goButton(desk));
        point(stateText, "stop", ui::stopButton(desk));
        point(stateText, "yes", ui::yesButton(desk));
        point(stateText, "no", ui::noButton(desk));
        point(stateText, "choice0", ui::choiceCard(desk, 0));
        point(stateText, "choice1", ui::choiceCard(desk, 1));
        point(stateText, "playAgain", ui::resultPlayAgain(desk));
        point(stateText, "resultClose", ui::resultClose(desk));
        point(stateText, "tableAgain", ui::tableAgain(desk));
        point(stateText, "helpClose", ui::helpClose(desk));
        // Where the help buttons and the sound switch lie, whether or not they answer now.
        point(stateText, "titleHelp", ui::titleHelpButton(desk));
        point(stateText, "gameHelp", ui::gameHelpButton(desk));
        point(stateText, "sound", ui::soundSwitch(desk));
        for (int i = 0; i < 10; ++i) {
            std::string name = "hand" + std::to_string(i);
            point(stateText, name.c_str(), ui::handCard(desk, i));
        }
        if (auto t = ui::scriptedControl(desk)) {
            char next[128];
            std::snprintf(next, sizeof next, "%s\"next\":{\"control\":\"%s\",\"at\":[%.2f,%.2f]}",
                          stateText.back() == '{' ? "" : ",", t->control, t->point.x, t->point.y);
            stateText += next;
        }
    }
    stateText += "}}";
    return stateText.c_str();
}

}  // extern "C"

int main() {
    // The page calls gostop_start once its pictures are in place; the runtime stays up for its calls.
    return 0;
}
