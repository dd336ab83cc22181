// How a key of the windows reaches the core, and what the entry fields set off
// there.  Keys reach the core as Mac Roman bytes: Return and Enter are 13,
// Backspace and forward Delete 127, a character its Mac Roman byte ("£" 163),
// and a key without a character (or one Mac Roman lacks) 0.
#pragma once

#include <QString>
#include <cstdint>

namespace ludmark {

// The byte for a Qt key code and the key's text.
int macKeyByte(int qtKey, const QString& text);

// What the entry fields call in the core; tests install a recorder.
class EntryFieldActions {
   public:
    virtual ~EntryFieldActions() = default;
    virtual void doOKButton();
    virtual void Filter(std::int32_t item, int ch);
    virtual void ProcessCodeLength(std::int32_t item);
    virtual void Numeric3_Filter(std::int32_t item, int ch);
    virtual void setItemDataSelItems(std::int32_t group);
    virtual void doUpdate();
    virtual void GetCodeText();
    virtual void DataBarCouponDialog();
    virtual void GetImportFilename();
};

// The actions in use (the installed ones, else the core's).
EntryFieldActions& entryFieldActions();
// Installs actions (not owned); nullptr goes back to the core's.
void setEntryFieldActions(EntryFieldActions* actions);

// Stands in for the numeric field filter until it exists: digits, '.', '-' and
// backspace are entered (TEKey), any other key beeps.  It writes no setting.
void numeric3FilterStandIn(std::int32_t item, int ch);

}  // namespace ludmark
