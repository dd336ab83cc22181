// The gallery pictures in each built-in theme, sampled: the controls show the
// theme's own colours, body gradients run bottom colour to top colour, and a
// disabled body lies half-way to the window at "Disabled Alpha" 0.5.
#include "theme/gallery.h"

#include <gtest/gtest.h>

#include <map>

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
        ASSERT_EQ(s.size(), 16u);
        for (const auto& [name, image] : s) EXPECT_FALSE(image.isNull()) << name.toStdString();
        const QColor window = colour("001:Background Colour", "Window");

        // The field's body colour, off its shadowed top edge; the page around it.
        const QImage& field = s.at("textfield-empty");
        EXPECT_TRUE(near(field.pixel(120, 24), colour("007:Background Colour", "Text Field")));
        EXPECT_TRUE(near(field.pixel(3, 3), window));
        // The message window's background.
        EXPECT_TRUE(near(s.at("message-alert").pixel(6, 6), window));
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

}  // namespace
}  // namespace ludmark
