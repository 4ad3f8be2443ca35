// gostop: the Go-Stop game on the desktop.
#include <string>
#include <vector>

#include "Desktop.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return desktop::runDesktop(argc > 0 ? argv[0] : "gostop", args);
}
