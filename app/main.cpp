// ludmark: the command line (make, verify, probe) and, later, the windows.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("usage: ludmark --help");
        return 0;
    }
    std::fputs("ludmark: nothing to do yet\n", stderr);
    return 0;
}
