/*
 * Turns Qt keys into the core's byte codes and passes what entry fields set off to the core's free
 * functions, through one replaceable object of virtual methods.
 */
#include "theme/entry_keys.h"

#include <QList>

#include "app/generate.h"
#include "platform/mac_roman.h"
#include "production/import_run.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/filters.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

EntryFieldActions* installed = nullptr;

}  // namespace

int macKeyByte(int qtKey, const QString& text) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return 127;
        default:
            break;
    }
    if (text.isEmpty()) return 0;
    // Taken as UCS-4, so a character stored as a surrogate pair is looked up whole and not by its
    // first half.
    const char32_t cp = text.toUcs4().value(0);
    unsigned char byte = 0;
    return platform::unicodeToMacRoman(cp, byte) ? byte : 0;
}

void EntryFieldActions::doOKButton() {
    // The namespace must be spelled out: a plain doOKButton() here would find this method and call
    // itself without end.
    ludmark::doOKButton();
}

void EntryFieldActions::Filter(std::int32_t item, int ch) {
    ludmark::Filter(item, ch);
}

void EntryFieldActions::ProcessCodeLength(std::int32_t item) {
    ludmark::ProcessCodeLength(item);
}

void EntryFieldActions::Numeric3_Filter(std::int32_t item, int ch) {
    numeric3FilterStandIn(item, ch);
}

void EntryFieldActions::setItemDataSelItems(std::int32_t group) {
    ludmark::setItemDataSelItems(group);
}

void EntryFieldActions::doUpdate() {
    ludmark::doUpdate();
}

void EntryFieldActions::GetCodeText() {
    ludmark::GetCodeText();
}

void EntryFieldActions::DataBarCouponDialog() {
    buildActions().DataBarCouponDialog();
}

void EntryFieldActions::GetImportFilename() {
    ludmark::GetImportFilename();
}

EntryFieldActions& entryFieldActions() {
    static EntryFieldActions core;
    // Looked up on each call, so a change of the installed pointer counts from the next call on.
    return installed ? *installed : core;
}

void setEntryFieldActions(EntryFieldActions* actions) {
    installed = actions;
}

void numeric3FilterStandIn(std::int32_t item, int ch) {
    // Only the low eight bits count: 304 would become 48, the digit '0'.
    const auto byte = static_cast<unsigned char>(ch);
    if (isDigit(byte) || byte == '.' || byte == '-' || byte == 8 || byte == 127)
        TEKey(byte, item);
    else
        SysBeep(6);
}

}  // namespace ludmark
