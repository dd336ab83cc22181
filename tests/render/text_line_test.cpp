// The characters a text line actually puts into the file, recorded where each
// glyph outline is written: a line that shows the data shows every character
// as itself, in the bar font too, while the retail layouts keep the bar
// font's special letters; and no line reaches beyond the symbol's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/builtin_outlines.h"
#include "render/placed_text.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

// What a glyph of the bar font's main set looks like, from the published
// shapes of that set: its digits and hyphen, its letters (heavy or medium),
// the X of '%' and '(', and the light-margin chevrons.
char32_t mainSetShape(char32_t byte) {
    if (byte >= '0' && byte <= '9') return byte;
    if (byte >= 174 && byte <= 183) return byte - 126;  // the heavy digits
    switch (byte) {
        case '-':
            return '-';
        case '%':
        case '(':
            return 'X';
        case '&':
        case '_':
        case 'S':
            return 'S';
        case '\'':
        case '\\':
        case '`':
        case 'M':
            return 'M';
        case ']':
        case 'B':
            return 'B';
        case '[':
            return 'I';
        case '^':
        case 'N':
            return 'N';
        case 'L':
        case 'R':
        case 'T':
        case 'W':
            return byte;
        case '<':
            return U'\u203A';  // chevron pointing right
        case '>':
            return U'\u2039';  // chevron pointing left
        default:
            return U'?';
    }
}

// The characters the glyphs show, in the order written.
std::u32string shown(const std::vector<DrawnGlyph>& glyphs) {
    std::u32string out;
    for (const DrawnGlyph& g : glyphs) out += g.set == DrawnSet::Main ? mainSetShape(g.code) : g.code;
    return out;
}

std::u32string withoutBlanks(std::string_view text) {
    std::u32string out;
    for (const char c : text)
        if (c != ' ') out += static_cast<unsigned char>(c);
    return out;
}

std::string narrow(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) out += c < 128 ? static_cast<char>(c) : '#';
    return out;
}

class TextLine : public GlyphLogFixture {
   protected:
    // The design as Generate leaves it, with its text line in `font`.
    void design(std::int32_t code, std::int32_t variation, std::string_view data, std::string_view addOn = "",
                std::string_view font = "LudmarkAB", std::int32_t nCheck = 1) {
        designTextLineItem({.code = code,
                            .data = data,
                            .font = font,
                            .variation = variation,
                            .nCheck = nCheck,
                            .addOn = addOn});
    }
    // The glyphs written after the bars: the text below the symbol.
    std::vector<DrawnGlyph> textGlyphs(bool pdf = false) {
        document = writeAs(pdf);
        return drawn;
    }

    std::string document;
};

TEST_F(TextLine, DataLinesShowEveryCharacterAsItself) {
    struct Case {
        int line;
        std::int32_t code, variation;
        const char* data;
        const char* font;
        const char* shows;  // the line as a reader sees it (blanks draw nothing)
    };
    const Case cases[] = {
        {__LINE__, 6, 0, "CODE39", "LudmarkAB", "CODE39"},
        {__LINE__, 6, 1, "A-Z $/+%", "LudmarkAB", "*A-Z $/+%*"},
        {__LINE__, 28, 0, "TEST93", "LudmarkAB", "TEST93"},
        {__LINE__, 36, 0, "ABC", "LudmarkAB", "ABC"},
        {__LINE__, 5, 0, "(01)AB<c>", "LudmarkAB", "(01)AB<c>"},
        {__LINE__, 8, 0, "A1234B", "LudmarkAB", "A1234B"},
        {__LINE__, 21, 0, "12345", "LudmarkAB", "12345"},
        {__LINE__, 37, 0, "0501234567890", "LudmarkAB", "(01)05012345678900"},
        {__LINE__, 37, 4, "0501234567890", "LudmarkAB", "(01)05012345678900"},
        {__LINE__, 37, 5, "(01)98898765432106(3202)012345", "LudmarkAB", "(01)98898765432106(3202)012345"},
        {__LINE__, 40, 0, "Hello QR", "LudmarkAB", "Hello QR"},
        {__LINE__, 38, 0, "Data 0123", "LudmarkAB", "Data 0123"},
        {__LINE__, 43, 0, "AZTEC [12]", "LudmarkAB", "AZTEC [12]"},
        // In an installed font every character comes from that font.
        {__LINE__, 6, 0, "CODE39", "Helvetica", "CODE39"},
        {__LINE__, 40, 0, "a<b>(c)", "Helvetica", "a<b>(c)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        design(c.code, c.variation, c.data, "", c.font);
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(pdf ? "PDF" : "EPS");
            const std::vector<DrawnGlyph> glyphs = textGlyphs(pdf);
            EXPECT_EQ(narrow(shown(glyphs)), narrow(withoutBlanks(c.shows)));
            for (const DrawnGlyph& g : glyphs) {
                // In a data line the main set gives only its plain digits and hyphen.
                if (g.set != DrawnSet::Main) continue;
                EXPECT_TRUE((g.code >= '0' && g.code <= '9') || g.code == '-')
                    << static_cast<std::uint32_t>(g.code);
            }
        }
    }
}

