// gostop-sim: the headless simulator (see Simulator.h).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "Simulator.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::runMain(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
