// Text as font outlines: dialect forms of a glyph with a counter, measures,
// tracking, quadratic fonts, the human-readable string's placement, the
// built-in bar font's widths and an unknown font name.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/prompter.h"
#include "render/builtin_outlines.h"
#include "render/font_text.h"
#include "render/outline_paths.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {
namespace {

class FontText : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scripted_.emplace(test::servicesWith([this](Services& s) {
            s.prompter = &prompter_;
            s.fonts = &fonts_;
        }));
    }
    void TearDown() override {
        scripted_.reset();
        RenderFixture::TearDown();
    }
    template <class F>
    std::string capture(F&& f) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        f();
        rs.filRef = nullptr;
        return sink->bytes();
    }
    platform::ScriptedPrompter prompter_;
    platform::FontService fonts_;
    std::optional<ScopedServices> scripted_;
};

TEST_F(FontText, LetterOInEachDialect) {
    struct Row {
        int line;
        int ill;
        int mode;
        std::string want;
    };
    const Row rows[] = {
        {__LINE__, 95, 1, "*u P f P f *U"},  // one compound path
        {__LINE__, 93, 0, "K *u P f P f *U"},
        {__LINE__, 25, 0, "K *u P f W P f *U"},  // "ILYT": brackets and a white counter
        {__LINE__, 88, 0, "K P f W P f"},        // the counter painted white
        {__LINE__, 1, 0, "K P f W P f"},
        // Mode 1 without compound paths: the counter is still painted white,
        // then the bar ink is set again for what follows.
        {__LINE__, 88, 1, "P f W P f K"},
        {__LINE__, 1115, 1, "P f"},  // PDF: one path, one fill
        {__LINE__, 1115, 0, "K P f"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.ill = r.ill;
        const std::string out = capture([&] { drawOutlineText("Helvetica", "O", 1, r.mode, 10, 0, 0); });
        EXPECT_EQ(pathSkeleton(out), r.want);
        if (r.ill == 1115) {
            // Both contours are subpaths of the one path: two moves.
            int moves = 0;
            for (const auto& l : crLines(out)) moves += l.back() == 'm';
            EXPECT_EQ(moves, 2);
        }
    }
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(FontText, WhiteCountersBelongToOneGlyph) {
    // Each glyph of a string starts in the ink again, so the second "O" is not
    // painted white over the first one's colour.
    ds.ill = 88;
    EXPECT_EQ(pathSkeleton(capture([] { drawOutlineText("Helvetica", "OO", 2, 1, 10, 0, 0); })),
              "P f W P f K P f W P f K");
    EXPECT_EQ(pathSkeleton(capture([] { drawOutlineText("Helvetica", "OO", 2, 0, 10, 0, 0); })),
              "K P f W P f K P f W P f");
    ds.ill = 95;
    EXPECT_EQ(pathSkeleton(capture([] { drawOutlineText("Helvetica", "OO", 2, 1, 10, 0, 0); })),
              "*u P f P f P f P f *U");
}

TEST_F(FontText, EmptyAndBlankTexts) {
    ds.ill = 95;
    EXPECT_EQ(capture([] { drawOutlineText("Helvetica", "", 0, 0, 10, 0, 0); }), "");
    EXPECT_EQ(capture([] { drawOutlineText("Helvetica", "   ", 3, 0, 10, 0, 0); }), "");
    EXPECT_EQ(capture([] { drawFontOutlineString("Helvetica", "  ", 2, 100, 0, 0); }), "");
    EXPECT_EQ(MeasureFontOutlineString("Helvetica", "   ", 3, 100), 0.0);
    // The advance of a space in Helvetica is 278/1000 em (Adobe's metrics).
    EXPECT_EQ(getStringWidthEps("   ", "Helvetica", 100), 83);
    // Malformed UTF-8 is no text, also when the count cuts a character.
    EXPECT_EQ(getStringWidthEps("\xC3(", "Helvetica", 100), 0);
    EXPECT_EQ(capture([] { drawOutlineText("Helvetica", "\xC3\xA9", 1, 0, 10, 0, 0); }), "");
    EXPECT_NE(capture([] { drawOutlineText("Helvetica", "\xC3\xA9", 2, 0, 10, 0, 0); }), "");
}

TEST_F(FontText, WidthsAndTracking) {
    // Adobe's Helvetica metrics: digits 556, "H" 722 per 1000 em.
    EXPECT_EQ(getStringWidthEps("0123456789", "Helvetica", 100), 556);
    EXPECT_EQ(getStringWidthEps("H", "Helvetica", 1000), 722);
    const double plain = MeasureFontOutlineString("Helvetica", "HHHH", 4, 100);
    const std::int32_t advance = getStringWidthEps("HHHH", "Helvetica", 10);
    EXPECT_GT(plain, 0);
    ds.strip_extra = 2;
    ds.gTrackAdjust = 3;
    // Three gaps between four glyphs grow by 3 points each.
    EXPECT_NEAR(MeasureFontOutlineString("Helvetica", "HHHH", 4, 100) - plain, 9.0, 1e-9);
    EXPECT_EQ(getStringWidthEps("HHHH", "Helvetica", 10), advance);  // no tracking in the advance
    ds.strip_extra = 0;
    EXPECT_EQ(getStringWidthEps("HHHH", "Helvetica", 100), 288);
}

// The inks and outlines kept once laid out answer as a fresh layout does,
// for every font, size, text and tracking asked in turn.
TEST_F(FontText, KeptLayoutsAnswerAsFreshOnes) {
    platform::FontService& fonts = platform::fonts();
    const auto plan = [](const char* font, unsigned char byte, double sizePt) {
        CharacterPlan p;
        p.kind = CharacterPlan::Kind::Font;
        p.font = font;
        p.byte = byte;
        p.sizePt = sizePt;
        return p;
    };
    struct Case {
        const char* font;
        unsigned char byte;
        double sizePt;
        std::int32_t stripExtra;
        double tracking;
    };
    const Case cases[] = {{"Helvetica", 'H', 10, 0, 0}, {"Courier", 'H', 10, 0, 0},
                          {"Helvetica", 'H', 20, 0, 0}, {"Helvetica", 'I', 10, 0, 0},
                          {"Helvetica", 'H', 10, 2, 3}, {"Courier", 'H', 10, 0, 0},
                          {"Helvetica", 'H', 10, 0, 0}};
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.font) + " " + static_cast<char>(c.byte) + " " +
                         std::to_string(c.sizePt));
            ds.strip_extra = c.stripExtra;
            ds.gTrackAdjust = c.tracking;
            const platform::FontMatch match = fonts.findForDrawing(c.font);
            const std::string text(1, static_cast<char>(c.byte));
            const platform::Bounds fresh = fonts.lineOutline(match, text, c.sizePt, 0.0).tightBounds();
            const std::optional<platform::Bounds> kept = characterPlanInk(plan(c.font, c.byte, c.sizePt));
            ASSERT_TRUE(kept);
            EXPECT_DOUBLE_EQ(kept->minX, fresh.minX);
            EXPECT_DOUBLE_EQ(kept->maxX, fresh.maxX);
            EXPECT_DOUBLE_EQ(kept->maxY, fresh.maxY);
            const std::string line = "HIH";
            const double tracking = c.stripExtra == 2 ? c.tracking : 0.0;
            EXPECT_EQ(fontLineOutline(fonts, match, line, c.sizePt, tracking).elements.size(),
                      fonts.lineOutline(match, line, c.sizePt, tracking).elements.size());
            EXPECT_DOUBLE_EQ(fontLineOutline(fonts, match, line, c.sizePt, tracking).tightBounds().maxX,
                             fonts.lineOutline(match, line, c.sizePt, tracking).tightBounds().maxX);
            EXPECT_EQ(fontAdvanceWidth(fonts, match, line, c.sizePt),
                      fonts.advanceWidth(match, line, c.sizePt));
        }
    ds.strip_extra = 0;
    ds.gTrackAdjust = 0;
}

