/*
 * Runs a modal form for a coupon code, a scrolling list of captions with a text field or a pop-up
 * for each item. Item numbers tie it together: the row table, the two control arrays and the
 * registered slots use the same ones. Typing or choosing decides anew whether Create is enabled.
 * loadCouponCodeWindow copies the contents, runs the dialog and returns 1 for a created code or 0
 * for a cancelled one, and done puts the copy back on 0. Two flags set by eventFilter let Escape
 * close an open list without closing the form.
 */
#include "windows/coupon_window.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <string_view>

#include "app/generate.h"
#include "platform/controls.h"
#include "production/coupon_form.h"
#include "theme/button_cell.h"
#include "theme/popup_button.h"
#include "theme/text_field.h"
#include "theme/text_field_cell.h"
#include "windows/layout_table.h"
#include "windows/pane_mirror.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kWindow = "CouponCodeWindow";

// One row of the form: its item, its caption and the heading of the section it opens.
struct CouponRow {
    // Identifies the row; the caption cannot, since "Requirement code" occurs three times.
    std::uint32_t item;
    const char* caption;
    // Null where the row carries on the section above it.
    const char* section = nullptr;
};

// clang-format off
constexpr std::array<CouponRow, 24> kRows{{
    {256001, "Application identifier", "Required"},
    {256002, "Company prefix (6-12 digits)"},
    {256003, "Offer code (6 digits)"},
    {256004, "Save value"},
    {256005, "Purchase requirement"},
    {256006, "Requirement code"},
    {256007, "Family code (3 digits)"},
    {256008, "Additional purchase rules", "Second purchase"},
    {256009, "Second purchase requirement"},
    {256010, "Requirement code"},
    {256011, "Family code (3 digits)"},
    {256012, "Second company prefix"},
    {256013, "Third purchase requirement", "Third purchase"},
    {256014, "Requirement code"},
    {256015, "Family code (3 digits)"},
    {256016, "Third company prefix"},
    {256017, "Expiration date (YYMMDD)", "Dates"},
    {256018, "Start date (YYMMDD)"},
    {256019, "Serial number (6-15 digits)", "Serial number and retailer"},
    {256020, "Retailer company prefix"},
    {256021, "Save value code", "Miscellaneous"},
    {256022, "Save value applies to"},
    {256023, "Store coupon"},
    {256024, "Don't multiply"},
}};
// clang-format on

constexpr std::size_t indexOf(std::uint32_t item) {
    // Gives an item's place in fields_ and popups_: 256003 comes two places after 256001. Nothing
    // is checked, and the unsigned subtraction wraps for a number below the first item, so callers
    // with an arbitrary number test the range first, as field() and popup() do.
    return item - kCouponFirstItem;
}

// An item without an entry in the platform's table counts as a text field.
bool isPopUp(std::uint32_t item) {
    const platform::ItemEntry* entry = platform::itemEntry(item);
    return entry && entry->kind == platform::ControlKind::PopUp;
}

QStringList requirementCodes() {
    return {QStringLiteral("0 - Number of units"), QStringLiteral("1 - Cash value of qualifying items"),
            QStringLiteral("2 - Cash value of the whole transaction"),
            QStringLiteral("3 - Weight of qualifying items")};
}

}  // namespace

// The index in a list is not the code. After a prompt, code 0 sits at index 1, and item 256021
// also skips numbers, so its index 4 is code 5. The list of 256006 has no prompt: index 0, which
// the constructor selects, is already code 0. An item with no case here gets an empty list.
QStringList couponMenuItems(std::uint32_t item) {
    const QString lower = QStringLiteral("Choose an option");
    const QString upper = QStringLiteral("Choose An Option");
    switch (item) {
        case 256006:
            return requirementCodes();
        case 256008:
            return {lower, QStringLiteral("0 - Primary, second or third requirement"),
                    QStringLiteral("1 - Primary, second and third requirement"),
                    QStringLiteral("2 - Primary and second or third requirement"),
                    QStringLiteral("3 - Primary or second, and third requirement")};
        case 256010:
        case 256014:
            return QStringList{upper} + requirementCodes();
        case 256021:
            return {upper,
                    QStringLiteral("0 - Cents off"),
                    QStringLiteral("1 - Free item"),
                    QStringLiteral("2 - Percent off"),
                    QStringLiteral("5 - Cents off each unit"),
                    QStringLiteral("6 - Cents off the transaction")};
        case 256022:
            return {upper, QStringLiteral("0 - Primary purchase"), QStringLiteral("1 - Second purchase"),
                    QStringLiteral("2 - Third purchase")};
        case 256023:
            return {upper, QStringLiteral("0 - Not a store coupon"), QStringLiteral("1 - Store coupon")};
        case 256024:
            return {upper, QStringLiteral("0 - May be multiplied"), QStringLiteral("1 - Do not multiply")};
        default:
            return {};
    }
}

