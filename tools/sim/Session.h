// One launched game on the headless backend for a simulator run: the application with the seeded
// random source, the harness with its virtual clock, the settings folder, and the recorder watching
// the table. Shared by the scripted run (Simulator.cpp) and the monkey run (Monkey.cpp).
#pragma once

#include <cstdio>
#include <string>

#include "Recorder.h"
#include "Simulator.h"
#include "app/GameApp.h"
#include "headless/Harness.h"

namespace sim {

// The settings folder of a run without --data-dir: a fresh one in memory when the system has a
// memory-backed folder (the store syncs every write, which a disk makes slow), else in /tmp; removed
// when the run ends.
class TempDataFolder {
public:
    // Makes the folder only when `wanted` (a run with --data-dir needs none).
    explicit TempDataFolder(bool wanted = true);
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class Session {
public:
    // `folder`: the settings folder (--data-dir or a TempDataFolder of the caller's).
    Session(const Options& options, Summary& summary, std::FILE* log, const std::string& folder);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Launches the application and lets the splash pass; the table's title face is then up. False
    // (with a violation recorded) when no table was built.
    bool launch();
    // Lets the table run until nothing is left to happen but waiting for the player, for at most
    // maxSeconds: with --fast from one pending event to the next, else frame by frame.
    void settle(double maxSeconds);
    // True while finite actions are pending (flights, delays, panels sliding).
    bool busy();
    // The table accepts a tap on one of the human's hand cards.
    bool humanMayPlay() const;

    const Options& options;
    Summary& summary;
    GameDesk* desk = nullptr;
    engine::headless::Harness& harness() { return harness_; }
    Recorder& recorder() { return recorder_; }

private:
    GameApp app_;
    engine::headless::Harness harness_;
    Recorder recorder_;
};

}  // namespace sim
