// Runs one encoder the way the build does: into a symbol of its own, through
// a glyph writer with the values of the design record, the messages kept in
// the result instead of shown.
#pragma once

#include <memory>
#include <string>

#include "symbology/core/glyph_string.h"

namespace ludmark::test {

struct EncoderRun {
    std::unique_ptr<GlyphSymbol> symbol = std::make_unique<GlyphSymbol>();
    BuildResult result;
    int status = 0;

    std::string glyphs() const { return std::string(symbol->glyphs()); }
    // The first CR-ended row (empty when there is none).
    std::string firstRow() const;
    // The messages, one a line.
    std::string told() const;
};

using Encoder = int (*)(GlyphWriter&, BuildResult&);

// Runs encoder with glyphDesignOf(ds) over a fresh symbol.
EncoderRun runEncoder(Encoder encoder);
// Runs the whole build (LUDmark) into a fresh symbol; its messages are shown,
// not kept.
EncoderRun runBuild();

}  // namespace ludmark::test
