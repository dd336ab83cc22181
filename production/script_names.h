// The code-type names of the scripting vocabulary (the make event's 'type'
// and 'PBTK' properties, `ludmark make --type NAME`): each name gives a code
// type and variant, the fixed data length and the presets the name implies,
// and becomes the display name TeF.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ludmark {

// Marks a setting that a row leaves as it is.
inline constexpr std::int32_t kKeep = INT32_MIN;

enum class ScriptFont { Keep, Helvetica, HelveticaBold, OCRA, DefFont };

// One row: up to four names (compared exactly), the code type and what the
// names set.  The display name is the first name unless `shown` gives another.
struct ScriptCodeType {
    std::array<const char*, 4> names = {};
    std::int32_t code = 0;
    std::int32_t variant = kKeep;    // variation1
    std::int32_t gglen = 0;          // data length without check character, 0 free
    std::int32_t variation = kKeep;  // sub-variant of the shoe-label type 15
    std::int32_t ratio = kKeep;
    std::int32_t nCheck = kKeep;
    std::int32_t chSpace = kKeep;
    std::int32_t nonLight = kKeep;
    std::int32_t human = kKeep;
    std::int32_t flushBars = kKeep;
    std::int32_t stripExtra = kKeep;
    std::int32_t textSize = kKeep;  // customTeSize
    ScriptFont fontBelow = ScriptFont::Keep;
    ScriptFont fontAbove = ScriptFont::Keep;
    std::int32_t insetAdd = 0;    // added to insetAmount
    const char* addOn = nullptr;  // chAddCode (with len2, len22)
    const char* shown = nullptr;  // display name when not the given name
};

// Every row of the vocabulary.
std::span<const ScriptCodeType> scriptCodeTypes();
// The row holding name, or nullptr.
const ScriptCodeType* findScriptCodeType(std::string_view name);

// Applies a code-type name: the resets every name makes, then the row's
// settings and the display name.  An unknown name only resets.
void parseCodeType(std::string_view name);
// TeF = name (at most 254 bytes).
void insertTEF(std::string_view name);

}  // namespace ludmark
