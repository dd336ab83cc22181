/*
 * Turns the main text in the shared design state ds into a PDF417 symbol. The entry points differ
 * only in the compaction and truncation flags they hand to createPDF, which sizes the symbol
 * through calcpdfrowcols and then builds it, adding rows while the data does not fit. The chosen
 * size passes through ds.Hei, ds.Siz and ds.BW, so these are saved first and put back after the
 * build. Failures end as a message and a return value of 1.
 */
#include "matrix/pdf417_setup.h"

#include <cmath>
#include <cstring>
#include <string>

#include "matrix/pdf417.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

constexpr std::int32_t kMaxRows = 90;  // ISO/IEC 15438
constexpr std::int32_t kMaxCodewords = 928;

void leaveText(GlyphWriter& out, std::string_view text) {
    GlyphSymbol& symbol = out.symbol();
    symbol.cu_len = 0;
    out.append(text);
    if (static_cast<std::size_t>(symbol.cu_len) < kGlyphCapacity) symbol.chNum[symbol.cu_len] = 0;
}

// Builds at the set-up's size; when the data does not fit there, grows the row
// count (the columns and level stay) up to the largest symbol the standard
// allows, so that every data that fits some symbol of this width is built.
std::int32_t buildGrowing(GlyphWriter& out, Pdf417Build& build, std::int32_t rows, std::int32_t columns,
                          std::int32_t level, std::int32_t truncated) {
    // Same width rule as BuildPDF417, so the limit below counts the real columns: 35 rows at 27
    // columns would be 945 places, so rows drops to 34 (918).
    const std::int32_t d = columns > 28 ? 27 : columns;
    if (rows * d > kMaxCodewords) rows = kMaxCodewords / d;
    std::int32_t result = BuildPDF417(out, build, rows, columns, level, ds.chMainCode, truncated);
    // Only the two lack-of-room results are retried; a bad Macro header would fail at any size.
    while ((result == kPdfNoRoomForData || result == kPdfNoRoomForChecks) && rows < kMaxRows &&
           (rows + 1) * d <= kMaxCodewords) {
        ++rows;
        result = BuildPDF417(out, build, rows, columns, level, ds.chMainCode, truncated);
    }
    return result;
}

int createPDF(GlyphWriter& out, BuildResult& built, std::int16_t byteComp, std::int32_t truncated) {
    // Exact design values come back after the build (not only their whole parts).
    const double savedHei = ds.Hei;
    const double savedSiz = ds.Siz;
    const std::int32_t savedBW = ds.BW;

    // One Pdf417Build serves every attempt; its codewords are not read here.
    Pdf417Build build;
    build.ByteComp = byteComp;
    ds.chAddCode[0] = 0;
    ds.len2 = 0;
    ds.len22 = 0;
    const std::string_view data = textOf(ds.chMainCode);
    copyText(ds.chMainCode2, data);
    ds.len1 = static_cast<std::int64_t>(data.size());
    ds.len11 = ds.len1;
    out.symbol().cu_len = 0;
    calcpdfrowcols();

    const std::int32_t result = buildGrowing(out, build, static_cast<std::int32_t>(ds.Hei),
                                             static_cast<std::int32_t>(ds.Siz), ds.BW, truncated);
    // Reached only after row growth is exhausted, so the data fits no size tried at this width and
    // level.
    if (result == kPdfNoRoomForData || result == kPdfNoRoomForChecks) {
        leaveText(out, result == kPdfNoRoomForData ? kPdfNoRoomText : kPdfNoChecksText);
        built.tell(kPdfTooMuchDataMessage);
        built.tooLong = true;
    } else if (result == kPdfMacroHeaderBad) {
        out.symbol().cu_len = 0;
        built.tell(kPdfMacroHeaderMessage);
    }

    ds.Hei = savedHei;
    ds.Siz = savedSiz;
    ds.BW = savedBW;
    return result == kPdfBuilt ? 0 : 1;
}

}  // namespace

void calcpdfrowcols() {
    const double length = static_cast<double>(textOf(ds.chMainCode).size());
    std::int32_t level = 5;
    double checks = 64;
    if (length < 41) {
        level = 2;
        checks = 8;
    } else if (length < 161) {
        level = 3;
        checks = 16;
    } else if (length < 321) {
        level = 4;
        checks = 32;
    }
    // Byte compaction turns six bytes into five codewords, hence 0.8333 per byte. Adding 1 before
    // truncating makes n * n exceed the estimate: 100 bytes give 16 + 83.33 = 99.33, so n = 10.
    // This is a starting size, and buildGrowing adds rows if it falls short.
    const double n = std::trunc(1.0 + std::sqrt(checks + 0.8333 * length));
    ds.BW = level;
    ds.Hei = n;
    ds.Siz = n;
}

int Barcode2D_CreatePDF(GlyphWriter& out, BuildResult& result) {
    return createPDF(out, result, 0, 0);
}
int Barcode2D_CreatePDFByteCompaction(GlyphWriter& out, BuildResult& result) {
    return createPDF(out, result, 1, 0);
}
// Truncated symbols use byte compaction as well.
int Barcode2D_CreatePDFTruncated(GlyphWriter& out, BuildResult& result) {
    return createPDF(out, result, 1, 1);
}

}  // namespace ludmark
