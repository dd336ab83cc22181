#include "windows/pane_kit.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "symbology/core/design_state.h"
#include "theme/canvas.h"
#include "theme/text_view.h"
#include "windows/entry_keys.h"
#include "windows/layout_table.h"

namespace ludmark::windows {

// --- Pop-ups ------------------------------------------------------------------------

PanePopUp::PanePopUp(QWidget* parent) : TDWPopUpButton(parent) {
    QObject::connect(this, &QComboBox::activated, this, [this](int index) {
        setStringValue(QString());  // a chosen item is shown as itself
        if (action_) action_(itemData(index).toInt(), itemText(index));
    });
}

PanePopUp::~PanePopUp() = default;

void PanePopUp::showTitle(const QString& title) {
    const int index = findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        setCurrentIndex(index);
        setStringValue(QString());
    } else {
        setStringValue(title);
    }
    setToolTip(title);
}

void PanePopUp::setAction(std::function<void(int tag, const QString& title)> action) {
    action_ = std::move(action);
}

bool PanePopUp::chooseTag(int tag) {
    const int index = findData(QVariant(tag));
    if (index < 0) return false;
    setCurrentIndex(index);
    emit activated(index);
    return true;
}

std::string PanePopUp::Control::text() const {
    return popup_.stringValue().toStdString();
}

void PanePopUp::Control::setText(std::string_view utf8) {
    popup_.setStringValue(fromUtf8View(utf8));
}

void PanePopUp::Control::setTitle(std::string_view utf8) {
    popup_.showTitle(popup_.titleFor(fromUtf8View(utf8)));
}

void PanePopUp::Control::setItems(std::span<const std::string> titles) {
    QStringList list;
    for (const std::string& t : titles) list << QString::fromStdString(t);
    popup_.setItems(list);
    popup_.setStringValue(QString());
}

void CodeTypePopUp::choose(QAction* action) {
    if (!action || action->menu() || action->isSeparator()) return;
    action->trigger();
    if (chosen_) chosen_();
}

void CodeTypePopUp::showPopup() {
    if (!menu_) return;
    setHighlighted(true);
    QAction* chosen = menu_->exec(mapToGlobal(QPoint(0, height())));
    setHighlighted(false);
    // exec has run the item's command already; what follows a choice is ours.
    if (chosen && !chosen->menu() && chosen_) chosen_();
}

bool CodeTypePopUp::stillChosen() const {
    return chosenType_ && ds.code == chosenType_->code && ds.variation1 == chosenType_->variation &&
           ds.nCheck == chosenType_->nCheck;
}

void CodeTypePopUp::showChosenType(const QString& title) {
    chosenType_ = Chosen{title, coreTitle_, ds.code, ds.variation1, ds.nCheck};
    showTitle(title);
}

QString CodeTypePopUp::titleFor(const QString& coreTitle) {
    coreTitle_ = coreTitle;
    if (chosenType_ && coreTitle == chosenType_->coreTitle && stillChosen()) return chosenType_->title;
    chosenType_.reset();
    return coreTitle;
}

// --- Image button ------------------------------------------------------------------

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::setImageNamed(const QString& name) {
    name_ = name;
    setToolTip(name == QStringLiteral("Ser") ? QStringLiteral("Numbers only: no bars")
                                             : QStringLiteral("Bars and numbers"));
    update();
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPainterCanvas canvas(p);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    canvas.fill(Path::roundedRect(r, 4, 4), isDown() ? QColor(0xC8, 0xC8, 0xC8) : QColor(0xF4, 0xF4, 0xF4));
    canvas.stroke(Path::roundedRect(r, 4, 4), QColor(0x80, 0x80, 0x80), 1);
    if (name_ == QStringLiteral("Ser")) {  // the numbers alone
        QFont f = font();
        f.setPointSizeF(8);
        canvas.drawText(r, QStringLiteral("123"), TextStyle{f, Qt::black, Qt::AlignCenter});
        return;
    }
    // A few bars of a barcode.
    const double widths[] = {1, 2, 1, 1, 3, 1, 2};
    double x = r.x() + 5;
    bool bar = true;
    for (double w : widths) {
        if (bar) canvas.fill(Path::rect(QRectF(x, r.y() + 4, w, r.height() - 8)), Qt::black);
        x += w + 1;
        bar = !bar;
    }
}

// --- Controls --------------------------------------------------------------------

void placeControl(QWidget* w, std::string_view pane, std::string_view name) {
    // The layout is fixed: a control never resizes to its contents.
    const QRect r = controlRect(pane, name);
    w->setFixedSize(r.size());
    w->move(r.topLeft());
    w->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

TDWLabel* paneLabel(QWidget* parent, std::string_view pane, std::string_view name, const QString& text) {
    auto* l = new TDWLabel(text, parent);
    placeControl(l, pane, name);
    QFont f = l->font();
    f.setPointSizeF(kCaptionPoints);
    l->setFont(f);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

TDWTextScrollView* paneField(QWidget* parent, std::string_view pane, std::string_view name,
                             std::int32_t tag) {
    auto* f = new TDWTextScrollView(parent);
    placeControl(f, pane, name);
    f->setSingleLineMode(true);
    f->setFieldType(kFieldRouted);
    f->awakeFromNib();
    f->setFieldTag(tag);
    watchFieldExit(*f->textView());  // a number typed is committed when the field is left
    return f;
}

TDWCheckBox* paneCheck(QWidget* parent, std::string_view pane, std::string_view name, const QString& title,
                       std::function<void()> action) {
    auto* c = new TDWCheckBox(title, parent);
    placeControl(c, pane, name);
    if (action) QObject::connect(c, &QAbstractButton::clicked, c, [action = std::move(action)] { action(); });
    return c;
}

TDWButton* paneButton(QWidget* parent, std::string_view pane, std::string_view name, const QString& title,
                      std::function<void()> action) {
    auto* b = new TDWButton(title, parent);
    placeControl(b, pane, name);
    if (action) QObject::connect(b, &QAbstractButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

void setChecked(TDWCheckBox* box, bool on) {
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

}  // namespace ludmark::windows
