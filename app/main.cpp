// ludmark: the command line (make, verify) and, later, the windows.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return ludmark::runCommandLine(args, std::cout, std::cerr);
}