// Below 2 mm of bar height the code is one line of its readable text, drawn
// as outlines in every dialect and in PDF (the bar font is no reader's): the
// characters of the line, check digits and identifiers included, and no font
// text in the file.
TEST_F(TextLine, TheTextLineFormDrawsTheReadableTextAsOutlines) {
    struct Case {
        int line;
        std::int32_t code, variation;
        const char* data;
        const char* font;
        const char* shows;
        const char* fontText;  // the text as font text would have written it
    };
    const Case cases[] = {
        {__LINE__, 0, 0, "501234567890", "LudmarkAB", "5012345678900", "(5012345678900)"},
        {__LINE__, 6, 0, "CODE39", "LudmarkAB", "CODE39", "(CODE39)"},
        {__LINE__, 28, 0, "TEST93", "LudmarkAB", "TEST93", "(TEST93)"},
        {__LINE__, 36, 0, "ABC", "LudmarkAB", "ABC", "(ABC)"},
        {__LINE__, 8, 0, "A1234B", "LudmarkAB", "A1234B", "(A1234B)"},
        {__LINE__, 5, 0, "(01)AB", "LudmarkAB", "(01)AB", "(\\(01\\)AB)"},
        {__LINE__, 6, 0, "CODE39", "Helvetica", "CODE39", "(CODE39)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        design(c.code, c.variation, c.data, "", c.font);
        ds.Hei = 0.5;
        ds.cuHei = 0.5;
        setItemData(0, 2);
        for (const int ill : {88, 1, 95, 1115}) {
            SCOPED_TRACE(ill);
            ds.ill = ill;
            ds.tool = ill == 1115 ? 2 : 0;
            drawn.clear();
            document = writeDocument();
            EXPECT_EQ(narrow(shown(drawn)), c.shows);
            EXPECT_EQ(document.find("%%Barcode: Start"), std::string::npos);
            EXPECT_EQ(document.find(c.fontText), std::string::npos);
        }
    }
}

// The retail layouts write the bar font's special letters and keep them; a
// letter typed into such a layout that has no glyph of the bar font's own
// still shows.
TEST_F(TextLine, RetailLayoutsKeepTheBarFontsLetters) {
    struct Case {
        int line;
        std::int32_t code, variation;
        const char* data;
        const char* addOn;
        const char* shows;
        const char* special;  // the bytes that must come from the main set
    };
    const Case cases[] = {
        {__LINE__, 0, 0, "501234567890", "", "5012345678900", "5012345678900"},
        // "MS 7B": M, the digits D1 to D7 of the heavy set, S.
        {__LINE__, 16, 1, "1234567", "", "M2345670S", "M2345670S"},
        // "ASDA 8": the two letters of the add-on field either side.
        {__LINE__, 3, 4, "1234567", "AB", "A12345670B", "12345670B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        design(c.code, c.variation, c.data, c.addOn);
        const std::vector<DrawnGlyph> glyphs = textGlyphs();
        EXPECT_EQ(narrow(shown(glyphs)), c.shows);
        std::u32string fromMainSet;
        for (const DrawnGlyph& g : glyphs)
            if (g.set == DrawnSet::Main) fromMainSet += mainSetShape(g.code);
        EXPECT_EQ(narrow(fromMainSet), c.special);
    }
}

// The horizontal extent (points) of each drawing after the bars, split at
// its colour lines: the text line first, then the light-margin marks.
struct Extent {
    double minX = 1e9, maxX = -1e9;
};
std::vector<Extent> extentsAfterBars(const std::string& doc) {
    std::vector<Extent> out;
    const std::size_t from = doc.find("%%Barcode: End Data");
    if (from == std::string::npos) return out;
    Extent e;
    for (const std::string& l : crLines(doc.substr(from))) {
        if (l.size() < 2 || l[l.size() - 2] != ' ') continue;
        const char op = l.back();
        if (op == 'k' && e.maxX >= e.minX) {
            out.push_back(e);
            e = Extent{};
        }
        const int pairs = op == 'c' ? 3 : (op == 'm' || op == 'l' || op == 'L') ? 1 : 0;
        for (int p = 0; p < pairs; ++p) {
            const double x = numberAt(l, 2 * p);
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
        }
    }
    if (e.maxX >= e.minX) out.push_back(e);
    return out;
}

// The box width a document declares: the bounding box or the media box.
// The right edge of the page (a mark left of the symbol may grow the page
// to the left of 0: the left edge does not count here).
double boxWidth(const std::string& doc) {
    for (const std::string key : {"%%BoundingBox: ", "/MediaBox ["}) {
        const std::size_t at = doc.find(key);
        if (at == std::string::npos) continue;
        std::string rest = doc.substr(at + key.size(), 80);
        for (int skip = 0; skip < 2; ++skip) rest = rest.substr(rest.find(' ') + 1);
        double w = 0;
        parseDouble(rest.substr(0, rest.find(' ')), w);
        return w;
    }
    return 0;
}

// A DataBar line wider than its symbol is set smaller: the box never cuts it,
// at any magnification, and it keeps clear of the light-margin marks.  (A
// size given here is the type's own: one set by hand is drawn as set, and a
// build refuses it where its line is wider than the bars.)
TEST_F(TextLine, DataBarLineStaysInsideTheBox) {
    struct Case {
        int line;
        std::int32_t variation;
        const char* data;
        std::int32_t customSize;
        double siz;
        std::int32_t marks;
    };
    const Case cases[] = {
        {__LINE__, 0, "0501234567890", 0, 100, 0},  // 96 modules under 18 characters
        {__LINE__, 2, "0501234567890", 0, 100, 0},  // stacked: 50 modules
        {__LINE__, 3, "0501234567890", 0, 100, 0},  // stacked omnidirectional
        {__LINE__, 4, "0501234567890", 0, 100, 0},  // Limited: 79 modules
        {__LINE__, 5, "(01)98898765432106(3202)012345(15)991231", 24, 100, 0},  // Expanded at a large size
        {__LINE__, 2, "0501234567890", 0, 250, 0},
        {__LINE__, 0, "0501234567890", 0, 100, 1},
        {__LINE__, 2, "0501234567890", 0, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        design(37, c.variation, c.data);
        ds.customTeSize = ds.typeTextSize = c.customSize;
        ds.Siz = c.siz;
        ds.non_light = c.marks;
        setItemData(0, 2);
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(pdf ? "PDF" : "EPS");
            const std::vector<DrawnGlyph> glyphs = textGlyphs(pdf);
            EXPECT_EQ(narrow(shown(glyphs)).substr(0, 4), "(01)");
            const std::vector<Extent> parts = extentsAfterBars(document);
            ASSERT_EQ(parts.size(), c.marks == 1 ? 3u : 1u);
            const double w = boxWidth(document);
            ASSERT_GT(w, 0.0);
            EXPECT_GE(parts[0].minX, 0.0);
            EXPECT_LE(parts[0].maxX, w);
            if (c.marks == 1) {
                EXPECT_GE(parts[0].minX, parts[1].maxX);  // right of the left mark
                EXPECT_LE(parts[0].maxX, parts[2].minX);  // left of the right mark
            }
        }
    }
}

// Where the bars of a document stand across, points: the rectangles written
// between the bar markers.
Extent barsExtent(const std::string& doc) {
    Extent e;
    const std::size_t from = doc.find("%%Barcode: Barcode");
    const std::size_t to = doc.find("%%Barcode: End Data");
    if (from == std::string::npos || to == std::string::npos) return e;
    for (const std::string& l : crLines(doc.substr(from, to - from))) {
        if (l.size() < 2 || l[l.size() - 2] != ' ' || (l.back() != 'm' && l.back() != 'L')) continue;
        e.minX = std::min(e.minX, numberAt(l, 0));
        e.maxX = std::max(e.maxX, numberAt(l, 0));
    }
    return e;
}

// DataBar Expanded shows its whole element string: on one line where it
// fits under the bars, else in rows broken between its elements (a
// composite part's '|' closing the row before it), the first nearest the
// bars, each row within the bars and a row's height under the one over it.
// Typed without brackets, the elements are told by the GS1 AI table.
TEST_F(TextLine, DataBarExpandedLineShowsTheWholeElementString) {
    struct Case {
        int line;
        std::int32_t variation;
        const char* data;
        double siz;
        std::int32_t handSize;  // FSize set by hand, 0 for the automatic size
        const char* font;
        std::vector<std::string> rows;  // empty: one row, the data as typed
    };
    const Case cases[] = {
        {__LINE__, 5, "(01)09501101020917", 100, 0, "Helvetica", {}},
        {__LINE__, 5, "(01)09501101020917(10)AB12(21)XYZ", 100, 0, "Helvetica", {}},
        {__LINE__, 5, "(15)461005(20)59(01)18622235587669", 31.8, 0, "Helvetica", {}},
        {__LINE__,
         5,
         "(01)09501101020917(10)AB12(21)XYZ",
         100,
         18,
         "Helvetica",
         {"(01)09501101020917(10)AB12", "(21)XYZ"}},
        {__LINE__,
         5,
         "(01)98898765432106(3202)012345(15)991231",
         100,
         0,
         "Helvetica",
         {"(01)98898765432106(3202)012345", "(15)991231"}},
        {__LINE__,
         5,
         "(01)98898765432106(3202)012345(15)991231",
         250,
         0,
         "Courier",
         {"(01)98898765432106(3202)012345", "(15)991231"}},
        {__LINE__,
         5,
         "(01)09501101020917(10)AB12|(21)XYZ1234",
         100,
         16,
         "Helvetica",
         {"(01)09501101020917", "(10)AB12|(21)XYZ1234"}},
        {__LINE__,
         6,
         "(01)98898765432106(3202)012345(15)991231(10)ABCDEF",
         100,
         8,
         "Helvetica",
         {"(01)98898765432106", "(3202)012345(15)991231", "(10)ABCDEF"}},
        {__LINE__,
         5,
         "0198898765432106320201234515991231",
         100,
         0,
         "Helvetica",
         {"01988987654321063202012345", "15991231"}},
    };
    std::vector<PlacedString> strings;
    setStringLog(&strings);
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        design(37, c.variation, c.data, "", c.font);
        ds.Siz = c.siz;
        ds.customTeSize = c.handSize;
        setItemData(0, 2);
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(pdf ? "PDF" : "EPS");
            strings.clear();
            document = writeAs(pdf);
            ASSERT_FALSE(strings.empty());
            std::string whole;
            std::vector<std::string> rows;
            for (const PlacedString& s : strings) {
                whole += s.text;
                rows.push_back(s.text);
            }
            EXPECT_EQ(whole, std::string(c.data)) << "the line shows every character, once";
            EXPECT_EQ(rows, c.rows.empty() ? std::vector<std::string>{c.data} : c.rows);
            for (std::size_t r = 1; r < strings.size(); ++r) {
                // Parted before an element (bracketed or by the AI table),
                // never inside one.
                const std::string& next = strings[r].text;
                const bool bracketed = c.data[0] == '(';
                if (bracketed) {
                    EXPECT_EQ(next.front(), '(') << next;
                }
                // One under the other, a row's height apart at least.
                EXPECT_EQ(strings[r].size, strings[0].size);
                EXPECT_GE(strings[r - 1].y - strings[r].y, strings[0].size / 10.0) << r;
            }
            if (c.handSize != 0) {
                for (const PlacedString& s : strings) EXPECT_EQ(s.size, 10.0 * c.handSize);
            }
            const Extent bars = barsExtent(document);
            ASSERT_LT(bars.minX, bars.maxX);
            const std::vector<Extent> parts = extentsAfterBars(document);
            ASSERT_FALSE(parts.empty());
            for (const Extent& e : parts) {
                EXPECT_GE(e.minX, bars.minX - 1e-6);
                EXPECT_LE(e.maxX, bars.maxX + 1e-6);
            }
        }
    }
    setStringLog(nullptr);
}

}  // namespace
}  // namespace ludmark::test
