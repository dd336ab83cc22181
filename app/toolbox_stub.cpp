// Placeholder for the headless toolbox until the platform layer lands; delete then.
#include <cstdio>
#include <cstring>

#include "app/toolbox.h"

namespace ludmark {

// Prints the entry's number, not its text, and returns at once without waiting for OK.
int Message(std::int32_t n) { std::fprintf(stderr, "Alert: message %d\n", n); return 0; }
int MessageOld(const unsigned char* text) {
    std::fprintf(stderr, "Alert: %s\n", reinterpret_cast<const char*>(text + 1));
    return 0;
}
void TESetText(const char*, std::int64_t, std::int32_t) {}
// A max of 0 still gets its NUL, as the buffer holds max + 1 bytes.
void GetWindowText(std::int32_t, char* buffer, std::int32_t max) { if (buffer && max >= 0) buffer[0] = 0; }
void TEKey(int, std::int32_t) {}
std::int64_t TEGetLen(std::int32_t) { return 0; }
// Both pointers must be non-null here.
void TEGetSelect(std::int32_t* start, std::int32_t* end, std::int32_t) { *start = 0; *end = 0; }
void SysBeep(std::int32_t) {}

}  // namespace ludmark
