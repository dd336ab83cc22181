#include "tests/support/encoder_run.h"

#include "dispatch/dispatcher.h"
#include "symbology/core/design_state.h"
#include "tests/support/glyph_reader.h"

namespace ludmark::test {

std::string EncoderRun::firstRow() const {
    const auto rows = splitRows(glyphs()).rows;
    return rows.empty() ? std::string() : rows.front();
}

std::string EncoderRun::told() const {
    std::string text;
    for (const std::string& message : result.messages) text += message + "\n";
    return text;
}

EncoderRun runEncoder(Encoder encoder) {
    EncoderRun run;
    GlyphWriter out(*run.symbol, glyphDesignOf(ds));
    run.status = encoder(out, run.result);
    return run;
}

EncoderRun runBuild() {
    EncoderRun run;
    run.status = LUDmark(*run.symbol);
    return run;
}

}  // namespace ludmark::test
