/*
 * Stateless helpers for text, bit masks, rectangles and file positions.
 */
#include "shell/small_routines.h"

#include <sys/types.h>

#include <algorithm>

namespace ludmark {

int isallspace(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
            case ' ':
            case '\t':
            case '\n':
            case '\v':
            case '\f':
            case '\r':
                break;
            default:
                return 0;
        }
    }
    return 1;
}

int IsIn(std::int32_t a, std::int32_t mask) {
    // Zero means present: a 6 with mask 2 gives 0, a 4 with mask 2 gives 1, and an empty mask
    // gives 0.
    return (a & mask) == mask ? 0 : 1;
}

void InsetRect(Rect* rect, std::int32_t dh, std::int32_t dv) {
    if (rect == nullptr) return;
    rect->right = static_cast<std::int16_t>(rect->right - dh);
    rect->bottom = static_cast<std::int16_t>(rect->bottom - dv);
}

int SetFPos(std::FILE* file, std::int32_t, std::int64_t offset) {
    if (file == nullptr || offset < 0) return -1;
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : -1;
}

void GetFPos(std::FILE* file, std::int64_t* position) {
    if (position == nullptr) return;
    *position = file != nullptr ? static_cast<std::int64_t>(::ftello(file)) : -1;
}

std::int64_t fgetline(unsigned char* line, std::FILE* file, std::int64_t count, std::int64_t max,
                      std::size_t capacity) {
    // Two bytes are kept for the length byte and the NUL, and a length byte counts to 255 at most:
    // capacity 256 leaves room for 254.
    const std::size_t room = capacity >= 2 ? std::min<std::size_t>(capacity - 2, 255) : 0;
    std::size_t length = 0;
    std::int64_t position = count;
    while (file != nullptr && position < max) {
        const int byte = std::fgetc(file);
        if (byte == EOF) break;
        ++position;
        // The terminator is counted but not stored. CR and LF each end a line, so a CR LF pair
        // reads as a line and then an empty one.
        if (byte == '\n' || byte == '\r' || byte == '\0') break;
        // Bytes beyond the room are dropped but still counted, so the next call starts at the next
        // line.
        if (length < room) line[1 + length++] = static_cast<unsigned char>(byte);
    }
    if (capacity >= 2) {
        line[0] = static_cast<unsigned char>(length);
        line[1 + length] = '\0';
    } else if (capacity == 1) {
        line[0] = 0;
    }
    return position;
}

}  // namespace ludmark
