// Pictures of every themed control in each of its states, drawn with the
// current theme: what the gallery tool writes out for people to look at, and
// what the tests sample.
#pragma once

#include <QImage>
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
inline constexpr int kSwatchX = 140, kSwatchTop = 10, kSwatchStep = 34, kSwatchW = 100, kSwatchH = 24,
                     kSwatchGap = 10;

}  // namespace ludmark
