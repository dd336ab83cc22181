// The gallery pictures in each built-in theme, sampled: the controls show the
// theme's own colours, body gradients run bottom colour to top colour, and a
// disabled body lies half-way to the window at "Disabled Alpha" 0.5.
#include "theme/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tests/theme/theme_fixture.h"

namespace ludmark {
namespace {

using test::near;
using test::over;

class Gallery : public test::ThemeFixture {
   protected:
    std::map<QString, QImage> shots(const char* theme) {
        manager().setTheme(theme);
        std::map<QString, QImage> out;
        for (GalleryImage& g : renderGallery()) out[g.name] = g.image;
        return out;
    }
    QColor colour(const char* key, const char* section) {
        return manager().themeColorNamed(key, section).value();
    }
    static int distance(QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
    }
};

TEST_F(Gallery, EveryPictureInEveryThemeShowsTheThemesColours) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        const auto s = shots(theme);
        ASSERT_EQ(s.size(), 57u);
        for (const auto& [name, image] : s) EXPECT_FALSE(image.isNull()) << name.toStdString();
        const QColor window = colour("001:Background Colour", "Window");

        // The field's body colour, off its shadowed top edge; the page around it.
        const QImage& field = s.at("textfield-empty");
        EXPECT_TRUE(near(field.pixel(120, 24), colour("007:Background Colour", "Text Field")));
        EXPECT_TRUE(near(field.pixel(3, 3), window));
        // The message window's background.
        EXPECT_TRUE(near(s.at("message-alert").pixel(6, 6), window));
        EXPECT_TRUE(near(s.at("message-longpaths").pixel(6, 6), window));
        // The dimension line, one unit wide on y = 10 of the view (at 10 on the
        // page), covers half of the rows above and below it in the text colour.
        const QImage& dim = s.at("measurement-horizontal");
        QColor halfInk = colour("002:Text Colour", "Text Field");
        halfInk.setAlphaF(0.5);
        EXPECT_TRUE(near(dim.pixel(30, 19), over(halfInk, window), 4));
        EXPECT_TRUE(near(dim.pixel(30, 20), over(halfInk, window), 4));

        const QImage& sw = s.at("swatches-bodies");
        int row = 0;
        for (const SwatchSection& sec : swatchSections()) {
            SCOPED_TRACE(sec.section);
            const int y = kSwatchTop + row++ * kSwatchStep;
            const int x = kSwatchX + kSwatchW / 2;
            const QColor bottom = colour(sec.bottomKey, sec.section);
            const QColor top = colour(sec.topKey, sec.section);
            const QRgb nearTop = sw.pixel(x, y + 1), nearBottom = sw.pixel(x, y + kSwatchH - 2);
            EXPECT_LT(distance(nearTop, top), distance(nearTop, bottom));
            EXPECT_LT(distance(nearBottom, bottom), distance(nearBottom, top));
            if (!sec.disabledAlphaKey) continue;
            const float alpha = manager().floatValueForKey(sec.disabledAlphaKey, sec.section);
            ASSERT_FLOAT_EQ(alpha, 0.5f);
            const int dx = kSwatchW + kSwatchGap;
            QColor enabled = sw.pixelColor(x, y + kSwatchH / 2);
            enabled.setAlphaF(alpha);
            EXPECT_TRUE(near(sw.pixel(x + dx, y + kSwatchH / 2), over(enabled, window), 2));
        }
    }
}

// The colour of a body gradient at pixel row y: bottom colour along the
// bottom edge, top colour along the top edge, linear between.
QColor gradientAt(int y, double top, double bottom, QColor topColour, QColor bottomColour) {
    const double t = (bottom - (y + 0.5)) / (bottom - top);  // 0 at the bottom edge, 1 at the top
    auto mix = [t](int b, int a) { return static_cast<int>(std::lround(b + (a - b) * t)); };
    return QColor(mix(bottomColour.red(), topColour.red()), mix(bottomColour.green(), topColour.green()),
                  mix(bottomColour.blue(), topColour.blue()));
}

