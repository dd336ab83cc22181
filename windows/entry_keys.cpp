#include "windows/entry_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

#include "app/generate.h"
#include "app/numeric_filter.h"
#include "production/import_run.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/filters.h"
#include "symbology/core/label_store.h"
#include "windows/pane_mirror.h"
#include "windows/window_kit.h"

namespace ludmark {

namespace {

EntryFieldActions* installed = nullptr;

constexpr std::int32_t kAddOnField = 255001;
constexpr std::int32_t kCodeField = 255002;
constexpr std::int32_t kSerialLength = 255013;
constexpr std::int32_t kImportFile = 255021;
constexpr std::int32_t kImportItems = 255024;
constexpr std::int32_t kImportLength = 255026;
constexpr std::int32_t kTextSizeField = 255030;

using Key = FieldKeyRouter::Key;

Key digitsOnly(int ch, const std::function<void()>& standard) {
    if (isDigit(ch) || ch == 8)
        standard();
    else
        SysBeep(1);
    return Key::Entered;
}

// The data-length fields take digits like the other number fields; the number
// they then show becomes the data length.
Key dataLength(std::int32_t tag, int ch, const std::function<void()>& standard) {
    if (!isDigit(ch) && ch != 8) {
        SysBeep(1);
        return Key::Entered;
    }
    standard();
    entryFieldActions().ProcessCodeLength(tag);
    return Key::Entered;
}

Key routeByTag(std::int32_t tag, int ch, const std::function<void()>& standard) {
    EntryFieldActions& core = entryFieldActions();
    switch (tag) {
        case kAddOnField:
            ds.background = 0;
            ds.c_TE = 1;
            core.Filter(tag, ch);
            break;
        case kCodeField:
            ds.background = 0;
            ds.c_TE = 0;
            core.Filter(tag, ch);
            break;
        case 255010:  // serial start, end, prefix, suffix
        case 255011:
        case 255016:
        case 255017:
            ds.background = 1;
            core.Filter(tag, ch);
            break;
        case 255012:  // serial step, repeat
        case 255018:
            return digitsOnly(ch, standard);
        case kSerialLength:
            return dataLength(tag, ch, standard);
        case kImportFile:
            break;
        case kImportItems:
            ds.background = 2;
            standard();
            break;
        case 255025:  // import start at, item for name, how many
        case 255027:
        case 255028:
            ds.background = 2;
            return digitsOnly(ch, standard);
        case kImportLength:
            ds.background = 2;
            return dataLength(tag, ch, standard);
        default:
            core.Numeric3_Filter(tag, ch);
            break;
    }
    return Key::Entered;
}

CoreFieldRouter coreRouter;

// A key that goes into a number as it is typed (any other is refused).
bool typesANumber(int ch) {
    return isDigit(ch) || ch == '.' || ch == '-' || ch == 8;
}

// Tells the core's router when its field is left by a real focus move.
class FieldExitWatcher final : public QObject {
   public:
    explicit FieldExitWatcher(TdwTextView& view) : QObject(&view), view_(view) {
        view.installEventFilter(this);
    }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &view_ && event->type() == QEvent::FocusOut) {
            // The window going inactive (a message opening, another program
            // taken up) leaves the value being typed as it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                coreRouter.fieldLeft(view_);
        }
        return false;
    }

   private:
    TdwTextView& view_;
};

}  // namespace

void EntryFieldActions::doOKButton() {
    ludmark::doOKButton();
}

void EntryFieldActions::Filter(std::int32_t item, int ch) {
    ludmark::Filter(item, ch);
}

void EntryFieldActions::ProcessCodeLength(std::int32_t item) {
    ludmark::ProcessCodeLength(item);
}

void EntryFieldActions::Numeric3_Filter(std::int32_t item, int ch) {
    ludmark::Numeric3_Filter(item, ch);
}

void EntryFieldActions::numericFieldEdited(std::int32_t item) {
    ludmark::numericFieldEdited(item);
}

void EntryFieldActions::numericValueCommitted(std::int32_t item) {
    ludmark::numericValueCommitted(item);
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
    return installed ? *installed : core;
}

