// The units of the design and the drawing, and the one truncation every
// conversion to an integer uses.  Widths are micrometres, heights millimetres,
// drawing coordinates PostScript points (1/72 inch), positions inside the
// drawing 1/100000 point.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ludmark {

// Millimetres to points in the drawing and the file headers.
inline constexpr double kPointsPerMm = 2.8346456;
// Millimetres to points with four decimals: the size step's height
// adjustment, the preview geometry and the heights of the stacked and matrix
// symbols.  Both factors stay as they are: each is part of the exported bytes.
inline constexpr double kPointsPerMmShort = 2.8346;
inline constexpr double kPointsPerMicrometre = 72.0 / 25400.0;
inline constexpr double kMicronsPerPoint = 25400.0 / 72.0;
// Drawing units (1/100000 point) per micrometre.
inline constexpr double kUnitsPerMicron = 72.0 / 25400.0 * 100000.0;

// Truncation toward zero into 64 bits.  Values are kept within +-1e15, far
// beyond any real symbol, and NaN reads 0, so that a damaged design never
// makes the conversion undefined.
inline std::int64_t trunc64(double v) {
    constexpr double kLimit = 1e15;
    if (!(v == v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace ludmark
