// The font service: every font name the program uses resolves to an installed
// font or a built-in one; unknown names are reported once; UTF-8 is read
// strictly; ink bounds follow the curves.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/utf8.h"
#include "tests/support/service_helpers.h"

namespace ludmark::platform {
namespace {

TEST(Fonts, EveryNamedFontResolves) {
    struct Row {
        const char* name;
        FontSource source;
        const char* fileHas;     // a part of the installed file's name
        const char* postscript;  // the name a document uses
    };
    const Row rows[] = {
        {"LudmarkAB", FontSource::BuiltIn, "", "LudmarkAB"},
        {"LUDmark", FontSource::BuiltIn, "", "LudmarkAB"},
        {"Datamatrix", FontSource::BuiltIn, "", "Datamatrix"},
        {"Helvetica", FontSource::Installed, "NimbusSans-Regular", "Helvetica"},
        {"Helvetica-Bold", FontSource::Installed, "NimbusSans-Bold", "Helvetica-Bold"},
        {"Arial", FontSource::Installed, "NimbusSans-Regular", "ArialMT"},
        {"Times", FontSource::Installed, "NimbusRoman-Regular", "Times-Roman"},
        {"Times-Roman", FontSource::Installed, "NimbusRoman-Regular", "Times-Roman"},
        {"Courier", FontSource::Installed, "NimbusMonoPS-Regular", "Courier"},
        {"Courier-New-Bold", FontSource::Installed, "NimbusMonoPS-Bold", "Courier-Bold"},
        {"OCRA", FontSource::Installed, "OCRA.ttf", "OCRA"},
        {"OCRB", FontSource::Installed, "OCRB.otf", "OCRB"},
        // Installed fonts are found by their own names too.
        {"Nimbus Sans", FontSource::Installed, "NimbusSans-Regular", "NimbusSans-Regular"},
        {"NimbusRoman-Bold", FontSource::Installed, "NimbusRoman-Bold", "NimbusRoman-Bold"},
    };
    FontService fresh;
    ScopedServices scoped(test::servicesWith(&Services::fonts, &fresh));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto m = fonts().find(r.name);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->source, r.source);
        EXPECT_EQ(m->postScriptName, r.postscript);
        if (r.source == FontSource::Installed) {
            EXPECT_NE(m->file.find(r.fileHas), std::string::npos) << m->file;
            EXPECT_TRUE(std::filesystem::exists(m->file));
            const auto w = fonts().advanceWidth(*m, "A", 10);
            ASSERT_TRUE(w.has_value());
            EXPECT_GT(*w, 0);
        }
    }
}

TEST(Fonts, UnknownNamesAreNotReplacedSilently) {
    ScriptedPrompter prompter;
    FontService fresh;
    ScopedServices scoped(test::servicesWith([&](Services& s) {
        s.prompter = &prompter;
        s.fonts = &fresh;
    }));
    EXPECT_FALSE(fonts().find("Helvetica Neue Ultra Nonexistent").has_value());
    EXPECT_FALSE(fonts().find("helvetica").has_value());  // names are exact
    EXPECT_FALSE(fonts().postScriptName("NoSuchFont").has_value());
    EXPECT_TRUE(prompter.shown().empty());  // looking up is silent

    const FontMatch m = fonts().findForDrawing("NoSuchFont");
    EXPECT_EQ(m.postScriptName, "Helvetica");  // drawn in the substitute
    fonts().findForDrawing("NoSuchFont");
    fonts().findForDrawing("Other Missing");
    ASSERT_EQ(prompter.shown().size(), 2u);  // once per name
    EXPECT_NE(prompter.shown()[0].text.find("\"NoSuchFont\""), std::string::npos);
    EXPECT_NE(prompter.shown()[1].text.find("\"Other Missing\""), std::string::npos);
    EXPECT_EQ(fonts().reportedNames().size(), 2u);
}

