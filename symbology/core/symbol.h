// What a build hands back: the symbol (the bar glyph string and what the
// drawing and the verifier read of it) and the build's outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark {

// The glyph string: the linear writers stop repeating rows at 10240 bytes (the
// classic limit); the buffer itself holds the largest stacked or matrix symbol
// (PDF417 90 x 34, QR version 40, Data Matrix 144 x 144) with room to spare.
inline constexpr std::size_t kGlyphRowLimit = 10240;
inline constexpr std::size_t kGlyphCapacity = 131072;

// A built symbol.  Rows of glyphs end with CR (13); cu_len bytes of chNum are
// the symbol.  The other fields are what the drawing needs besides the glyphs
// and the two flags an encoder keeps while it builds.
struct GlyphSymbol {
    unsigned char chNum[kGlyphCapacity] = {};
    std::int64_t cu_len = 0;
    // First glyph of the last bar of the first row (the pharmacode's last bar
    // takes its own colour).
    std::int64_t glastbar = 0;
    // EAN/UPC: 1 while the add-on digits are encoded (the digit readers read
    // chAddCode instead of chMainCode).
    std::int32_t nu = 0;
    // Set by an encoder's helpers when the build failed.
    std::int32_t errFlag = 0;
    // GS1 DataBar Expanded Stacked: the rows of the stack; the block drawing
    // counts it up as it draws the separator rows.
    std::int32_t stackrows = 0;
    // EAN-13/EAN-8: glyphs from the centre guard to the end of the first row
    // (the retail layouts place their text by it).
    std::int64_t gcent = 0;
    // Matrix symbols: the rows of the module grid (its last band of four
    // rows may hold fewer); 0 when the glyphs alone tell the shape.
    std::int32_t moduleRows = 0;

    std::string_view glyphs() const {
        const std::int64_t n = cu_len < 0 ? 0
                               : cu_len > static_cast<std::int64_t>(kGlyphCapacity)
                                   ? static_cast<std::int64_t>(kGlyphCapacity)
                                   : cu_len;
        return {reinterpret_cast<const char*>(chNum), static_cast<std::size_t>(n)};
    }
};

// The outcome of one build: status 0 when a symbol was built, 1 when the data
// was refused, and what the user is to be told, in the order the build met it
// (a refusal's reason; a warning of a build that went on, such as a requested
// size given up).  The encoder fills it; LUDmark shows the messages.
struct BuildResult {
    int status = 0;
    std::vector<std::string> messages;
    // The refusal is of data longer than the symbol holds (its bar row, or
    // the encoder's work copy with what the build adds): the build's caller
    // may tell how much of what was typed fits.
    bool tooLong = false;

    void tell(std::string_view text) { messages.emplace_back(text); }
    // Tells text and makes the result a refusal; answers 1, the refused status.
    int refuse(std::string_view text) {
        tell(text);
        status = 1;
        return 1;
    }
    bool built() const { return status == 0; }
};

}  // namespace ludmark
