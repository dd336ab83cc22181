// The data page of the main window for one code: the code-type pop-up, the
// code and add-on fields (or the two-dimensional size or level), the export
// kind, width, height and bar-width reduction with their units and toggles,
// numbers only, show dialogs and Generate.  Keys of its fields go to the core
// by item number; its actions write the design, store the label item and
// refresh the preview.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prompter.h"
#include "platform/services.h"
#include "windows/pane_kit.h"

namespace ludmark::windows {

class EntryView final : public QWidget {
   public:
    explicit EntryView(QWidget* parent = nullptr);

    ImageButton* NumbersOnly() const { return NumbersOnly_; }
    CodeTypePopUp* BarcodeTypePopup() const { return BarcodeTypePopup_; }
    TDWLabel* CodeLabel() const { return CodeLabel_; }
    TDWTextScrollView* CodeField() const { return CodeField_; }
    TDWLabel* AddOnLabel() const { return AddOnLabel_; }
    TDWTextScrollView* AddOnField() const { return AddOnField_; }
    PanePopUp* TwoDSizePopup() const { return TwoDSizePopup_; }
    PanePopUp* ExportToPopup() const { return ExportToPopup_; }
    TDWCheckBox* DialogsCheck() const { return DialogsCheck_; }
    TDWButton* WidthToggle() const { return WidthToggle_; }
    TDWTextScrollView* WidthField() const { return WidthField_; }
    PanePopUp* WidthPopup() const { return WidthPopup_; }
    TDWButton* HeightToggle() const { return HeightToggle_; }
    TDWTextScrollView* HeightField() const { return HeightField_; }
    PanePopUp* HeightPopup() const { return HeightPopup_; }
    PanePopUp* BWRPopup() const { return BWRPopup_; }
    TDWTextScrollView* BWRField() const { return BWRField_; }
    TDWLabel* BWRLabel() const { return BWRLabel_; }
    TDWButton* GenerateButton() const { return GenerateButton_; }
    // Two small lines under Show Dialogs: the file the last export of this
    // page wrote and its folder (the whole path in its tool tip).
    TDWLabel* StatusLine() const { return StatusLine_; }

    // The actions.
    void clickedNumbersOnly();
    void LengthButtonPressed();
    void HeightButtonPressed();
    void TwoDSizePopupChanged(const QString& title);
    // The caption of the add-on row ("Add On", "Size", "Error Correction",
    // "Columns"): one that does not fit its place takes room from the 2D
    // pop-up beside it while that shows.
    void setAddOnCaption(const QString& caption);
    void CodeTypePopup(std::int32_t tag);
    void FileTypePopup(std::int32_t tag);
    void SizePopup(std::int32_t tag, const QString& title);
    void HeightPopup(std::int32_t tag, const QString& title);
    void BWRPopup(std::int32_t tag);
    void DialogsCheckboxClicked();
    // What Generate does (the main window's GenerateClicked).
    void setGenerate(std::function<void()> generate) { generate_ = std::move(generate); }
    // The status line names path as the file written ("": says nothing).
    void showWritten(const std::string& path);
    // The status line says that the file at path was not written, and why.
    void showNotWritten(const std::string& path, const std::string& reason);

   private:
    ImageButton* NumbersOnly_;
    CodeTypePopUp* BarcodeTypePopup_;
    TDWLabel* CodeLabel_;
    TDWTextScrollView* CodeField_;
    TDWLabel* AddOnLabel_;
    TDWTextScrollView* AddOnField_;
    PanePopUp* TwoDSizePopup_;
    PanePopUp* ExportToPopup_;
    TDWCheckBox* DialogsCheck_;
    TDWButton* WidthToggle_;
    TDWTextScrollView* WidthField_;
    PanePopUp* WidthPopup_;
    TDWButton* HeightToggle_;
    TDWTextScrollView* HeightField_;
    PanePopUp* HeightPopup_;
    PanePopUp* BWRPopup_;
    TDWTextScrollView* BWRField_;
    TDWLabel* BWRLabel_;
    TDWButton* GenerateButton_;
    TDWLabel* StatusLine_;
    std::function<void()> generate_;
    double barsHeight_ = 0;  // the bar height numbers only was set over
};

// While it lives, every message goes through as it is, and the last "Error
// creating file" is kept: the file an export could not write, and why.
class FailedWrites final : public platform::ForwardingPrompter {
   public:
    FailedWrites();
    ~FailedWrites() override;
    FailedWrites(const FailedWrites&) = delete;
    FailedWrites& operator=(const FailedWrites&) = delete;

    bool any() const { return failed_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    void showMessage(std::string_view title, std::string_view text) override;

   private:
    platform::PlatformServices previous_;
    std::string prefix_;
    bool failed_ = false;
    std::string path_, reason_;
};

// Tells the data page of the main window (when there is one) what the last
// export did: the file it wrote, else the file it failed to write (failed).
// An export that tried no file (a panel cancelled, a clipboard kind, a build
// refused) leaves the line as it is.
void showWrittenOnDataPage(const std::string& written, const FailedWrites& failed);

// The bar height of numbers only.  Any height above 0 and at most 2 mm sets
// a linear code as one line of its digits, with no bars (the text-line
// symbol); this one is below 1 mm, so the toggle reads it as numbers only and
// brings the bars back.
inline constexpr double kNumbersOnlyHeight = 0.5;

// With on not 0 the bar height becomes kNumbersOnlyHeight (numbers only);
// with 0 the code type's default size comes back, and a type without a
// height of its own takes barsHeight (0: the design's start height).  The
// height field shows it; the label item is stored and the preview refreshed.
void setNumbersOnly(std::int32_t on, double barsHeight = 0);

}  // namespace ludmark::windows