TEST(Fonts, Utf8IsReadStrictly) {
    struct Row {
        std::string text;
        bool ok;
        std::u32string want;
    };
    const Row rows[] = {
        {"", true, U""},
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, U"A\u00E9\u20AC\U0001F600"},
        {"\xC3", false, U""},              // cut short
        {"\xC0\x80", false, U""},          // overlong NUL
        {"\xE0\x80\xAF", false, U""},      // overlong '/'
        {"\xED\xA0\x80", false, U""},      // a surrogate
        {"\xF4\x90\x80\x80", false, U""},  // beyond U+10FFFF
        {"\xAE", false, U""},              // a lone continuation byte
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::u32string out;
        EXPECT_EQ(decodeUtf8(r.text, out), r.ok);
        EXPECT_EQ(out, r.want);
    }
}

TEST(Fonts, TightBoundsFollowCurves) {
    OutlinePath p;
    p.elements.push_back({PathElement::Kind::Move, 0, 0});
    p.elements.push_back({PathElement::Kind::Curve, 0, 10, 10, 10, 10, 0});
    p.elements.push_back({PathElement::Kind::Close});
    const Bounds b = p.tightBounds();
    EXPECT_DOUBLE_EQ(b.minX, 0);
    EXPECT_DOUBLE_EQ(b.maxX, 10);
    EXPECT_DOUBLE_EQ(b.maxY, 7.5);  // the curve's top at t = 1/2, not its control points
    EXPECT_DOUBLE_EQ(OutlinePath{}.tightBounds().width(), 0);
}

// The ink of each glyph of a line's outline, in the order laid out, with
// the character it shows.
struct LineGlyph {
    char32_t character = 0;
    Bounds ink;
};
std::vector<LineGlyph> lineGlyphs(const OutlinePath& line) {
    std::vector<LineGlyph> glyphs;
    OutlinePath one;
    char32_t character = 0;
    const auto flush = [&] {
        // A blank shows nothing (some fonts give it an empty contour).
        if (!one.empty() && character != U' ') glyphs.push_back({character, one.tightBounds()});
        one.elements.clear();
    };
    for (const PathElement& e : line.elements) {
        if (e.glyphStart) {
            flush();
            character = e.character;
        }
        one.elements.push_back(e);
    }
    flush();
    return glyphs;
}

// A character the line's font lacks comes from an installed font that has
// it, by that font's own advance, and stands in a place that holds its ink a
// quarter point clear on either side: its hook or bar no longer runs into
// the next glyph of the line's font (ƈ into Courier's W, Ħ onto y, the
// faces into each other), at every size.  A character beyond ASCII of the
// line's own font keeps its ink inside its advance (DejaVu Sans's own ƈ
// reached into its W).  The measure and the outline agree.
TEST(Fonts, ACharacterFromAnotherFontStandsClearOfItsNeighbours) {
    struct Row {
        const char* font;
        const char* text;
        bool standIn;  // another font draws some of its characters
    };
    const Row rows[] = {
        {"Courier", "ƹƧƻƈW ǘƶƁ", true},    {"Courier", "😀☺😉n", true},    {"Helvetica", "ş īĦy5Ůū", false},
        {"Helvetica", "😀☺😉n", true},       {"OCRB", "γeZΧΨ ώμCΛ", true}, {"OCRB", "café Groß", true},
        {"OCRA", "café Groß", true},       {"Times", "WƈWĦWǘW", true},   {"DejaVu Sans Mono", "ƈWĦy😀n", true},
        {"DejaVu Sans", "ƈWƈW ƈy", false},
    };
    FontService fresh;
    ScopedServices scoped(test::servicesWith(&Services::fonts, &fresh));
    for (const Row& r : rows) {
        const auto font = fonts().find(r.font);
        ASSERT_TRUE(font) << r.font;
        for (const double size : {1.0, 6.0, 10.0, 28.0}) {
            SCOPED_TRACE(std::string(r.text) + " in " + r.font + " at " + std::to_string(size));
            const std::vector<LineGlyph> glyphs = lineGlyphs(fonts().lineOutline(*font, r.text, size, 0.0));
            std::u32string drawn, typed;
            for (const LineGlyph& g : glyphs) drawn += g.character;
            ASSERT_TRUE(decodeUtf8(r.text, typed));
            typed.erase(std::remove(typed.begin(), typed.end(), U' '), typed.end());
            EXPECT_EQ(drawn, typed);
            bool stoodIn = false;
            for (std::size_t i = 1; i < glyphs.size(); ++i) {
                const bool other = !fonts().hasOwnCharacter(*font, glyphs[i - 1].character) ||
                                   !fonts().hasOwnCharacter(*font, glyphs[i].character);
                stoodIn = stoodIn || other;
                const double gap = glyphs[i].ink.minX - glyphs[i - 1].ink.maxX;
                if (other) {
                    EXPECT_GE(gap, kFallbackGlyphClearance - 1e-9)
                        << "between glyphs " << i - 1 << " and " << i;
                } else if (glyphs[i - 1].character >= 0x80 || glyphs[i].character >= 0x80) {
                    EXPECT_GE(gap, -1e-9) << "between glyphs " << i - 1 << " and " << i;
                }
            }
            EXPECT_EQ(stoodIn, r.standIn);
            // The line is as wide as its measure: the last glyph's ink stands
            // inside it, a clearance short of its end where it is another
            // font's.
            const auto width = fonts().advanceWidth(*font, r.text, size);
            ASSERT_TRUE(width);
            EXPECT_LE(glyphs.back().ink.maxX, *width + 1e-9);
        }
    }
}

