/*
 * Builds the serial page and the import page and passes what is done on them to the core's
 * functions. Each constructor asks the pane helpers for one control at a time under the page's
 * name and gives the fields and pop-ups their item numbers. A pop-up choice goes to ProcessMenu by
 * its tag and then to setItemDataSelItems. A Generate button stores the kind of run in the shared
 * design state ds and then calls doOKButton, so the store has to come first.
 */
#include "windows/batch_panes.h"

#include "app/generate.h"
#include "production/import_run.h"
#include "production/serial.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "windows/app_delegate.h"
#include "windows/pane_mirror.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

// The page names go to the pane helpers with each control's own name. DataLengthField and
// DialogsCheck exist on both pages, so the control name alone would not tell them apart.
constexpr std::string_view kSerial = "SerialCodesView";
constexpr std::string_view kImport = "ImportCodesView";

// A field's label: the one the run's messages name it by.
QString label(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The class gives its control pointers no initial values, so the constructor has to set each one;
// the accessors hand them out unchecked.
SerialCodesView::SerialCodesView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SerialScreen"));
    paneLabel(this, kSerial, "PrefixLabel", label(kSerialPrefixLabel));
    PrefixField_ = paneField(this, kSerial, "PrefixField", 255016);
    paneLabel(this, kSerial, "StartLabel", label(kSerialStartLabel));
    StartField_ = paneField(this, kSerial, "StartField", 255010);
    paneLabel(this, kSerial, "SuffixLabel", label(kSerialSuffixLabel));
    SuffixField_ = paneField(this, kSerial, "SuffixField", 255017);
    paneLabel(this, kSerial, "EndLabel", label(kSerialEndLabel));
    EndField_ = paneField(this, kSerial, "EndField", 255011);
    paneLabel(this, kSerial, "StepLabel", label(kSerialStepLabel));
    StepField_ = paneField(this, kSerial, "StepField", 255012);
    paneLabel(this, kSerial, "DataLengthLabel", label(kSerialLengthLabel));
    DataLengthField_ = paneField(this, kSerial, "DataLengthField", 255013);
    paneLabel(this, kSerial, "TypeLabel", label(kSerialTypeLabel));
    // Menu 132: the number type.
    TypePopup_ = panePopUp(this, kSerial, "TypePopup",
                           {{"Numeric", 13201}, {"AlphaNumeric", 13202}, {"Hexadecimal", 13203}},
                           [this](int tag, const QString&) { SerialTypePopup(tag); });
    // A pop-up gets its number through its slot, where a text field takes its own as the last
    // argument of paneField.
    TypePopup_->paneSlot().registerAs(14);
    paneLabel(this, kSerial, "RepeatLabel", label(kSerialRepeatLabel));
    RepeatField_ = paneField(this, kSerial, "RepeatField", 255018);
    paneLabel(this, kSerial, "RepeatimesLabel", QStringLiteral("times"));
    DialogsCheck_ = paneCheck(this, kSerial, "DialogsCheck", QStringLiteral("Show Dialogs"),
                              [this] { DialogsCheckboxClicked(); });
    GenerateSerials_ = paneButton(this, kSerial, "GenerateSerials", QStringLiteral("Generate Serials"),
                                  [this] { GenerateSerialsButton(); });
}

// Passes neither the box's state nor the page it is on: the serial and the import box end in the
// same doShowDialogs call.
void SerialCodesView::DialogsCheckboxClicked() {
    doShowDialogs();
}

// The tag is the menu number times 100 plus the item's place: Hexadecimal, the third choice,
// arrives as 132 * 100 + 3 = 13203. The lambda that calls this drops the title, so the wording of
// an item plays no part here.
void SerialCodesView::SerialTypePopup(std::int32_t tag) {
    ProcessMenu(tag);
    setItemDataSelItems(40);
}

void SerialCodesView::GenerateSerialsButton() {
    ds.background = 1;  // the run follows this page, whichever page the tabs show
    // Named, so that it lives until the method returns and spans the whole of doOKButton; an
    // unnamed temporary would be gone before the run began.
    const BusyCursor busy;
    doOKButton();
}

