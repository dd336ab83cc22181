// The data page's two run pages: a serial run (prefix, start, suffix, end,
// step, data length, number type, repeats) and an import run (the file, its
// record layout, the item template, start line, data length, the field that
// names the files, how many records).  They keep no state: the run reads their
// fields by item number when Generate starts it.
#pragma once

#include <QWidget>
#include <cstdint>

#include "windows/pane_kit.h"

namespace ludmark::windows {

class SerialCodesView final : public QWidget {
   public:
    explicit SerialCodesView(QWidget* parent = nullptr);

    TDWTextScrollView* PrefixField() const { return PrefixField_; }
    TDWTextScrollView* StartField() const { return StartField_; }
    TDWTextScrollView* SuffixField() const { return SuffixField_; }
    TDWTextScrollView* EndField() const { return EndField_; }
    TDWTextScrollView* StepField() const { return StepField_; }
    TDWTextScrollView* DataLengthField() const { return DataLengthField_; }
    TDWCheckBox* DialogsCheck() const { return DialogsCheck_; }
    TDWButton* GenerateSerials() const { return GenerateSerials_; }
    PanePopUp* TypePopup() const { return TypePopup_; }
    TDWTextScrollView* RepeatField() const { return RepeatField_; }

    void DialogsCheckboxClicked();
    void SerialTypePopup(std::int32_t tag);
    void GenerateSerialsButton();

   private:
    TDWTextScrollView* PrefixField_;
    TDWTextScrollView* StartField_;
    TDWTextScrollView* SuffixField_;
    TDWTextScrollView* EndField_;
    TDWTextScrollView* StepField_;
    TDWTextScrollView* DataLengthField_;
    TDWCheckBox* DialogsCheck_;
    TDWButton* GenerateSerials_;
    PanePopUp* TypePopup_;
    TDWTextScrollView* RepeatField_;
};

class ImportCodesView final : public QWidget {
   public:
    explicit ImportCodesView(QWidget* parent = nullptr);

    PanePopUp* FormatPopup() const { return FormatPopup_; }
    TDWTextScrollView* FileNameField() const { return FileNameField_; }
    TDWCheckBox* DialogsCheck() const { return DialogsCheck_; }
    TDWButton* GenerateImport() const { return GenerateImport_; }
    PanePopUp* ReadableFromPopup() const { return ReadableFromPopup_; }
    TDWTextScrollView* ItemsField() const { return ItemsField_; }
    TDWTextScrollView* StartAtField() const { return StartAtField_; }
    TDWTextScrollView* DataLengthField() const { return DataLengthField_; }
    TDWTextScrollView* ItemForNameField() const { return ItemForNameField_; }
    TDWTextScrollView* GetHowManyField() const { return GetHowManyField_; }

    void DialogsCheckboxClicked();
    void ImportTypePopup(std::int32_t tag);
    void ReadableFromPopupChosen(std::int32_t tag);
    void GenerateImportButton();

   private:
    PanePopUp* FormatPopup_;
    TDWTextScrollView* FileNameField_;
    TDWCheckBox* DialogsCheck_;
    TDWButton* GenerateImport_;
    PanePopUp* ReadableFromPopup_;
    TDWTextScrollView* ItemsField_;
    TDWTextScrollView* StartAtField_;
    TDWTextScrollView* DataLengthField_;
    TDWTextScrollView* ItemForNameField_;
    TDWTextScrollView* GetHowManyField_;
};

}  // namespace ludmark::windows
