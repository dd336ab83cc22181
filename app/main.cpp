// ludmark: the command line (make, verify); with no arguments, the windows.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/windows_launch.h"

int main(int argc, char** argv) {
    ludmark::holdClosedStandardStreams();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (ludmark::opensWindows(args)) return ludmark::openWindows(args, std::cerr);
    return ludmark::runCommandLine(args, std::cout, std::cerr);
}
