#include "Session.h"

#include <cstdlib>

#include "controls/Controls.h"
#include "players/Player.h"
#include "rules/Codes.h"
#include "util/Random.h"

namespace sim {

TempDataFolder::TempDataFolder(bool wanted) {
    if (!wanted) return;
    char pattern[] = "/dev/shm/gostop-sim-XXXXXX";
    // mkdtemp fills in the pattern in place and fails where /dev/shm cannot be used; the harness
    // then makes the folder.
    if (mkdtemp(pattern)) path_ = pattern;
    else path_ = engine::headless::Harness::makeTempFolder("gostop-sim-");
}

TempDataFolder::~TempDataFolder() {
    if (!path_.empty()) engine::headless::Harness::removeFolder(path_);
}

Session::Session(const Options& o, Summary& s, std::FILE* log, const std::string& folder)
    : options(o),
      summary(s),
      harness_(app_, engine::Size(float(o.frameWidth), float(o.frameHeight)), o.resourcesDir, folder),
      recorder_(s, log, [this] { return harness_.now(); }) {
    // The same seeded shuffles as ever; every draw also tells the recorder a shuffle is under way.
    app_.randomSource = [this, draw = seededRandom(o.seed)]() mutable {
        recorder_.noteShuffleDraw();
        return draw();
    };
    app_.thinkingSeed = thinkingSeedFor(o.seed);
}

Session::~Session() {
    // The recorder dies with the session, so the table must not keep a pointer to it.
    if (desk) desk->setObserver(nullptr);
}

bool Session::launch() {
    engine::setLogEnabled(false);  // the table's diagnostic lines would drown the summary
    harness_.launch();
    settle(10);
    desk = GameApp::desk();
    if (!desk) {
        recorder_.violation("state: the table was not built after the splash");
        summary.aborted = true;
        return false;
    }
    desk->level = options.computer;  // for this run only: the stored level is left as it is
    if (options.thinking) desk->thinkingMode = *options.thinking;
    recorder_.desk = desk;
    recorder_.settings = app_.getSettings();
    recorder_.progress.initialMoney = int64_t(desk->players[0]->score) + desk->players[1]->score;
    recorder_.noteTotals();
    desk->setObserver(&recorder_);
    return true;
}

void Session::settle(double maxSeconds) {
    if (options.fast) {
        harness_.runUntilIdle(maxSeconds);
        return;
    }
    engine::Scheduler* scheduler = harness_.director()->getScheduler();
    double end = harness_.now() + maxSeconds;
    while (scheduler->pendingFiniteCount() > 0 && harness_.now() < end) harness_.tick(harness_.frameInterval());
}

bool Session::busy() { return ui::busy(harness_.director()); }

bool Session::humanMayPlay() const {
    return desk && desk->gameState == rules::kDealPlaying && desk->turnPlayer == rules::kHuman && desk->handPlayable &&
           !desk->touchLocked;
}

}  // namespace sim
