// Runs the DataBar driver the way the build does with a symbol that still
// lives in gSymbol: through a glyph writer over gSymbol with the values of the
// design record, then shows what the build has to say, once, in order.
#pragma once

#include <cstdint>
#include <string>

#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {

inline int runDataBarDriver(std::int32_t symbolType) {
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    BuildResult result;
    const int rc = mainRSS14A(out, result, symbolType);
    for (const std::string& message : result.messages) showText(message);
    return rc;
}

}  // namespace ludmark::test