TEST_F(Gallery, ButtonsShowTheirLooksColours) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        const auto s = shots(theme);
        // The bezel: the button rectangle inset by 0.5, less the drop-shadow blur.
        const double blur = manager().floatValueForKey("003:Drop Shadow Blur Radius", "Button");
        const double top = kButtonRect.top() + 0.5;
        const double bottom = kButtonRect.top() + kButtonRect.height() - 0.5 - blur;
        struct Look {
            const char* shot;
            const char* section;
            const char* topKey;
            const char* bottomKey;
        } looks[] = {{"button-default", "Default Button", "001:Top Colour", "002:Bottom Colour"},
                     {"button-plain", "Button", "014:Top Colour", "013:Bottom Colour"},
                     {"popup-plain", "PopUpButton", "002:Top Colour", "001:Bottom Colour"}};
        for (const Look& look : looks) {
            SCOPED_TRACE(look.shot);
            const QImage& img = s.at(look.shot);
            const QColor topColour = colour(look.topKey, look.section);
            const QColor bottomColour = colour(look.bottomKey, look.section);
            // Left of the title, below the highlight line and above the border.
            for (int y : {15, 20, 28}) {
                SCOPED_TRACE(y);
                EXPECT_TRUE(near(img.pixel(18, y), gradientAt(y, top, bottom, topColour, bottomColour), 3));
            }
        }
        // Pressed: the overlay over the same gradient.
        const QColor overlay = colour("011:Hilight Overlay Colour", "Button");
        const QColor under = gradientAt(20, top, bottom, colour("001:Top Colour", "Default Button"),
                                        colour("002:Bottom Colour", "Default Button"));
        EXPECT_TRUE(near(s.at("button-default-pressed").pixel(18, 20), over(overlay, under), 3));
    }
}

TEST_F(Gallery, ACheckedBoxShowsItsMarkInTheMarkColour) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        const auto s = shots(theme);
        const QColor mark = colour("013:Checkmark Colour", "CheckBox");
        // "Fill": the box (x - 0.5, y + 1.5, 15, 14) from the image frame at
        // (12, 11) of the page is the mark colour away from its edges and cross.
        for (const char* state : {"checkbox-fill-on", "checkbox-fill-mixed"}) {
            SCOPED_TRACE(state);
            EXPECT_TRUE(near(s.at(state).pixel(24, 14), mark));
            EXPECT_TRUE(near(s.at(state).pixel(14, 24), mark));
        }
        // "Check": somewhere on the two-unit stroke of the check mark.
        const QImage& check = s.at("checkbox-check-on");
        int best = 1 << 30;
        for (int x = 11; x < 29; ++x)
            for (int y = 11; y < 28; ++y) best = std::min(best, distance(check.pixel(x, y), mark));
        EXPECT_LE(best, 30);
        // No mark when off, nor ever in "Switch".
        for (const char* none : {"checkbox-check-off", "checkbox-switch-on", "checkbox-switch-mixed"}) {
            const QImage& img = s.at(none);
            int closest = 1 << 30;
            for (int x = 11; x < 29; ++x)
                for (int y = 11; y < 28; ++y) closest = std::min(closest, distance(img.pixel(x, y), mark));
            EXPECT_GT(closest, 90) << none;
        }
    }
}

TEST_F(Gallery, DisabledControlsLieHalfWayToTheWindow) {
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        const auto s = shots(theme);
        const QColor window = colour("001:Background Colour", "Window");
        struct Pair {
            const char* enabled;
            const char* disabled;
            QPoint at;  // inside the body, away from edges, titles and marks
        } pairs[] = {
            {"button-plain", "button-plain-disabled", {18, 20}},
            {"button-default", "button-default-disabled", {18, 20}},
            {"popup-plain", "popup-disabled", {18, 20}},
            {"segmented-plain", "segmented-disabled", {16, 20}},
            {"plainfield-plain", "plainfield-disabled", {180, 22}},
            {"checkbox-check-on", "checkbox-check-disabled", {24, 22}},
        };
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(pair.disabled);
            QColor enabled = s.at(pair.enabled).pixelColor(pair.at);
            enabled.setAlphaF(0.5);  // every built-in "Disabled Alpha"
            EXPECT_TRUE(near(s.at(pair.disabled).pixel(pair.at), over(enabled, window), 2));
            // In Dark every body stands apart from the window, so the fade is seen.
            if (std::string(theme) == "Dark") {
                EXPECT_FALSE(near(s.at(pair.disabled).pixel(pair.at), window, 2));
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
