// The edges of the themed controls as drawn, in both built-in themes: each
// stands out from the window behind it by 3:1, so a person sees where a
// field, a button, a pop-up or a check box is.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/theme/theme_fixture.h"
#include "theme/gallery.h"
#include "theme/theme_values.h"

namespace ludmark {
namespace {

Rgba rgbaOf(QColor c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue()), 255};
}

// The strongest contrast with `page` among the pixels from one outside the
// control's side to two inside it, across the side's middle.
double edge(const QImage& image, const QRect& control, char side, QColor page) {
    QPoint at, step;
    switch (side) {
        case 'L':
            at = QPoint(control.left() - 1, control.center().y());
            step = QPoint(1, 0);
            break;
        case 'R':
            at = QPoint(control.right() + 1, control.center().y());
            step = QPoint(-1, 0);
            break;
        case 'T':
            at = QPoint(control.center().x(), control.top() - 1);
            step = QPoint(0, 1);
            break;
        default:
            at = QPoint(control.center().x(), control.bottom() + 1);
            step = QPoint(0, -1);
            break;
    }
    double best = 1;
    for (int i = 0; i < 4; ++i, at += step)
        best = std::max(best, contrastRatio(rgbaOf(image.pixelColor(at)), rgbaOf(page)));
    return best;
}

class ControlEdges : public test::ThemeFixture {};

TEST_F(ControlEdges, EveryControlStandsOutFromTheWindow) {
    struct Row {
        const char* picture;
        QRect control;
        const char* sides;
    };
    const Row rows[] = {
        {"textfield-empty", QRect(10, 9, 220, 22), "LRTB"},
        {"plainfield-empty", kFieldRect, "LRTB"},
        {"button-plain", kButtonRect, "LRTB"},
        {"button-default", kButtonRect, "LRTB"},
        {"popup-plain", kButtonRect, "LRTB"},
        {"segmented-border", kSegmentRect, "LRTB"},
        {"checkbox-check-off", QRect(kCheckRect.topLeft(), QSize(18, 18)), "LT"},
        {"checkbox-fill-off", QRect(kCheckRect.topLeft(), QSize(18, 18)), "LT"},
    };
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        manager().setTheme(theme);
        std::map<QString, QImage> shots;
        for (GalleryImage& g : renderGallery()) shots[g.name] = g.image;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.picture);
            const QImage& image = shots.at(QString::fromUtf8(row.picture));
            const QColor page = image.pixelColor(1, 1);
            for (const char* s = row.sides; *s; ++s) {
                SCOPED_TRACE(std::string(1, *s));
                EXPECT_GE(edge(image, row.control, *s, page), kControlContrast);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