void setEntryFieldActions(EntryFieldActions* actions) {
    installed = actions;
}

// --- The router -------------------------------------------------------------------

namespace {

// The text size field sets the size key by key (0, or a field emptied, is the
// automatic size): once a key, a commit or a restored default has gone its
// way, the Auto box shows the size the design now holds.
struct ShowAutoSizeAfter {
    ShowAutoSizeAfter() = default;
    ShowAutoSizeAfter(const ShowAutoSizeAfter&) = delete;
    ShowAutoSizeAfter& operator=(const ShowAutoSizeAfter&) = delete;
    ~ShowAutoSizeAfter() { windows::showAutoTextSize(); }
};

}  // namespace

Key CoreFieldRouter::key(TdwTextView& view, int ch, const std::function<void()>& standard) {
    const ShowAutoSizeAfter follow;
    commitLeftValue();  // the field left before this key first
    EntryFieldActions& core = entryFieldActions();
    const std::int32_t tag = view.FieldTag();
    const bool numeric = view.FieldType() == kFieldRouted && isNumericField(tag);
    if (ch == 13) {
        const windows::BusyCursor busy;
        core.doOKButton();
        // Return finishes the value typed too: on the data page Generate has
        // told a refusal and closed the preview (the commit then only shows
        // the value taken); the option, colour and text pages make no code.
        if (typing_ == &view) {
            typing_ = nullptr;
            core.numericValueCommitted(tag);
        }
        return Key::Handled;
    }
    if (ch == 127) {
        standard();
        if (tag == kTextSizeField && view.toPlainText().isEmpty()) {
            ds.customTeSize = 0;  // automatic text size
            core.setItemDataSelItems(40);
            core.doUpdate();
            typing_ = nullptr;
        } else if (numeric) {
            // The design follows the field after a deletion as after a key.
            core.numericFieldEdited(tag);
            typing_ = &view;
        }
        return Key::Handled;
    }
    if (view.FieldType() == kFieldRouted) {
        const Key entered = routeByTag(tag, ch, standard);
        if (numeric && typesANumber(ch)) typing_ = &view;
        return entered;
    }
    if (view.FieldType() == kFieldLimited) return view.enterLimited(standard);
    return Key::Handled;  // only Return and Delete act in any other kind of field
}

void CoreFieldRouter::fieldLeft(TdwTextView& view) {
    if (typing_ != &view) return;
    leftWith_ = view.FieldTag();
    typing_ = nullptr;
    // Once the focus has moved: a message opened inside the move would take
    // the focus from the field it goes to.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { commitLeftValue(); });
}

void CoreFieldRouter::commitLeftValue() {
    if (leftWith_ == 0) return;
    const ShowAutoSizeAfter follow;
    const std::int32_t item = leftWith_;
    leftWith_ = 0;
    entryFieldActions().numericValueCommitted(item);
}

FieldKeyRouter::Click CoreFieldRouter::click(TdwTextView& view) {
    commitLeftValue();
    EntryFieldActions& core = entryFieldActions();
    const std::int32_t tag = view.FieldTag();
    if (tag == kCodeField && ds.code == CodeType::kDataBar && ds.variation1 == DataBarVariation::kCoupon) {
        core.GetCodeText();
        core.DataBarCouponDialog();
        return Click::Taken;
    }
    if (tag == kImportFile) {
        core.GetImportFilename();
        return Click::Taken;
    }
    if (tag == kAddOnField || tag == kCodeField) return Click::Standard;
    return Click::SelectAll;
}

bool CoreFieldRouter::takesFocus(std::int32_t tag) const {
    return tag != kImportFile;
}

void CoreFieldRouter::defaultRestored(TdwTextView& view) {
    if (view.FieldTag() != kTextSizeField) return;
    const ShowAutoSizeAfter follow;
    ds.customTeSize = 0;
    entryFieldActions().setItemDataSelItems(40);
    entryFieldActions().doUpdate();
}

void installCoreFieldRouter() {
    setFieldKeyRouter(&coreRouter);
}

void watchFieldExit(TdwTextView& view) {
    new FieldExitWatcher(view);  // the view owns it
}

}  // namespace ludmark
