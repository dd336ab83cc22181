// Pharmaceutical one-track codes in two bar widths with equal spaces: the
// Laetus pharmacode (code type 17: "Laetus Standard", "Laetus Mini", "Laetus
// Bar Input") and the SICK code (code type 12).  onLaetus and onSick are
// declared with the other encoders in symbology/core/encoders.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "symbology/core/encoders.h"

namespace ludmark {

// Appends the Laetus pharmacode bars of `value` to the symbol of out, each
// followed by its space (glyphs by ds.variation1).  0 gives no bar.
void getLaetus(GlyphWriter& out, std::uint64_t value);

// The value of a text that spells Laetus bars from the left, "0" a narrow bar
// and any other character a wide one: the bar i places from the right adds
// 2^i (narrow) or 2 × 2^i (wide).
std::uint64_t pharmacodedecode(std::string_view bars);

// base raised to exponent; 1 for an exponent of 0 or less.
std::int64_t power(std::int64_t base, std::int64_t exponent);

}  // namespace ludmark
