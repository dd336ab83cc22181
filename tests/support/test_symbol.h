// The tests' own symbol: the one a test builds into (LUDmark() below), sets
// by hand and hands to the drawing, as every caller of the build owns one.
// Every test starts with it empty.
#pragma once

#include "symbology/core/symbol.h"

namespace ludmark {

extern GlyphSymbol gSymbol;

// Builds the design into gSymbol (LUDmark(gSymbol)).
int LUDmark();

}  // namespace ludmark

namespace ludmark::test {

// Empties gSymbol (every field back to its start value).
void resetTestSymbol();

}  // namespace ludmark::test
