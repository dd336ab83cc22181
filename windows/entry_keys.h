// How the keys, clicks and exits of the entry fields reach the core: the
// router the windows install in the themed text views, routing by the field's
// dialog item number (FieldTag), and the core calls it makes.
#pragma once

#include <cstdint>

#include "theme/text_view.h"

namespace ludmark {

// What the entry fields call in the core; tests install a recorder.
class EntryFieldActions {
   public:
    virtual ~EntryFieldActions() = default;
    virtual void doOKButton();
    virtual void Filter(std::int32_t item, int ch);
    virtual void ProcessCodeLength(std::int32_t item);
    virtual void Numeric3_Filter(std::int32_t item, int ch);
    // A numeric field was edited without a key reaching its filter (a deletion).
    virtual void numericFieldEdited(std::int32_t item);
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

// The router of the windows: each key of a field to the core by the field's
// number (Return is Generate), clicks on the coupon's code field and the
// import file field, and the automatic text size when its field is emptied.
class CoreFieldRouter final : public FieldKeyRouter {
   public:
    Key key(TdwTextView& view, int ch, const std::function<void()>& standard) override;
    Click click(TdwTextView& view) override;
    bool takesFocus(std::int32_t tag) const override;
    void defaultRestored(TdwTextView& view) override;
};

// Installs the core's router in every entry field (once, when the windows start).
void installCoreFieldRouter();

}  // namespace ludmark