// A character from another font stands in a place of its own on the line:
// its ink a quarter point inside it on either side (OCR-A has no é, ß, Greek
// or faces), at every size, and the line's own glyphs either side stand
// where the font sets them ("AB" is as wide with the character between as
// its own advances and the character's place).
TEST(Fonts, AnotherFontsCharacterStandsInAPlaceOfItsOwn) {
    FontService fresh;
    ScopedServices scoped(test::servicesWith(&Services::fonts, &fresh));
    const auto ocra = fonts().find("OCRA");
    ASSERT_TRUE(ocra);
    for (const char* character : {"é", "ß", "μ", "ώ", "Ħ", "ƈ", "😀", "☺"}) {
        char32_t cp = 0;
        decodeUtf8(character, 0, cp);
        ASSERT_FALSE(fonts().hasOwnCharacter(*ocra, cp)) << character;
        ASSERT_TRUE(fonts().hasCharacter(*ocra, cp)) << character;
        for (const double size : {1.0, 10.0, 28.0}) {
            SCOPED_TRACE(std::string(character) + " at " + std::to_string(size));
            const auto place = fonts().advanceWidth(*ocra, character, size);
            ASSERT_TRUE(place);
            const Bounds ink = fonts().lineOutline(*ocra, character, size, 0.0).tightBounds();
            EXPECT_GE(ink.minX, kFallbackGlyphClearance - 1e-9);
            EXPECT_LE(ink.maxX, *place - kFallbackGlyphClearance + 1e-9);
            const std::string between = std::string("A") + character + "B";
            const auto a = fonts().advanceWidth(*ocra, "A", size), b = fonts().advanceWidth(*ocra, "B", size);
            ASSERT_TRUE(a && b);
            EXPECT_NEAR(*fonts().advanceWidth(*ocra, between, size), *a + *place + *b, 1e-9);
            // B's outline is OCR-A's own, where A's advance and the place put it.
            const Bounds alone = fonts().lineOutline(*ocra, "B", size, 0.0).tightBounds();
            const Bounds within = fonts().lineOutline(*ocra, between, size, 0.0).tightBounds();
            EXPECT_NEAR(within.maxX, *a + *place + alone.maxX, 1e-9);
        }
    }
}

}  // namespace
}  // namespace ludmark::platform