// Built like the serial page, and here too each control pointer has to be set before an accessor
// can return it.
ImportCodesView::ImportCodesView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImportScreen"));
    paneLabel(this, kImport, "FormatLabel", label(kImportFormatLabel));
    // Menu 137: the record layouts of the import file.
    FormatPopup_ = panePopUp(this, kImport, "FormatPopup",
                             {{"Comma Separated", 13701},
                              {"Tab Separated", 13702},
                              {"Semicolon Separated", 13703},
                              {"Comma, Line Feeds", 13704},
                              {"Quoted CSV", 13705}},
                             [this](int tag, const QString&) { ImportTypePopup(tag); });
    FormatPopup_->paneSlot().registerAs(22);
    paneLabel(this, kImport, "FileNameLabel", label(kImportFileLabel));
    FileNameField_ = paneField(this, kImport, "FileNameField", 255021);
    // Menu 150: where the human-readable text of each code comes from.
    ReadableFromPopup_ = panePopUp(this, kImport, "ReadableFromPopup",
                                   {{"Text From Code", 15001}, {"Text From Second File", 15002}},
                                   [this](int tag, const QString&) { ReadableFromPopupChosen(tag); });
    ReadableFromPopup_->paneSlot().registerAs(23);
    TDWLabel* itemsLabel = paneLabel(this, kImport, "ItemsLabel", label(kImportItemsLabel));
    ItemsField_ = paneField(this, kImport, "ItemsField", 255024);
    // The field holds a template; its form is told where the field is.
    const QString itemsForm = QStringLiteral(
        "The code of each record: <<1>> is the record's field 1, <<2>> its field 2, and text around them "
        "is kept (<<1>>-<<2>>). A field number alone (1) stands for that field.");
    // Set on the field and on its caption, so resting the pointer on either shows the explanation.
    ItemsField_->setToolTip(itemsForm);
    itemsLabel->setToolTip(itemsForm);
    paneLabel(this, kImport, "StartAtLabel", label(kImportStartAtLabel));
    StartAtField_ = paneField(this, kImport, "StartAtField", 255025);
    paneLabel(this, kImport, "DataLengthLabel", label(kImportLengthLabel));
    DataLengthField_ = paneField(this, kImport, "DataLengthField", 255026);
    paneLabel(this, kImport, "ItemForNameLabel", label(kImportNameFromLabel));
    ItemForNameField_ = paneField(this, kImport, "ItemForNameField", 255027);
    paneLabel(this, kImport, "GetHowManyLabel", label(kImportHowManyLabel));
    GetHowManyField_ = paneField(this, kImport, "GetHowManyField", 255028);
    DialogsCheck_ = paneCheck(this, kImport, "DialogsCheck", QStringLiteral("Show Dialogs"),
                              [this] { DialogsCheckboxClicked(); });
    GenerateImport_ = paneButton(this, kImport, "GenerateImport", QStringLiteral("Generate Import"),
                                 [this] { GenerateImportButton(); });
}

void ImportCodesView::DialogsCheckboxClicked() {
    doShowDialogs();
}

// Makes the same two calls as ReadableFromPopupChosen; the menu number inside the tag, 137 here
// and 150 there, keeps the choices apart.
void ImportCodesView::ImportTypePopup(std::int32_t tag) {
    ProcessMenu(tag);
    setItemDataSelItems(40);
}

void ImportCodesView::ReadableFromPopupChosen(std::int32_t tag) {
    ProcessMenu(tag);
    setItemDataSelItems(40);
}

void ImportCodesView::GenerateImportButton() {
    // 2 stands for the import run as 1 does for the serial run. Both buttons make the same
    // doOKButton call, so without this store the run would go by whatever value was left from
    // before.
    ds.background = 2;
    const BusyCursor busy;
    doOKButton();
}

}  // namespace ludmark::windows
