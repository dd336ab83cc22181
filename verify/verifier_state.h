// The verifier's working state: one run at a time, every run resets what it
// uses.  Every width, length and deviation is a whole number of width units,
// hundredths of a micrometre.  There is exactly one instance, `vs`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "symbology/core/design_state.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Entries of each element array: entry 0 (the first bar's position), the
// elements, and the two zero entries after the last one.  A linear symbol's
// row holds at most kGlyphRowLimit glyphs, each at most one element, so the
// longest linear symbol the program exports is read whole.
inline constexpr std::size_t kWidthSlots = kGlyphRowLimit + 4;
inline constexpr std::size_t kDecodedSize = 256;  // codeSets, codeRecon

// What the options comment of the file tells of its data (vs.declared).
enum DeclaredData : std::int16_t {
    kNoDataNamed = 0,  // no options comment: the symbol is read by its patterns alone
    kDataHeld = 1,     // its data is in vs.declaredData, whole
    kDataNotHeld = 2,  // a comment whose data is missing, has no end or is longer than any export's
};
// What the options comment of the file tells of its size (vs.sizeNamed).
enum NamedSize : std::int16_t {
    kNoSizeNamed = 0,  // no size field: the symbol is measured at the whole percent nearest its bars
    kSizeRead = 1,     // a plain decimal number of a size the drawing takes, in vs.declaredSize
    kSizeNotRead = 2,  // a size field that holds no such number (its text in vs.declaredSizeText)
};
// Tolerance of every bar and space: 1 micrometre (100 width units) times 100.
inline constexpr std::int64_t barTolerance = 10000;
// One point in metres, as the reports have always converted it (a millionth
// of a point times this is in micrometres).
inline constexpr double kMetresPerPoint = 0.000352777777;

struct VerifierState {
    std::int64_t barWidths[kWidthSlots] = {};     // [0] left position, then bar, space, bar ...
    std::int16_t current = 0;                     // entries in barWidths, entry 0 included
    std::int64_t barCode[kWidthSlots] = {};       // widths in narrowest-element multiples
    std::int64_t barEdge[kWidthSlots] = {};       // element plus the next one, in those multiples
    std::int32_t numwidths = -1;                  // distinct width classes; -1 at the start of a run
    double unit = 0.0;                            // one module (a narrow element), width units
    std::int64_t residualReduction = 0;           // reduction beyond the design's, measured from the widths
    char codeSets[kDecodedSize] = {};             // parity letter per EAN/UPC character
    char codeRecon[kDecodedSize] = {};            // decoded characters
    std::int16_t addOn = 0;                       // 0 none, 1 five digits, 2 two digits
    std::int64_t smlen2 = 0;                      // symbol length
    double tscale = 0.0;                          // measured magnification, percent
    std::int64_t barCorrects[kWidthSlots] = {};   // ideal widths
    std::int64_t barDeviances[kWidthSlots] = {};  // measured minus ideal
    std::int64_t avbla = 0;                       // average absolute bar deviation
    std::int32_t isPattern = 0;                   // a pattern-filled path was met
    std::int16_t pluginmode = 0;                  // 1 while a path list is read
    std::int32_t ebox = 0;                        // an external box was read
    std::int64_t eboxl[6] = {};                   // its x values, millionths of a point
    std::int64_t eboxt[6] = {};                   // its y values
    char declaredData[kMainCodeSize] = {};        // the data the file's options comment names
    std::int16_t declared = kNoDataNamed;         // a DeclaredData: whether that data is held whole
    char declaredType[kDecodedSize] = {};         // the code-type name of that comment, or ""
    double declaredSize = 0.0;                    // the size (%) that comment names; 0: none
    double declaredScale = 0.0;                   // that size / 100 x the named type's module factor; 0: none
    std::int16_t sizeNamed = kNoSizeNamed;        // a NamedSize: whether that size was read
    char declaredSizeText[112] = {};              // the size field as the report quotes it, when not read
    double sizedAt = 0.0;         // the size (%) the widths are measured against; 0: no sizing line
    bool offSize = false;         // the bars measure another size than sizedAt (vs.tscale)
    std::FILE* logRef = nullptr;  // the open report, or null
};

// The verifier of the process.
extern VerifierState vs;

// Puts every field back to its start value; a report still open is closed.
void resetVerifierState();

// The start of every run: the element arrays and decoded texts emptied,
// numwidths -1, the counts, lengths, flags and the magnification 0, the
// declared data, type and size forgotten, and the design's decoded text (chMainCode3)
// emptied, so that no run can measure against what an earlier one left.  The
// log stays as it is.
void resetVerifierRun();

// Element i of an array, 0 outside the array (the decoders look ahead of the
// last element and the classifier behind the first).
std::int64_t elementAt(const std::int64_t (&array)[kWidthSlots], std::int64_t i);

// A length in points as width units, rounded to the nearest unit.
std::int64_t pointsToUnits(double points);

}  // namespace ludmark
