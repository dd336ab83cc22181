// MicroPDF417 (ISO/IEC 24728) in 4 columns: the text is byte-compacted by the
// composite encoder's byte path and its rows are written as module glyphs.
#include <cstring>
#include <string>
#include <string_view>

#include "matrix/composite.h"
#include "matrix/databar_more.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

void MicroPDF417(GlyphWriter& out, BuildResult& result, DataBarParams& params) {
    params.data[kDataBarDataSize - 1] = 0;
    // An empty symbol would decode as nothing: refuse it rather than build one.
    if (params.data[0] == 0) {
        out.symbol().errFlag = 1;
        result.refuse("MicroPDF417 needs data: enter the text to encode.");
        return;
    }
    const int rows = CC4encmicrobyte(out, params.data, params.ccPattern, 4);
    if (rows == 0) {
        out.symbol().errFlag = 1;
        result.tooLong = true;
        result.refuse("Too much data for MicroPDF417: at most 148 bytes fit, not " +
                      formatInt(static_cast<std::int64_t>(std::strlen(params.data))) + ".");
        return;
    }
    printComposite(out, params, rows, kCcRowBytes);
}

}  // namespace ludmark
