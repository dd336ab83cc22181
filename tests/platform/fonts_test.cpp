// The font service: every font name the program uses resolves to an installed
// font or a built-in one; unknown names are reported once; UTF-8 is read
// strictly; ink bounds follow the curves.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prompter.h"
#include "platform/utf8.h"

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
    ScopedFontService scoped;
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
    ScopedPrompter scopedPrompter(prompter);
    ScopedFontService scoped;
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

}  // namespace
}  // namespace ludmark::platform
