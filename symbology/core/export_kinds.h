// The export kinds: the numbers the design keeps in ds.tool (what an export
// writes) and ds.ill (the vector dialect of kinds 2 and 3; the text encoding
// of kind 1).
//
// Both stay plain int32 (the design record, the settings file and the make
// event store them as such), so the names are int32 constants that compare and
// switch on them without a cast: ds.ill == VectorDialect::kPdf.
#pragma once

#include <cstdint>

namespace ludmark {

// ds.tool
struct ExportKind {
    ExportKind() = delete;
    // clang-format off
    static constexpr std::int32_t kPicture = 0;         // ".PIC": the document written as PDF
    static constexpr std::int32_t kGlyphText = 1;       // the glyph string, to the clipboard or a file
    static constexpr std::int32_t kVector = 2;          // EPS, PostScript, PJL or PDF by ds.purePost / ds.ill
    static constexpr std::int32_t kVectorPc = 3;        // the same file as kVector
    static constexpr std::int32_t kTiff = 4;            // 1200 dpi
    static constexpr std::int32_t kBmp72 = 5;
    static constexpr std::int32_t kBmp300 = 6;
    static constexpr std::int32_t kTextSingleFile = 7;  // one glyph text line per code, a run in one file
    static constexpr std::int32_t kScriptedPdf = 8;     // the make event's "pdf"
    static constexpr std::int32_t kPng = 10;            // 600 dpi
    static constexpr std::int32_t kGif = 11;            // 600 dpi
    // clang-format on
};

// ds.ill for the vector kinds.  Several choices are bounds rather than
// dialects: up to kIllustrator88 (1, 2, 25, 88), from kIllustrator88, and the
// text primitives' split at kTextSplit (up to 90: 1, 2, 25, 88; above: 93,
// 95, 1115).  Any value not named writes Illustrator 1.1.
struct VectorDialect {
    VectorDialect() = delete;
    // clang-format off
    static constexpr std::int32_t kIllustrator1 = 1;    // Illustrator 1.1 EPS
    static constexpr std::int32_t kType3 = 2;           // PostScript, the bars as a Type 3 font
    static constexpr std::int32_t kIlyt = 25;           // "ILYT": the Illustrator 5 prolog with the forms below 88
    static constexpr std::int32_t kIllustrator88 = 88;
    static constexpr std::int32_t kTextSplit = 90;
    static constexpr std::int32_t kIllustrator3 = 93;
    static constexpr std::int32_t kIllustrator5 = 95;   // the start value
    static constexpr std::int32_t kPdf = 1115;          // PDF 1.3 (the build's own file too)
    // clang-format on
};

// ds.ill for the glyph text kind written to a file.
struct GlyphTextEncoding {
    GlyphTextEncoding() = delete;
    static constexpr std::int32_t kMacRoman = 0;
    static constexpr std::int32_t kUtf16Be = 2048;
};

}  // namespace ludmark
