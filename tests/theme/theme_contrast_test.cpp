// Contrast: the ratio as the web's accessibility guidelines compute it, the
// colour made readable over a background, and every pair of colours of the
// built-in themes that the windows draw text or a control's edge with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "source_paths.h"
#include "theme/theme_values.h"

namespace ludmark {
namespace {

// value() throws when the text can't be read as a colour, so a mistyped table entry fails its test
// instead of passing as some other colour.
Rgba rgb(const char* hex) {
    return colorWithHexString(hex).value();
}

// Figures published with the guidelines and by the common contrast checkers.
TEST(Contrast, RatiosAsPublished) {
    // The ratio runs from 1 for equal colours to 21 for black and white. It sets the lighter
    // luminance plus 0.05 over the darker one plus 0.05: 1.05 / 0.05 = 21.
    struct Row {
        const char* a;
        const char* b;
        double ratio;
    };
    const Row rows[] = {
        {"000000", "FFFFFF", 21.0}, {"FFFFFF", "FFFFFF", 1.0},
        {"767676", "FFFFFF", 4.54},  // the lightest grey that passes on white
        {"777777", "FFFFFF", 4.48},  // one step lighter fails
        {"0000FF", "FFFFFF", 8.59}, {"FF0000", "FFFFFF", 4.00},
        {"808080", "000000", 5.32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " on " + row.b);
        // The table is rounded to two decimals, so a correct result may be off by up to 0.005.
        EXPECT_NEAR(contrastRatio(rgb(row.a), rgb(row.b)), row.ratio, 0.005);
        EXPECT_NEAR(contrastRatio(rgb(row.b), rgb(row.a)), row.ratio, 0.005);  // either order
    }
}

// readableOn must leave a colour alone when it already reaches the ratio, and otherwise move it
// only until it does. Blue on white has 8.59, above the 4.5 asked for, so it comes back unchanged.
TEST(Contrast, ReadableColoursChangeOnlyAsFarAsTheyMust) {
    struct Row {
        const char* name;
        const char* wanted;
        const char* background;
        double ratio;
        const char* exactly;  // the colour expected, or nullptr: only the ratio is checked
    };
    // The last row asks for 30, more than the largest possible ratio of 21. The function must then
    // settle for the extreme, here black on white, rather than fail or search on.
    const Row rows[] = {
        {"already readable", "0000FF", "FFFFFF", 4.5, "0000FF"},
        {"blue link on a dark page", "0000FF", "1C1C1E", 4.5, nullptr},
        {"near-white handle on white", "F0F0F0", "FFFFFF", 3.0, nullptr},
        {"grey on the same grey", "808080", "808080", 4.5, nullptr},
        {"more than any colour reaches: the extreme", "777777", "FFFFFF", 30.0, "000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rgba got = readableOn(rgb(row.wanted), rgb(row.background), row.ratio);
        // Rows with an exact answer stop here. The extreme is correct for the last one, so the
        // checks below against black and white would wrongly reject it.
        if (row.exactly) {
            EXPECT_EQ(got, rgb(row.exactly));
            continue;
        }
        // The exact colour is left open; only reaching the ratio is required.
        EXPECT_GE(contrastRatio(got, rgb(row.background)), row.ratio);
        // Not pushed all the way: still short of the extreme.
        EXPECT_NE(got, rgb("000000"));
        EXPECT_NE(got, rgb("FFFFFF"));
    }
    // A grey stays a grey, a blue a blue.
    const Rgba grey = readableOn(rgb("F0F0F0"), rgb("FFFFFF"), 3.0);
    // Equal channels mean that no tint crept in while the grey was darkened.
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b);
    const Rgba blue = readableOn(rgb("0000FF"), rgb("1C1C1E"), 4.5);
    EXPECT_EQ(blue.b, 255);
    // On a dark page the blue has to get lighter, which raises red and green. Keeping red under
    // 200 while blue stays at 255 shows that it hasn't turned nearly white.
    EXPECT_LT(blue.r, 200);
}

// Each pair: what is drawn, and what it is drawn on; a colour with alpha is
// taken as painted over its background.
struct Pair {
    // Names the pair in a failure message and plays no part in the calculation.
    const char* what;
    // The theme section and the key in it for the colour drawn; onControl and onKey find the
    // background in the same way.
    const char* control;
    const char* key;
    const char* onControl;
    const char* onKey;
    // The smallest ratio allowed: kTextContrast for text, kControlContrast for edges and marks.
    double ratio;
};

constexpr const char* kWin = "Window";
constexpr const char* kBg = "001:Background Colour";

// Where a control has a top and a bottom colour, its text or mark is listed against both, since
// passing on one end says nothing about the other. Section and key names must match the theme
// files letter for letter, as colourOf looks them up exactly as written.
const Pair kPairs[] = {
    // Text, 4.5:1.
    {"window titles", kWin, "003:Title Colour", kWin, kBg, kTextContrast},
    {"field text", "Text Field", "002:Text Colour", "Text Field", "007:Background Colour", kTextContrast},
    {"labels (field text colour) on the window", "Text Field", "002:Text Colour", kWin, kBg, kTextContrast},
    {"selected field text", "Text Field", "019:Hilighted Text Colour", "Text Field",
     "008:Text Hilight Colour", kTextContrast},
    {"segment text, bottom", "SegmentedControl", "008:Text Colour", "SegmentedControl", "002:Bottom Colour",
     kTextContrast},
    {"segment text, top", "SegmentedControl", "008:Text Colour", "SegmentedControl", "003:Top Colour",
     kTextContrast},
    {"selected segment text, bottom", "SegmentedControl", "009:Selected Text Colour", "SegmentedControl",
     "004:Selected Bottom Colour", kTextContrast},
    {"selected segment text, top", "SegmentedControl", "009:Selected Text Colour", "SegmentedControl",
     "005:Selected Top Colour", kTextContrast},
    {"check box title on the window", "CheckBox", "008:Text Colour", kWin, kBg, kTextContrast},
    {"pop-up text, bottom", "PopUpButton", "008:Text Colour", "PopUpButton", "001:Bottom Colour",
     kTextContrast},
    {"pop-up text, top", "PopUpButton", "008:Text Colour", "PopUpButton", "002:Top Colour", kTextContrast},
    {"button text, bottom", "Button", "015:Text Colour", "Button", "013:Bottom Colour", kTextContrast},
    {"button text, top", "Button", "015:Text Colour", "Button", "014:Top Colour", kTextContrast},
    {"default button text, top", "Default Button", "007:Text Colour", "Default Button", "001:Top Colour",
     kTextContrast},
    {"default button text, bottom", "Default Button", "007:Text Colour", "Default Button",
     "002:Bottom Colour", kTextContrast},
    // A control's edge against the window, and the marks inside controls, 3:1.
    {"field edge", "Text Field", "017:Border Colour", kWin, kBg, kControlContrast},
    {"field edge inside the field", "Text Field", "017:Border Colour", "Text Field", "007:Background Colour",
     kControlContrast},
    {"segmented control edge", "SegmentedControl", "010:Border Colour", kWin, kBg, kControlContrast},
    {"check box edge", "CheckBox", "004:Border Colour", kWin, kBg, kControlContrast},
    {"pop-up edge", "PopUpButton", "005:Border Colour", kWin, kBg, kControlContrast},
    {"button edge", "Button", "001:Border Colour", kWin, kBg, kControlContrast},
    {"default button edge", "Default Button", "008:Border Colour", kWin, kBg, kControlContrast},
    {"check mark, bottom", "CheckBox", "013:Checkmark Colour", "CheckBox", "002:Bottom Colour",
     kControlContrast},
    {"check mark, top", "CheckBox", "013:Checkmark Colour", "CheckBox", "003:Top Colour", kControlContrast},
    {"pop-up arrows, bottom", "PopUpButton", "015:Arrows Colour", "PopUpButton", "001:Bottom Colour",
     kControlContrast},
    {"pop-up arrows, top", "PopUpButton", "015:Arrows Colour", "PopUpButton", "002:Top Colour",
     kControlContrast},
};

// A section or key that isn't found yields a default Rgba instead of an error, as does text that
// can't be read as a colour.
Rgba colourOf(const ThemeStyles& styles, const char* control, const char* key) {
    const auto section = styles.find(control);
    if (section == styles.end()) return {};
    const auto value = section->second.find(key);
    if (value == section->second.end()) return {};
    return colorWithHexString(themeString(&value->second).value_or("")).value_or(Rgba{});
}

// Reads both built-in themes from their files and measures each pair in kPairs. The failed checks
// don't stop the loop, so one run reports all the pairs that fall short, with theme and pair named
// by the two traces.
TEST(BuiltInThemes, TextAndControlsStandOutFromWhatLiesBehindThem) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        const ThemeStyles styles =
            readThemeFile(std::filesystem::path(LUDMARK_THEMES_DIR) / (std::string(theme) + ".LMKTheme"));
        // Stops here if nothing was read; otherwise each pair would compare default colours and
        // bury the real cause.
        ASSERT_FALSE(styles.empty());
        for (const Pair& pair : kPairs) {
            SCOPED_TRACE(pair.what);
            // The background is flattened first, then the colour is painted over the result. The
            // order matters because a half-transparent edge has no contrast of its own: white at
            // half alpha looks mid-grey over black but stays white over white.
            const Rgba below = over(colourOf(styles, pair.onControl, pair.onKey), Rgba{});
            const Rgba drawn = over(colourOf(styles, pair.control, pair.key), below);
            EXPECT_GE(contrastRatio(drawn, below), pair.ratio);
        }
    }
}

}  // namespace
}  // namespace ludmark