CouponCodeWindow::CouponCodeWindow(QWidget* parent) : ThemedPanel(parent) {
    setObjectName(QStringLiteral("CouponCodeWindow"));
    setWindowTitle(qs(kCouponTitle));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(windowSize(kWindow));

    auto* title = new TDWLabel(qs(kCouponTitle), this);
    title->setGeometry(controlRect(kWindow, "titleBar"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("ScrollerView"));
    scroller_->setGeometry(controlRect(kWindow, "ScrollerView"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(true);
    // Has no parent yet: setWidget below hands it to the scroll area, once its layout is filled.
    auto* form = new QWidget;
    form->setAutoFillBackground(false);
    // Neither the form nor the viewport fills its background, so the panel behind shows through.
    scroller_->viewport()->setAutoFillBackground(false);
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);

    int row = 0;
    for (const CouponRow& r : kRows) {
        if (r.section) {
            auto* heading = new TDWLabel(QString::fromUtf8(r.section), form);
            QFont f = heading->font();
            f.setBold(true);
            heading->setFont(f);
            grid->addWidget(heading, row++, 0, 1, 2);
        }
        grid->addWidget(new TDWLabel(QString::fromUtf8(r.caption), form), row, 0);
        const std::size_t i = indexOf(r.item);
        if (isPopUp(r.item)) {
            // A pop-up's choices are sentences: it takes the form's whole width,
            // under its caption, so each shows whole.
            ++row;
            auto* popup = new TDWPopUpButton(form);
            popup->setItems(couponMenuItems(r.item));
            popup->setCurrentIndex(0);
            popup->slot().registerAs(r.item);
            popup->view()->window()->installEventFilter(this);  // the list's own window
            // activated is sent for a choice by the user and not for setCurrentIndex, so code that
            // changes a pop-up has to call updateCreateButton itself, as restore does.
            QObject::connect(popup, &QComboBox::activated, this, [this](int) { updateCreateButton(); });
            popups_[i] = popup;
            grid->addWidget(popup, row, 0, 1, 2);
        } else {
            auto* field = new TdwTextField(form);
            field->setNumeric(true);
            field->slot().registerAs(r.item);
            const std::uint32_t item = r.item;
            QObject::connect(field, &QLineEdit::textChanged, this,
                             [this, item](const QString&) { controlTextDidChange(item); });
            fields_[i] = field;
            grid->addWidget(field, row, 1);
        }
        ++row;
    }
    // The empty line after the last row takes the spare height, which keeps the rows together at
    // the top.
    grid->setRowStretch(row, 1);
    scroller_->setWidget(form);

    cancel_ = new TDWButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(controlRect(kWindow, "CancelButton"));
    QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] { CancelButton(); });
    // Goes to escapePressed and not straight to CancelButton, because the key may be meant for an
    // open list.
    cancelOnEscape(*this, [this] { escapePressed(); });
    // Has to exist before the identifier is filled in below: setText sends textChanged, which
    // leads to controlTextDidChange and there to create_.
    create_ = new TDWButton(QStringLiteral("Create"), this);
    create_->setGeometry(controlRect(kWindow, "CreateCodeButton"));
    create_->setKeyEquivalent(QStringLiteral("\r"));
    QObject::connect(create_, &QAbstractButton::clicked, this, [this] { CreateCodeButton(); });
    // The coupon's application identifier: the form is for nothing else.
    fields_[indexOf(256001)]->setText(QStringLiteral("8110"));
    updateCreateButton();
    loadThemeProperties();
}

CouponCodeWindow::~CouponCodeWindow() = default;

void CouponCodeWindow::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
}

