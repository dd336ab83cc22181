// Pictures of every themed control in each of its states, drawn with the
// current theme: what the gallery tool writes out for people to look at, and
// what the tests sample.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace ludmark {

struct GalleryImage {
    QString name;  // "<control>-<state>"
    QImage image;
};

// Every control and state in the current theme (ThemeManager::sharedManager()).
std::vector<GalleryImage> renderGallery();

// Sections with a body gradient, drawn as swatches: each row is the section's
// body from its bottom colour (bottom edge) to its top colour (top edge),
// enabled, then disabled with the section's "Disabled Alpha", on the window
// background.  Row r's swatches lie at (kSwatchX, kSwatchTop + r * kSwatchStep)
// and (kSwatchX + kSwatchW + kSwatchGap, same), kSwatchW x kSwatchH each.
struct SwatchSection {
    const char* section;
    const char* bottomKey;
    const char* topKey;
    const char* disabledAlphaKey;  // nullptr: the section has none
};
const std::vector<SwatchSection>& swatchSections();

// Where the controls sit on their pictures (the page is the window background).
inline constexpr QSize kButtonPage{140, 44};
inline constexpr QRect kButtonRect{10, 10, 120, 24};   // push buttons and pop-ups
inline constexpr QRect kSegmentRect{10, 10, 240, 24};  // three segments
inline constexpr QRect kFieldRect{10, 10, 200, 22};    // plain text fields and labels
inline constexpr QRect kCheckRect{10, 10, 160, 18};    // check boxes
inline constexpr int kSwatchX = 140, kSwatchTop = 10, kSwatchStep = 34, kSwatchW = 100, kSwatchH = 24,
                     kSwatchGap = 10;

}  // namespace ludmark
