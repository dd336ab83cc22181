// The text line under (or above) a matrix symbol breaks into rows within the
// symbol's width: a long line no longer makes a page as wide as its text, and
// every character is still drawn, none parted or cut by the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/utf8.h"
#include "render/block_text_lines.h"
#include "render/builtin_outlines.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

std::string mixedText(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i % 2 ? 'a' + i % 26 : '0' + i % 10);
    return s;
}

std::size_t nonBlanks(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

// The box width and height a document declares: the bounding box or the media box.
std::pair<double, double> boxSize(const std::string& doc) {
    for (const std::string key : {"%%BoundingBox: 0 0 ", "/MediaBox [0 0 "}) {
        const std::size_t at = doc.find(key);
        if (at == std::string::npos) continue;
        double w = 0, h = 0;
        const std::string rest = doc.substr(at + key.size(), 60);
        const std::size_t blank = rest.find(' ');
        parseDouble(rest.substr(0, blank), w);
        parseDouble(rest.substr(blank + 1, rest.find_first_of(" ]\r", blank + 1) - blank - 1), h);
        return {w, h};
    }
    return {0, 0};
}

// The x extent (points) of the path points written after the modules.
std::pair<double, double> extentAfterModules(const std::string& doc) {
    double minX = 1e9, maxX = -1e9;
    const std::size_t from = doc.find("%%Barcode: End Data");
    if (from == std::string::npos) return {minX, maxX};
    for (const std::string& l : crLines(doc.substr(from))) {
        if (l.size() < 2 || l[l.size() - 2] != ' ') continue;
        const char op = l.back();
        const int pairs = op == 'c' ? 3 : (op == 'm' || op == 'l' || op == 'L') ? 1 : 0;
        for (int p = 0; p < pairs; ++p) {
            minX = std::min(minX, numberAt(l, 2 * p));
            maxX = std::max(maxX, numberAt(l, 2 * p));
        }
    }
    return {minX, maxX};
}

class MatrixLineRowsTest : public GlyphLogFixture {
   protected:
    // A QR Code's add-on field holds its error correction level, "L" here
    // (its display copy left as it is); the light-margin setting stays.
    void design(std::int32_t code, std::string_view data, std::int32_t human,
                std::string_view font = "LudmarkAB", std::int32_t attTop = 0) {
        copyText(ds.chAddCode, code == 40 ? "L" : "");
        ds.len2 = ds.len22 = code == 40 ? 1 : 0;
        designTextLineItem({.code = code,
                            .data = data,
                            .font = font,
                            .human = human,
                            .attTop = attTop,
                            .nonLight = std::nullopt,
                            .addOn = std::nullopt});
    }
};

// The rows hold every character in order, each row within the wrap width
// unless it is a single character, and no UTF-8 character is parted.
TEST_F(MatrixLineRowsTest, RowsKeepEveryCharacterWithinTheWidth) {
    const std::string texts[] = {
        mixedText(360),
        std::string(300, 'W'),
        "Gr\xC3\xBC\xC3\x9F"
        "e aus K\xC3\xB6ln \xE6\x97\xA5\xE6\x9C\xAC " +
            std::string(120, '\xC3'),
        "short",
    };
    for (const std::string& raw : texts) {
        // A lone lead byte run (the last case) is no UTF-8: bytes stand alone.
        const std::string text = raw;
        for (const char* font : {"LudmarkAB", "Helvetica"}) {
            SCOPED_TRACE(std::string(font) + ": " + text.substr(0, 20));
            design(40, text, 1, font);
            const MatrixLineRows lines = matrixLineRows(gSymbol);
            std::string joined;
            for (const std::string& row : lines.rows) joined += row;
            EXPECT_EQ(joined, text);
            const double limit = matrixLineWrapWidth(gSymbol);
            EXPECT_GT(limit, 50.0);  // a QR Code at 100 %: about 65 points
            EXPECT_LE(lines.widest, limit);
            for (const std::string& row : lines.rows) {
                ASSERT_FALSE(row.empty());
                if (platform::isValidUtf8(text)) {
                    EXPECT_TRUE(platform::isValidUtf8(row)) << row;
                }
            }
            if (text.size() > 100) {
                EXPECT_GT(lines.rows.size(), 3u);
            } else {
                EXPECT_EQ(lines.rows.size(), 1u);
            }
            EXPECT_GT(lines.pitch, 10.0);
        }
    }
}

// 360 characters under a 2.5 cm QR Code: the page stays the symbol's width,
// grows by one pitch a row, every non-blank character is drawn once, and
// every drawn point lies inside the page; above the symbol too.
TEST_F(MatrixLineRowsTest, LongLineKeepsThePageTheSymbolsWidth) {
    const std::string text = mixedText(360) + " end of it";
    for (const char* font : {"LudmarkAB", "Helvetica"}) {
        for (const std::int32_t attTop : {0, 1}) {
            for (const bool pdf : {false, true}) {
                SCOPED_TRACE(std::string(font) + (attTop ? " above" : " below") + (pdf ? " PDF" : " EPS"));
                design(40, text, 0, font);
                const auto [bareW, bareH] = boxSize(writeAs(pdf));
                ASSERT_GT(bareW, 0.0);

                design(40, text, attTop ? 0 : 1, font, attTop);
                const std::string doc = writeAs(pdf);
                const auto [w, h] = boxSize(doc);
                const MatrixLineRows lines = matrixLineRows(gSymbol);
                EXPECT_LE(w, bareW + 1.0);
                EXPECT_GE(h, bareH + lines.pitch * static_cast<double>(lines.rows.size() - 1));
                EXPECT_LE(h, bareH + lines.pitch * static_cast<double>(lines.rows.size() + 1));
                EXPECT_EQ(drawn.size(), nonBlanks(text));
                const auto [minX, maxX] = extentAfterModules(doc);
                EXPECT_GE(minX, 0.0);
                EXPECT_LE(maxX, w);
            }
        }
    }
}

// A line that fits stays one row, drawn where it always was.
TEST_F(MatrixLineRowsTest, ShortLineIsOneRow) {
    design(40, "Hello QR", 1);
    const MatrixLineRows lines = matrixLineRows(gSymbol);
    ASSERT_EQ(lines.rows.size(), 1u);
    EXPECT_EQ(lines.rows[0], "Hello QR");
    const std::string doc = writeAs(false);
    EXPECT_EQ(drawn.size(), 7u);
}

// A character wider than a tiny symbol stands on a row of its own and widens
// the page to itself, never cut.
TEST_F(MatrixLineRowsTest, CharacterWiderThanTheSymbolHasARowOfItsOwn) {
    design(45, "12345", 1);  // Micro QR: 11 modules
    ds.customTeSize = 80;
    setItemData(0, 2);
    const MatrixLineRows lines = matrixLineRows(gSymbol);
    ASSERT_EQ(lines.rows.size(), 5u);
    EXPECT_GT(lines.widest, matrixLineWrapWidth(gSymbol));
    for (const bool pdf : {false, true}) {
        const std::string doc = writeAs(pdf);
        const auto [w, h] = boxSize(doc);
        EXPECT_GE(w, lines.widest);
        EXPECT_EQ(drawn.size(), 5u);
        const auto [minX, maxX] = extentAfterModules(doc);
        EXPECT_GE(minX, 0.0);
        EXPECT_LE(maxX, w);
    }
}

}  // namespace
}  // namespace ludmark::test
