// How the keys, clicks and exits of the entry fields reach the core: the
// router the windows install in the themed text views, routing by the field's
// dialog item number (FieldTag), and the core calls it makes.
#pragma once

#include <QPointer>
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
    // A value typed into numeric field item is finished (the field was left):
    // the field shows it as the design took it, the preview is built again,
    // and a refusal is told as Generate tells it.
    virtual void numericValueCommitted(std::int32_t item);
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
//
// A number typed key by key is built without a message while it is typed (a
// half-typed value is no value to refuse); once the field is left with it
// (fieldLeft: Tab, a click into another field) or Return is pressed in it, it
// is committed, and its build tells a refusal.  The commit of a field left
// runs once the focus has moved, and before any later key or click reaches a
// field, so it always builds the design as it was when the field was left.
class CoreFieldRouter final : public FieldKeyRouter {
   public:
    Key key(TdwTextView& view, int ch, const std::function<void()>& standard) override;
    Click click(TdwTextView& view) override;
    bool takesFocus(std::int32_t tag) const override;
    void defaultRestored(TdwTextView& view) override;
    // The field was left by a real focus move (watchFieldExit).
    void fieldLeft(TdwTextView& view);
    // Runs the commit of a field left with a typed value, when one is due.
    void commitLeftValue();

   private:
    QPointer<TdwTextView> typing_;  // the numeric field a value is being typed into
    std::int32_t leftWith_ = 0;     // the field left with such a value, not yet committed
};

// Installs the core's router in every entry field (once, when the windows start).
void installCoreFieldRouter();
// Tells the core's router when `view` is left by a real focus move (not the
// window going inactive while a message is up); once for each entry field.
void watchFieldExit(TdwTextView& view);

}  // namespace ludmark