int CouponCodeWindow::loadCouponCodeWindow() {
    if (!isVisible()) centreOnScreen(*this);
    // Taken before exec, with whatever an earlier use left in the form: Cancel returns to that
    // state, not to an empty form.
    opened_ = content();
    scroller_->verticalScrollBar()->setValue(0);
    raise();
    activateWindow();
    // The identifier is filled in by the constructor, so typing starts at the second item.
    fields_[indexOf(256002)]->setFocus();
    const int result = exec();
    close();
    return result;
}

// Null for a number outside the coupon's range and also for an item that is a pop-up, which
// popup() returns instead; callers have to expect both.
TdwTextField* CouponCodeWindow::field(std::uint32_t item) const {
    return item >= kCouponFirstItem && item <= kCouponLastItem ? fields_[indexOf(item)] : nullptr;
}

TDWPopUpButton* CouponCodeWindow::popup(std::uint32_t item) const {
    return item >= kCouponFirstItem && item <= kCouponLastItem ? popups_[indexOf(item)] : nullptr;
}

// Passes on which field changed, while updateCreateButton judges the form as a whole and serves
// the pop-ups and restore.
void CouponCodeWindow::controlTextDidChange(std::uint32_t item) {
    create_->setEnabled(couponTextDidChange(item));
}

void CouponCodeWindow::updateCreateButton() {
    create_->setEnabled(couponCreateEnabled(readCouponFields()));
}

void CouponCodeWindow::CreateCodeButton() {
    // The qualified name is needed: the method has the same name as the core's function and would
    // otherwise call itself.
    const bool created = ::ludmark::CreateCodeButton();
    // A coupon type chosen from the menu takes its presets (its text size among them) now.
    showAutoTextSize();
    // Without a code the form stays open with its contents, so the entries can be changed and
    // tried again.
    if (created) done(1);
}

void CouponCodeWindow::CancelButton() {
    done(0);
}

void CouponCodeWindow::escapePressed() {
    // Escape typed in an open list is the list's: the window system may close
    // the list before the shortcut is matched, so a list that closed in this
    // same key's handling counts as open.
    if (listOpen_ || listClosing_) {
        // If the list has already closed, none is visible and the key is simply used up, with the
        // form left open. The null test skips items that are text fields.
        for (TDWPopUpButton* popup : popups_)
            if (popup && popup->view()->isVisible()) popup->hidePopup();
        return;
    }
    CancelButton();
}

// Does not look at which list sent the event: each one shown or hidden sets the same two flags.
bool CouponCodeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        listOpen_ = true;
    } else if (event->type() == QEvent::Hide) {
        listOpen_ = false;
        // Until the key (or click) that closed it has been handled.
        listClosing_ = true;
        // A zero timer fires once control is back in the event loop, so an Escape matched during
        // the present handling still finds the flag set. With this as its context, the call is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { listClosing_ = false; });
    }
    return ThemedPanel::eventFilter(watched, event);
}

// Index i means the same item in both arrays; the one that does not apply to the item keeps its
// default.
CouponCodeWindow::Content CouponCodeWindow::content() const {
    Content c;
    for (std::size_t i = 0; i < kItems; ++i) {
        if (fields_[i]) c.texts[i] = fields_[i]->text();
        if (popups_[i]) c.chosen[i] = popups_[i]->currentIndex();
    }
    return c;
}

// A text that changes goes through controlTextDidChange as if typed, at a time when other items
// may still hold the old values. The pop-ups send nothing, so the button is worked out once more
// when everything is back.
void CouponCodeWindow::restore(const Content& c) {
    for (std::size_t i = 0; i < kItems; ++i) {
        if (fields_[i]) fields_[i]->setText(c.texts[i]);
        if (popups_[i]) popups_[i]->setCurrentIndex(c.chosen[i]);
    }
    updateCreateButton();
}

void CouponCodeWindow::done(int result) {
    // Closed without a code: a coupon type chosen from a menu is not made,
    // and the typing is dropped with it.
    dropCouponTypeChange();
    // After a created code the entries stay as typed for the next opening.
    if (result == 0 && opened_) restore(*opened_);
    // The copy serves one opening: another done(0) without a new loadCouponCodeWindow leaves the
    // form as it is.
    opened_.reset();
    ThemedPanel::done(result);
}

}  // namespace ludmark::windows
