// A user's theme file may hold any number: the controls still measure
// themselves (layouts ask their size) and draw.
#include <gtest/gtest.h>

#include <QString>

#include "tests/theme/theme_fixture.h"
#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/gallery.h"
#include "theme/popup_button.h"
#include "theme/segmented_control.h"
#include "theme/text_field.h"

namespace ludmark::test {
namespace {

using ExtremeThemeValues = ThemeFixture;

TEST_F(ExtremeThemeValues, ControlsStillMeasureAndDraw) {
    // 3.0e38 is close to the largest float, about 3.4e38. 3.0e9 is past the 32-bit int limit of
    // 2147483647, and 2.0e9 fits but overflows once doubled.
    for (const double v : {3.0e38, -3.0e38, 3.0e9, -3.0e9, 2.0e9}) {
        SCOPED_TRACE(v);
        setKey("Button", "003:Drop Shadow Blur Radius", v);
        setKey("PopUpButton", "014:Drop Shadow Blur Radius", v);
        setKey("PopUpButton", "007:Text Size", v);
        setKey("SegmentedControl", "014:Drop Shadow Blur Radius", v);
        setKey("SegmentedControl", "001:Text Size", v);
        setKey("CheckBox", "009:Text Offset", v);
        setKey("Text Field", "001:Text Size", v);
        setKey("Text Field", "018:Border Size", v);

        TDWButton button(QStringLiteral("Button"));
        TDWPopUpButton popUp;
        popUp.addItem(QStringLiteral("Item"));
        TDWSegmentedControl segmented;
        segmented.setSegmentCount(2);
        // The second segment keeps no label, so an empty one is measured too.
        segmented.setLabel(0, QStringLiteral("One"));
        TDWCheckBox check(QStringLiteral("Check"));
        TdwTextField field;
        QWidget* controls[] = {&button, &popUp, &segmented, &check, &field};
        for (QWidget* control : controls) {
            SCOPED_TRACE(control->metaObject()->className());
            // Makes the control read this round's values before it is measured; one that is not
            // Themeable gives a null cast and is skipped.
            if (auto* themed = dynamic_cast<Themeable*>(control)) themed->loadThemeProperties();
            const QSize size = control->sizeHint();
            // Converting a double that does not fit to int is undefined and can come out negative,
            // so a length has to be limited before it becomes part of a QSize.
            EXPECT_GE(size.width(), 0);
            EXPECT_GE(size.height(), 0);
            EXPECT_LE(size.width(), kMaxHintLength);
            EXPECT_LE(size.height(), kMaxHintLength);
        }
        // The gallery paints its controls with the same extreme keys still set.
        for (const GalleryImage& shot : renderGallery())
            EXPECT_FALSE(shot.image.isNull()) << shot.name.toStdString();
    }
}

}  // namespace
}  // namespace ludmark::test