TEST_F(FontText, QuadraticOutlinesBecomeCubics) {
    ds.ill = 95;
    // OCR-A comes as a TrueType font: quadratic outlines.
    const std::string out = capture([] { drawOutlineText("OCRA", "O8", 2, 0, 10, 0, 0); });
    int curves = 0;
    for (const std::string& l : crLines(out)) {
        const char op = l.back();
        EXPECT_TRUE(op == 'm' || op == 'l' || op == 'c' || op == 'f' || op == 'k' || l == "*u" || l == "*U")
            << l;
        curves += op == 'c';
    }
    EXPECT_GT(curves, 4);
}

TEST_F(FontText, HumanReadableStringPlacement) {
    ds.ill = 95;
    auto firstMove = [&](double siz, const char* text) {
        ds.Siz = siz;
        const std::string out = capture([&] { drawFontOutlineString("Helvetica", text, 1, 100, 20, 30); });
        for (const auto& l : crLines(out))
            if (l.back() == 'm') {
                double y = 0;
                const auto a = l.find(' ');
                parseDouble(l.substr(a + 1, l.rfind(' ') - a - 1), y);
                return y;
            }
        return 0.0;
    };
    // A lone "7" rises by one point from 400 %; the Helvetica lift 3 x Siz/100
    // adds 0.03 points between 399 % and 400 %.
    EXPECT_NEAR(firstMove(400, "7") - firstMove(399, "7"), 1.03, 1e-6);
    EXPECT_NEAR(firstMove(400, "1") - firstMove(399, "1"), 0.03, 1e-6);

    // A size of 95.9 tenths draws at 9.5 points and leaves that scale set.
    ds.Siz = 100;
    const std::string at959 = capture([] { drawFontOutlineString("Helvetica", "8", 1, 95.9, 0, 0); });
    EXPECT_DOUBLE_EQ(ds.gCtexsize, 0.95);
    EXPECT_DOUBLE_EQ(rs.gCtexsizeX, 0.95);
    EXPECT_EQ(at959, capture([] { drawOutlineText("Helvetica", "8", 1, 1, 9.5, -5, 3); }));
}

