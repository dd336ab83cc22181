// The two colour pages of the main window.  The lines page sets the bars'
// ink (CMYK percentages or a library colour), the box or bearer line's width,
// overprinting, and shows two hints on whether a scanner reads the colour;
// the colour page sets the background (CMYK or a library colour) and the
// transparent background.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <string>

#include "theme/theme_manager.h"
#include "windows/pane_kit.h"

namespace ludmark::windows {

// A swatch of one colour.
class ColourWell final : public QWidget {
   public:
    explicit ColourWell(QWidget* parent = nullptr) : QWidget(parent) {}
    void setColor(const QColor& colour);
    const QColor& color() const { return colour_; }

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QColor colour_ = Qt::white;
};

// The upper rows both pages share: the colour choice, its name, the four
// percentages and the well.
struct CmykRows {
    PanePopUp* ColourPopup = nullptr;
    TDWLabel* ColourLabel = nullptr;
    TDWTextScrollView* CyanField = nullptr;
    TDWTextScrollView* MagentaField = nullptr;
    TDWTextScrollView* YellowField = nullptr;
    TDWTextScrollView* BlackField = nullptr;
    ColourWell* Well = nullptr;
};

// Shows on a colour pop-up the colour in use: "CMYK Colour" for process
// colour; for a spot colour (spot, its name) the item it was taken from when
// it was taken just now, else the title it had.  A choice that was not taken
// (a colour the library does not have, a cancelled question) is never shown.
void showColourInUse(PanePopUp& popup, bool spotOn, const std::string& spot);

class LinesView final : public QWidget, public Themeable {
   public:
    explicit LinesView(QWidget* parent = nullptr);
    // The readability hints take the new theme's colour for its background.
    void loadThemeProperties() override;

    PanePopUp* ColourPopup() const { return rows_.ColourPopup; }
    TDWLabel* ColourLabel() const { return rows_.ColourLabel; }
    TDWTextScrollView* CyanField() const { return rows_.CyanField; }
    TDWTextScrollView* BlackField() const { return rows_.BlackField; }
    ColourWell* colourWell() const { return rows_.Well; }
    TDWTextScrollView* LineField() const { return LineField_; }
    PanePopUp* LinePopup() const { return LinePopup_; }
    TDWCheckBox* OverprintCheck() const { return OverprintCheck_; }
    TDWLabel* CyanLineVerifierLabel() const { return CyanLineVerifierLabel_; }
    TDWLabel* KeyLineVerifierLabel() const { return KeyLineVerifierLabel_; }

    void LineColourPopup(std::int32_t tag);
    void LineSizePopup(std::int32_t tag);
    void OverprintCheckbox();

   private:
    CmykRows rows_;
    TDWTextScrollView* LineField_;
    PanePopUp* LinePopup_;
    TDWCheckBox* OverprintCheck_;
    TDWLabel* CyanLineVerifierLabel_;
    TDWLabel* KeyLineVerifierLabel_;
};

class ColourView final : public QWidget {
   public:
    explicit ColourView(QWidget* parent = nullptr);

    PanePopUp* ColourPopup() const { return rows_.ColourPopup; }
    TDWLabel* ColourLabel() const { return rows_.ColourLabel; }
    TDWTextScrollView* CyanField() const { return rows_.CyanField; }
    TDWCheckBox* TransparentCheck() const { return TransparentCheck_; }
    ColourWell* colourWell() const { return rows_.Well; }

    void TransparentCheckbox();
    void BackGroundColourPopup(std::int32_t tag);

   private:
    CmykRows rows_;
    TDWCheckBox* TransparentCheck_;
};

}  // namespace ludmark::windows
