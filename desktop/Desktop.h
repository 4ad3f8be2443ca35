// The desktop program: the game in an SDL2 window (or rendered offscreen for a screenshot).
#pragma once

#include <string>
#include <vector>

namespace desktop {

// Runs the program with its arguments (without the program name); returns the exit code:
// 0 done, 1 the game could not start (message on stderr), 2 bad command line.
int runDesktop(const std::string& programPath, const std::vector<std::string>& args);

// The demo player: taps what the scripted player would, once the table has been idle for a moment.
class Autoplayer {
public:
    // Called every frame with the virtual time; returns true when it tapped.
    bool tick(double now);
    double thinkTime = 0.35;

private:
    double idleSince_ = -1;
};

}  // namespace desktop