TEST_F(FontText, BuiltInBarFontMeasures) {
    // Human-readable digits of the bar font advance 2310 µm (seven 330 µm
    // modules, ISO/IEC 15420) at 10 points: 13 digits are 85.1 points.
    EXPECT_EQ(getStringWidthEps("5012345678900", "LudmarkAB", 10), 85);
    EXPECT_EQ(getStringWidthEps("5012345678900", "LUDmark", 10), 85);
    // Text shows one such cell a character, letters and blanks alike: the
    // letters come from OCR-B, the design the digits follow.
    EXPECT_EQ(getStringWidthEps("CODE39", "LudmarkAB", 10), 39);
    EXPECT_EQ(getStringWidthEps("Hello QR", "LudmarkAB", 10), 52);
    // Bar glyphs take their bar width; nothing in the bar font measures 0.
    EXPECT_GT(getStringWidthEps("\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82", "LudmarkAB", 100), 0);
    EXPECT_GT(getStringWidthEps("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "Datamatrix", 100), 0);
    EXPECT_GT(MeasureFontOutlineString("LudmarkAB", "0123", 4, 100), 0);
    ds.ill = 95;
    EXPECT_EQ(pathSkeleton(capture([] { drawOutlineText("LudmarkAB", "0", 1, 1, 10, 0, 0); })),
              "*u P f P f *U");
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(FontText, UnknownFontIsReportedOnceAndStillDrawn) {
    ds.ill = 95;
    const int w = getStringWidthEps("0123456789", "No Such Font 12", 100);
    EXPECT_EQ(w, getStringWidthEps("0123456789", "Helvetica", 100));  // measured in the substitute
    const std::string out = capture([] { drawOutlineText("No Such Font 12", "AB", 2, 0, 10, 0, 0); });
    EXPECT_NE(out, "");
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].title, "Alert");
    EXPECT_EQ(prompter_.shown()[0].text,
              "The font \"No Such Font 12\" is not installed. Its text is drawn in Helvetica.");
}

TEST_F(FontText, TextSizeAndPostScriptName) {
    ds.Siz = 150;
    TextSizeGC(0, 10);
    EXPECT_DOUBLE_EQ(ds.gCtexsize, 1.5);
    ds.Siz = 33;
    TextSizeGC(0, 7);
    EXPECT_DOUBLE_EQ(ds.gCtexsize, static_cast<double>(7.0f / 10.0f * 33.0f / 100.0f));
}

// The built-in fonts are measured and drawn here, not by the font service.
TEST(BuiltInFonts, BarFontReadsBytes) {
    platform::FontService fonts;
    const platform::FontMatch bar = *fonts.find("LudmarkAB");
    // Bytes above 127 are bar-font codes, not UTF-8.
    const auto w = fontAdvanceWidth(fonts, bar, "\xAE\xAF", 10);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(*w, 2 * 2310 * 72.0 / 25400.0, 1e-9);
    EXPECT_FALSE(fontLineOutline(fonts, bar, "\xAE", 10, 0).empty());
}

TEST(BuiltInFonts, MatrixFontColumns) {
    platform::FontService fonts;
    const platform::FontMatch dm = *fonts.find("Datamatrix");
    const double module = 1000 * 72.0 / 25400.0;  // one 1000 µm module at 10 pt, in points
    EXPECT_NEAR(*fontAdvanceWidth(fonts, dm, "et", 10), 2 * module, 1e-9);
    auto squares = [&](const char* glyph) {
        int n = 0;
        for (const platform::PathElement& e : fontLineOutline(fonts, dm, glyph, 10, 0).elements)
            n += e.kind == platform::PathElement::Kind::Close;
        return n;
    };
    EXPECT_EQ(squares("e"), 0);  // no module dark
    EXPECT_EQ(squares("t"), 4);  // all four
    EXPECT_EQ(squares("m"), 1);  // 'e' + 8: the top module only
    const platform::Bounds top = fontLineOutline(fonts, dm, "m", 10, 0).tightBounds();
    EXPECT_NEAR(top.minY, 3 * module, 1e-9);
    EXPECT_NEAR(top.maxY, 4 * module, 1e-9);
}

}  // namespace
}  // namespace ludmark::test
