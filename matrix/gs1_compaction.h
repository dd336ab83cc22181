// GS1 element-string compaction: the bit string that a GS1 composite component
// (CC-A/CC-B, ISO/IEC 24723: encodation methods "0", "10" and "11") or a GS1
// DataBar Expanded symbol (ISO/IEC 24724: its encodation methods and the
// numeric, alphanumeric and ISO/IEC 646 modes) carries, and the smallest symbol
// size that holds it.  The data are element strings with FNC1 written as '#'.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// Room of the bit string: 148 bytes, 1184 bits, most significant bit of byte 0 first.
inline constexpr int kCompactBytes = 148;
inline constexpr int kCompactBits = kCompactBytes * 8;

// What one compaction is for.  Each encoder fills its own record before it
// compacts, so nothing of one build reaches the next.
struct CompactionTarget {
    // 1 GS1 DataBar Expanded, 0 a composite component.
    std::int32_t linFlag = 0;
    // Bit capacities of the composite sizes in use, rising, ended by 0.
    const std::int32_t* CCSizes = nullptr;
    // Segments per row of the DataBar Expanded symbol being built.
    std::int32_t rowWidth = 22;
};

// Character classes of GS1 data, bits added up: 1 numeric-mode character,
// 2 FNC1 ('#'), 4 alphanumeric-mode character, 8 ISO/IEC 646 character,
// 128 end of data (NUL); 0 a character the compaction does not take.
extern const std::array<std::uint8_t, 256> iswhat;

// Compacts the NUL-terminated element string `data` into `bits` (kCompactBytes)
// and pads it to the chosen size.  Overwrites a few characters of `data` (pass
// a copy).  Composite (target.linFlag 0): writes from bit 0, returns the index
// into target.CCSizes.  DataBar Expanded (linFlag 1): the caller has set bit 0
// (the linkage flag); returns the number of 12-bit data characters (3..21).
// -1 when no size holds the bits, and on a fault: a mode fault notes "mode
// error" (platform/diagnostics.h); a write past the buffer (putBits) leaves
// the bit count beyond every size.  The callers flag the failure and tell
// the user.
int pack(char* data, std::uint8_t* bits, const CompactionTarget& target);

// The length of the longest start of the NUL-terminated element string `data`
// that pack() fits into a size of the target: what a message can tell of
// data that is too long (strlen(data) when it all fits).
int fittingLength(const char* data, const CompactionTarget& target);

// The code type as the user chose it (the design's type name), else
// `fallback`: the name a message of the DataBar encoders uses.
std::string chosenTypeName(std::string_view fallback);

// The refusal of a linear part of `length` characters (14 or more) before
// any '|' of a DataBar symbol that carries 13 digits.
std::string primaryDataRefusal(std::string_view type, std::size_t length);

// The refusal of the character data[bad], which GS1 data cannot carry:
// "TYPE cannot encode the character "$"PART: GS1 element strings hold ...
// only.", in the words of every GS1 type's character rule, with
// PART e.g. " in its composite data (after the '|')" or empty.
std::string gs1CharacterRefusal(std::string_view type, std::string_view data, std::size_t bad,
                                std::string_view part);

// Writes the low `count` bits of `value`, most significant first, at bit `pos`.
// Past kCompactBits or a count above 16: notes "putBits error, %d, %d" on the
// developer's diagnostics, writes nothing and returns false.
bool putBits(std::uint8_t* bits, int pos, int count, int value);

// Free bits that the smallest size of the target holding `bitCount` bits
// leaves (its size in *size); -1 when no size holds them.
int getUnusedBitCnt(const CompactionTarget& target, int bitCount, int* size);

// Date of six digits YYMMDD as YY x 384 + (MM - 1) x 32 + DD.
int yymmdd(const char* digits);

}  // namespace ludmark
