// GS1 element-string compaction (ISO/IEC 24723 composite methods, ISO/IEC
// 24724 DataBar Expanded methods and modes).  Our own choices: the look-ahead
// rules of the mode switches, the AI 90 handling and '^' (an alphanumeric
// character that returns to numeric mode).
#include "matrix/gs1_compaction.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/linear/gs1_filter.h"

namespace ludmark {

namespace {

constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[c] = 13;
    t['#'] = 15;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = 12;
    for (const char c : {'*', ',', '-', '.', '/', '^'}) t[static_cast<unsigned char>(c)] = 12;
    for (const char c : {' ', '!', '"', '%', '&', '\'', '(', ')', '+', ':', ';', '<', '=', '>', '?', '_'})
        t[static_cast<unsigned char>(c)] = 8;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = 8;
    t[0] = 128;
    return t;
}
constexpr auto kClasses = makeClasses();

// True on a thread while fittingLength tries starts of the data: the faults
// of those trials are expected and not noted.
thread_local bool probing = false;

void note(const std::string& text) {
    if (!probing) platform::diagnostic(text);
}

constexpr std::uint8_t kNumeric = 1, kFnc1 = 2, kAlnum = 4, kEnd = 128;

enum Mode : int { NUM = 1, ALNU = 2, ISO = 3, ALPH = 4, DONE = 5 };

// The letters that the short AI 90 field can name (index in 4 bits).
constexpr const char* alphaTbl = "BDHIJKLNPQRSTVWZ";

struct CompactState {
    const CompactionTarget* target = nullptr;
    char* data = nullptr;
    int pos = 0;
    std::uint8_t* bits = nullptr;
    int bitPos = 0;
    int mode = NUM;
    int ai90Next = 0;     // the AI after AI 90: 0 none, 2 AI 21, 3 AI 8004
    int ai90Number = -1;  // -1 when the AI 90 test failed
    int ai90Letter = 0;
    bool failed = false;  // a character no mode takes (the callers check before)
};

std::uint8_t cls(const CompactState& s, int at) {
    return iswhat[static_cast<unsigned char>(s.data[at])];
}
bool isDigitAt(const CompactState& s, int at) {
    return s.data[at] >= '0' && s.data[at] <= '9';
}

void put(CompactState& s, int count, int value) {
    putBits(s.bits, s.bitPos, count, value);
    s.bitPos += count;
}

int freeBits(const CompactState& s) {
    int size = 0;
    return getUnusedBitCnt(*s.target, s.bitPos, &size);
}

int numValue(char c) {
    return c == '#' ? 10 : c - '0';
}

// Twelve digits as four 10-bit groups of three.
void cnv12(const char* d, std::uint8_t* bits, int& bitPos) {
    for (int g = 0; g < 4; ++g) {
        const int v = (d[3 * g] - '0') * 100 + (d[3 * g + 1] - '0') * 10 + (d[3 * g + 2] - '0');
        putBits(bits, bitPos, 10, v);
        bitPos += 10;
    }
}

void cnv13(const char* d, std::uint8_t* bits, int& bitPos) {
    putBits(bits, bitPos, 4, d[0] - '0');
    bitPos += 4;
    cnv12(d + 1, bits, bitPos);
}

bool allDigits(const char* d, int n) {
    for (int i = 0; i < n; ++i)
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

long digitsValue(const char* d, int n) {
    long v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (d[i] - '0');
    return v;
}

// ---- modes ------------------------------------------------------------------

int procNUM(CompactState& s) {
    const char c = s.data[s.pos];
    if (cls(s, s.pos) & kEnd) {
        const int f = freeBits(s);
        if (f > 0) put(s, f < 4 ? f : 4, 0);
        return DONE;
    }
    const std::uint8_t next = cls(s, s.pos + 1);
    if (isDigitAt(s, s.pos) && (next & kEnd)) {
        ++s.pos;
        const int f = freeBits(s);
        if (f >= 4 && f <= 6) {
            put(s, 4, c - '0' + 1);
            if (f > 4) put(s, f - 4, 0);
        } else {
            put(s, 7, 11 * (c - '0') + 10 + 8);
            int r = freeBits(s);
            if (r < 0) r = 4;
            if (r > 0) put(s, r < 4 ? r : 4, 0);
        }
        return DONE;
    }
    if ((cls(s, s.pos) & kNumeric) && (next & kNumeric) && !(c == '#' && s.data[s.pos + 1] == '#')) {
        put(s, 7, 11 * numValue(c) + numValue(s.data[s.pos + 1]) + 8);
        s.pos += 2;
        return NUM;
    }
    put(s, 4, 0);
    return ALNU;
}

int procALNU(CompactState& s) {
    const char c = s.data[s.pos];
    const std::uint8_t k = cls(s, s.pos);
    if (k & kEnd) return DONE;
    if (!(k & kAlnum)) {
        put(s, 5, 4);  // 00100: to ISO/IEC 646
        return ISO;
    }
    if (isDigitAt(s, s.pos) && s.data[s.pos + 1] != '#') {
        // Back to numeric before six numeric characters, or four to the end.
        int run = 1;
        bool ends = false;
        for (int i = 1; i <= 5; ++i) {
            const std::uint8_t n = cls(s, s.pos + i);
            if (n & kEnd) {
                ends = true;
                break;
            }
            if (!(n & kNumeric)) break;
            ++run;
        }
        if (run == 6 || (ends && run >= 4)) {
            put(s, 3, 0);
            return NUM;
        }
    }
    ++s.pos;
    if (c == '#') {
        put(s, 5, 15);
        return NUM;
    }
    if (c >= '0' && c <= '9') {
        put(s, 5, c - '0' + 5);
    } else if (c >= 'A' && c <= 'Z') {
        put(s, 6, c - 'A' + 32);
    } else {
        static constexpr const char* kPunct = "*,-./^";
        const char* at = std::strchr(kPunct, c);
        put(s, 6, 58 + static_cast<int>(at - kPunct));
        if (c == '^') return NUM;
    }
    return ALNU;
}

int isoCode(char c) {
    static constexpr const char* k8 = "!\"%&'()*+,-./:;<=>?_ ^";
    const char* at = std::strchr(k8, c);
    return at != nullptr && c != 0 ? 232 + static_cast<int>(at - k8) : -1;
}

int procISO(CompactState& s) {
    const char c = s.data[s.pos];
    const std::uint8_t k = cls(s, s.pos);
    if (k & kEnd) return DONE;
    if ((k & kAlnum) && c != '#') {
        int run = 0;
        while (cls(s, s.pos + run) & kNumeric) ++run;
        int following = 0;  // alphanumeric-mode characters after c
        bool ends = false;
        bool stopped = false;
        for (int i = 1; i <= 9; ++i) {
            const std::uint8_t n = cls(s, s.pos + i);
            if (n & kEnd) {
                ends = true;
                break;
            }
            if (!(n & kAlnum)) {
                stopped = true;
                break;
            }
            ++following;
        }
        if (!stopped) {
            if (run >= 4) {
                put(s, 3, 0);
                return NUM;
            }
            if (!ends || following >= 4) {
                put(s, 5, 4);
                return ALNU;
            }
        }
    }
    ++s.pos;
    if (c == '#') {
        put(s, 5, 15);
        return NUM;
    }
    if (c >= '0' && c <= '9') {
        put(s, 5, c - '0' + 5);
    } else if (c >= 'A' && c <= 'Z') {
        put(s, 7, c - 'A' + 64);
    } else if (c >= 'a' && c <= 'z') {
        put(s, 7, c - 'a' + 90);
    } else if (const int v = isoCode(c); v >= 0) {
        put(s, 8, v);
        if (c == '^') return NUM;
    } else {
        s.failed = true;  // refused by the callers before compaction
        return DONE;
    }
    return ISO;
}

int procALPH(CompactState& s) {
    const char c = s.data[s.pos];
    if (c >= 'A' && c <= 'Z') {
        put(s, 5, c - 'A');
        ++s.pos;
        return ALPH;
    }
    if (c >= '0' && c <= '9') {
        put(s, 6, 52 + (c - '0'));
        ++s.pos;
        return ALPH;
    }
    if (c == '#') {
        put(s, 5, 31);
        ++s.pos;
        return NUM;
    }
    int size = 0;
    const int f = getUnusedBitCnt(*s.target, s.bitPos, &size);
    if (f > 0) put(s, f < 5 ? f : 5, 31 >> (5 - (f < 5 ? f : 5)));
    return NUM;
}

int runMode(CompactState& s) {
    switch (s.mode) {
        case NUM:
            return procNUM(s);
        case ALNU:
            return procALNU(s);
        case ISO:
            return procISO(s);
        case ALPH:
            return procALPH(s);
        default:
            return -1;
    }
}

// ---- AI 90 (composite method "11") --------------------------------------------

// The number field gives back its digits without leading zeros (none for 0),
// so AI 90 data whose digits start with '0' take the general method instead.
bool testAI90(CompactState& s) {
    const char* d = s.data;
    if (d[0] != '9' || d[1] != '0') return false;
    int i = 2, number = 0;
    while (i < 5 && d[i] >= '0' && d[i] <= '9') number = number * 10 + (d[i++] - '0');
    if (d[i] < 'A' || d[i] > 'Z' || (i > 2 && d[2] == '0')) {
        s.ai90Number = -1;
        return false;
    }
    s.ai90Number = number;
    s.ai90Letter = d[i];
    s.pos = i + 1;
    return true;
}

int nextAI(const char* after) {
    if (after[0] == '2' && after[1] == '1') return 2;
    if (std::strncmp(after, "8004", 4) == 0) return 3;
    return 0;
}

// Writes the AI 90 fields and returns the mode its data start in.
int procAI90(CompactState& s) {
    int u = 0;
    bool other = false;
    int firstNonDigit = -1;
    int i = s.pos;
    for (; s.data[i] != 0 && s.data[i] != '#' && s.data[i] != '^'; ++i) {
        const char c = s.data[i];
        if (c >= 'A' && c <= 'Z') {
            ++u;
        } else if (c >= '0' && c <= '9') {
            --u;
        } else {
            other = true;
        }
        if (firstNonDigit < 0 && (c < '0' || c > '9')) firstNonDigit = i - s.pos;
    }
    if (other) u = -1;
    s.ai90Next = s.data[i] == '#' ? nextAI(s.data + i + 1) : 0;

    int mode = NUM;
    if (u >= 1) {
        put(s, 2, 3);
        mode = ALPH;
    } else if (firstNonDigit >= 0 && firstNonDigit < 4) {
        put(s, 1, 0);
        mode = ALNU;
    } else {
        put(s, 2, 2);
        mode = NUM;
    }
    if (s.ai90Next == 2) {
        put(s, 2, 2);
    } else if (s.ai90Next == 3) {
        put(s, 2, 3);
    } else {
        put(s, 1, 0);
    }
    const char* at = std::strchr(alphaTbl, s.ai90Letter);
    if (s.ai90Number < 31 && at != nullptr) {
        put(s, 5, s.ai90Number);
        put(s, 4, static_cast<int>(at - alphaTbl));
    } else {
        put(s, 5, 31);
        put(s, 10, s.ai90Number);
        put(s, 5, s.ai90Letter - 'A');
    }
    return mode;
}

bool ai90Ended(const CompactState& s) {
    if (s.mode == DONE) return true;
    if (s.pos >= 1 && (s.data[s.pos - 1] == '#' || s.data[s.pos - 1] == '^')) return true;
    return s.pos >= 2 && s.data[s.pos - 2] == '#';
}

void encodeAI90(CompactState& s) {
    const int dataStart = s.pos;
    for (;;) {
        if (s.mode == NUM && s.ai90Next != 0 && s.data[s.pos] == '#') {
            // Pair the FNC1 with the first data character of AI 21 / AI 8004.
            const int aiLen = s.ai90Next == 2 ? 2 : 4;
            const int first = s.pos + 1 + aiLen;
            if (static_cast<int>(std::strlen(s.data)) > first) s.data[s.pos + 1] = s.data[first];
        }
        const int next = runMode(s);
        if (next < 0) {
            s.mode = next;
            return;
        }
        s.mode = next;
        if (s.pos > dataStart && ai90Ended(s)) break;
        if (s.mode == DONE || s.failed) break;
    }
    if (s.mode != DONE && s.ai90Next != 0) {
        const int skip = s.ai90Next == 2 ? 2 : 4;
        const int len = static_cast<int>(std::strlen(s.data));
        s.pos = s.pos + skip > len ? len : s.pos + skip;
    }
}

// ---- methods ---------------------------------------------------------------------

int doMethods(CompactState& s) {
    char* d = s.data;
    const std::size_t len = std::strlen(d);
    if (len >= 8 && d[0] == '1' && (d[1] == '1' || d[1] == '7') && allDigits(d + 2, 6)) {
        put(s, 2, 2);  // method 10
        put(s, 16, yymmdd(d + 2));
        put(s, 1, d[1] == '7' ? 1 : 0);
        if (len >= 10 && d[8] == '1' && d[9] == '0' && d[10] != '#') {
            s.pos = 10;  // AI 10 follows without its AI
        } else {
            d[7] = '#';
            s.pos = 7;
        }
        return NUM;
    }
    if (len >= 3 && d[0] == '1' && d[1] == '0' && d[2] != '#') {
        // A batch number first: method 10 without a date (11) carries AI 10
        // in 4 bits where method 0 takes 8.
        put(s, 2, 2);
        put(s, 2, 3);
        s.pos = 2;
        return NUM;
    }
    if (len >= 2 && d[0] == '9' && d[1] == '0' && testAI90(s)) {
        put(s, 2, 3);  // method 11
        s.mode = procAI90(s);
        encodeAI90(s);
        return s.mode;
    }
    put(s, 1, 0);  // method 0
    s.pos = 0;
    return NUM;
}

int doLinMethods(const char* d, int& pos, std::uint8_t* bits, int& bitPos) {
    const int len = static_cast<int>(std::strlen(d));
    const bool gtin9 = len >= 16 && std::strncmp(d, "019", 3) == 0 && allDigits(d + 2, 14);
    const bool weightOk = len >= 26 && allDigits(d + 16, 10);
    const long w = weightOk ? digitsValue(d + 20, 6) : -1;
    auto emit = [&](int count, long value) {  // fields above 16 bits go in two writes
        if (count > 16) {
            putBits(bits, bitPos, count - 16, static_cast<int>(value >> 16));
            bitPos += count - 16;
            count = 16;
        }
        putBits(bits, bitPos, count, static_cast<int>(value & 0xFFFF));
        bitPos += count;
    };
    if (gtin9 && len == 26 && weightOk) {
        if (std::strncmp(d + 16, "3103", 4) == 0 && w < 32768) {
            emit(4, 4);
            cnv12(d + 3, bits, bitPos);
            emit(15, w);
            pos = 26;
            return NUM;
        }
        if (std::strncmp(d + 16, "3202", 4) == 0 && w <= 9999) {
            emit(4, 5);
            cnv12(d + 3, bits, bitPos);
            emit(15, w);
            pos = 26;
            return NUM;
        }
        if (std::strncmp(d + 16, "3203", 4) == 0 && w < 22768) {
            emit(4, 5);
            cnv12(d + 3, bits, bitPos);
            emit(15, w + 10000);
            pos = 26;
            return NUM;
        }
    }
    if (gtin9 && len >= 21 && std::strncmp(d + 16, "392", 3) == 0 && d[19] >= '0' && d[19] <= '3') {
        emit(5, 12);  // 01100
        emit(2, 0);
        cnv12(d + 3, bits, bitPos);
        emit(2, d[19] - '0');
        pos = 20;
        return NUM;
    }
    if (gtin9 && len >= 24 && std::strncmp(d + 16, "393", 3) == 0 && d[19] >= '0' && d[19] <= '3' &&
        allDigits(d + 20, 3)) {
        emit(5, 13);  // 01101
        emit(2, 0);
        cnv12(d + 3, bits, bitPos);
        emit(2, d[19] - '0');
        emit(10, digitsValue(d + 20, 3));
        pos = 23;
        return NUM;
    }
    const bool weight310x320x =
        gtin9 && weightOk && d[16] == '3' && (d[17] == '1' || d[17] == '2') && d[18] == '0' && w <= 99999;
    if (weight310x320x && len == 26) {
        emit(7, d[17] == '2' ? 57 : 56);  // 0111001 / 0111000
        cnv12(d + 3, bits, bitPos);
        emit(20, (d[19] - '0') * 100000L + w);
        emit(16, 38400);  // no date
        pos = 26;
        return NUM;
    }
    if (weight310x320x && len == 34 && d[26] == '1' &&
        (d[27] == '1' || d[27] == '3' || d[27] == '5' || d[27] == '7') && allDigits(d + 28, 6)) {
        const int dateAi = (d[27] - '1') / 2;
        emit(7, 56 + 2 * dateAi + (d[17] == '2' ? 1 : 0));
        cnv12(d + 3, bits, bitPos);
        emit(20, (d[19] - '0') * 100000L + w);
        emit(16, yymmdd(d + 28));
        pos = 34;
        return NUM;
    }
    if (len >= 16 && d[0] == '0' && d[1] == '1' && allDigits(d + 2, 13)) {
        emit(1, 1);
        emit(2, 0);
        cnv13(d + 2, bits, bitPos);
        pos = 16;  // the check digit is implied
        return NUM;
    }
    emit(2, 0);
    emit(2, 0);
    pos = 0;
    return NUM;
}

int insertPad(CompactState& s) {
    int size = -1;
    const int f = getUnusedBitCnt(*s.target, s.bitPos, &size);
    if (f < 0) return -1;
    for (int left = f; left > 0; left -= 5) {
        const int n = left < 5 ? left : 5;
        put(s, n, 4 >> (5 - n));  // 00100, its first n bits
    }
    return size;
}

}  // namespace

const std::array<std::uint8_t, 256> iswhat = kClasses;

bool putBits(std::uint8_t* bits, int pos, int count, int value) {
    if (pos < 0 || count < 0 || pos + count > kCompactBits || count > 16) {
        note("putBits error, " + formatInt(pos) + ", " + formatInt(count));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int at = pos + i;
        const auto mask = static_cast<std::uint8_t>(0x80 >> (at & 7));
        if ((value >> (count - 1 - i)) & 1)
            bits[at >> 3] = static_cast<std::uint8_t>(bits[at >> 3] | mask);
        else
            bits[at >> 3] = static_cast<std::uint8_t>(bits[at >> 3] & ~mask);
    }
    return true;
}

int fittingLength(const char* data, const CompactionTarget& target) {
    const std::string_view text(data);
    struct Probe {
        Probe() { probing = true; }
        ~Probe() { probing = false; }
    } quiet;
    const auto fits = [&](std::size_t n) {
        char work[kCompactBits + 32] = {};  // pack rewrites a few characters (and reads ahead): a copy
        std::memcpy(work, text.data(), n);
        std::uint8_t bits[kCompactBytes] = {};
        return pack(work, bits, target) >= 0;
    };
    // kCompactBits characters never fit: a digit takes 3.5 bits at least.
    std::size_t lo = 0, hi = std::min<std::size_t>(text.size(), kCompactBits);
    if (hi == text.size() && fits(hi)) return static_cast<int>(hi);
    while (lo + 1 < hi) {  // lo fits (or is 0), hi does not
        const std::size_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return static_cast<int>(lo);
}

std::string chosenTypeName(std::string_view fallback) {
    return typeNameAsChosen(fallback);
}

std::string primaryDataRefusal(std::string_view type, std::size_t length) {
    return "Primary data exceeds 13 digits: " + std::string(type) +
           " takes at most 13 digits before any '|' (its check digit is worked out), not " +
           formatInt(static_cast<std::int64_t>(length)) + ".";
}

std::string gs1CharacterRefusal(std::string_view type, std::string_view data, std::size_t bad,
                                std::string_view part) {
    return gs1CharacterRefusalAt(type, data, bad, part);
}

int getUnusedBitCnt(const CompactionTarget& target, int bitCount, int* size) {
    if (target.linFlag == 1) {
        if (bitCount >= 253) return -1;
        int s = (bitCount + 11) / 12;
        if (s < 3) s = 3;
        // A last row of one symbol character is not allowed: take one more.
        if (target.rowWidth > 0 && (s + 1) % target.rowWidth == 1) ++s;
        if (s > 21) return -1;  // DataBar Expanded holds at most 21 data characters
        *size = s;
        return 12 * s - bitCount;
    }
    const std::int32_t* sizes = target.CCSizes;
    if (sizes == nullptr) return -1;
    for (int i = 0; sizes[i] != 0; ++i) {
        if (sizes[i] >= bitCount) {
            *size = i;
            return sizes[i] - bitCount;
        }
    }
    return -1;
}

int yymmdd(const char* d) {
    const int yy = (d[0] - '0') * 10 + (d[1] - '0');
    const int mm = (d[2] - '0') * 10 + (d[3] - '0');
    const int dd = (d[4] - '0') * 10 + (d[5] - '0');
    return yy * 384 + (mm - 1) * 32 + dd;
}

int pack(char* data, std::uint8_t* bits, const CompactionTarget& target) {
    CompactState s;
    s.target = &target;
    s.data = data;
    s.bits = bits;
    const bool expanded = target.linFlag == 1;
    std::memset(bits + (expanded ? 1 : 0), 0, kCompactBytes - (expanded ? 1 : 0));
    if (expanded) {
        bits[0] &= 0x80;  // keep the linkage flag
        s.bitPos = 1;
        s.mode = doLinMethods(data, s.pos, bits, s.bitPos);
    } else {
        s.bitPos = 0;
        s.mode = doMethods(s);
    }
    while (s.mode != DONE && !s.failed) {
        const int next = (s.mode == NUM || s.mode == ALNU || s.mode == ISO) ? runMode(s) : -1;
        if (next < 0) {
            note("mode error");
            return -1;
        }
        s.mode = next;
    }
    if (s.failed) return -1;
    return insertPad(s);
}

}  // namespace ludmark
