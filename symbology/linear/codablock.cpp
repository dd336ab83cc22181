/*
 * Builds a stacked symbol by padding the data to whole rows of ten characters and drawing each row
 * as its own Code 128 line. CodaBlock() checks the text, codablockMessage() adds the fill and the
 * two message check characters, and emitRow() draws one row with the Code 128 helpers. Each row
 * passes through chMainCode and len1, so the text there is overwritten.
 */
#include "symbology/linear/codablock.h"

#include <algorithm>
#include <cstring>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/code128.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr std::size_t kRowData = 10;     // data positions per row
constexpr std::size_t kWorkSize = 2048;  // the work buffer: data, fill and K1, K2
constexpr unsigned char kFillFirst = 132;
constexpr unsigned char kFillSecond = 131;
constexpr int kQuietGlyphs = 7;

// The 3 leaves room for both check characters and at least one fill character: 17 characters fit 2
// rows, 18 need 3.
std::size_t rowCount(std::size_t n) {
    std::size_t rows = 2;
    while (kRowData * rows < n + 3) ++rows;
    return rows;
}

// One row: seven quiet glyphs, the row's symbol characters, the stop, seven
// quiet glyphs, CR.  The row text is left in ds.chMainCode (C128 reads it).
bool emitRow(GlyphWriter& out, std::string_view chars) {
    std::string row;
    row.push_back(static_cast<char>(kC128StartA));
    row.push_back(static_cast<char>(kC128CodeB));
    row.append(chars);
    std::memcpy(ds.chMainCode, row.data(), row.size());
    ds.chMainCode[row.size()] = 0;
    ds.len1 = static_cast<std::int64_t>(row.size());
    // Appends the row's check character and raises len1, so the loop below draws it too.
    OTE();
    bool fits = true;
    // put stands first in the && so that each glyph is still tried after a failure, and the
    // failure is remembered.
    for (int k = 0; k < kQuietGlyphs; ++k) fits = out.put(';') && fits;
    for (std::int64_t i = 0; i < ds.len1; ++i) C128(out, i);
    out.Maker2(code128Pattern(106));
    for (int k = 0; k < kQuietGlyphs; ++k) fits = out.put(';') && fits;
    return out.put(13) && fits;
}

}  // namespace

std::string codablockMessage(std::string_view data) {
    const std::size_t rows = rowCount(data.size());
    long k1 = 0;
    long k2 = 0;
    // Only the data is summed, not the fill. For "AB", k1 = 65 + 2 × 66 = 197, stored as 25 + 32 =
    // 57; k2 = 66, stored as 98.
    for (std::size_t i = 0; i < data.size(); ++i) {
        const long c = static_cast<unsigned char>(data[i]);
        k1 += c * static_cast<long>(i + 1);
        k2 += c * static_cast<long>(i);
    }
    std::string message(data);
    // Stops two short of the full rows, leaving the places of K1 and K2.
    for (bool first = true; message.size() < kRowData * rows - 2; first = !first)
        message.push_back(static_cast<char>(first ? kFillFirst : kFillSecond));
    message.push_back(static_cast<char>(k1 % 86 + 32));
    message.push_back(static_cast<char>(k2 % 86 + 32));
    return message;
}

int CodaBlock(GlyphWriter& out, BuildResult& result, char* text) {
    const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1));
    const std::string_view data(text, n);
    // Set B carries the bytes 32..127 only; other bytes would give negative
    // or out-of-range check characters that draw nothing.
    const std::string name = typeNameAsChosen("Codablock F");
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 32 || b > 127)
            return result.refuse(name + " cannot encode the character " +
                                 platform::quotedCharacterAt(data, i) +
                                 ": it takes the characters from space to DEL only.");
    }
    if (n + 3 > kWorkSize)
        return result.refuse(name + " takes at most " + formatInt(static_cast<long long>(kWorkSize - 3)) +
                             " characters, not " + formatInt(static_cast<long long>(n)) + ".");
    // The message is a copy of its own, which matters when text points into chMainCode: the first
    // emitRow() overwrites that buffer.
    const std::string message = codablockMessage(data);
    out.symbol().cu_len = 0;
    for (std::size_t at = 0; at < message.size(); at += kRowData) {
        if (!emitRow(out, std::string_view(message).substr(at, kRowData)))
            return refuseData(out, result, "The Codablock F symbol is too large.");
    }
    return 0;
}

}  // namespace ludmark
