#include "theme/text_field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/mac_roman.h"
#include "platform/system_services.h"

namespace ludmark {

namespace {

void removeMonitor();

// Watches every key pressed in the application for the field that installed it.
class NumericKeyMonitor final : public QObject {
   public:
    NumericKeyMonitor(TdwTextField& field, QObject* parent) : QObject(parent), field_(&field) {}
    TdwTextField* field() const { return field_; }

    // True: the key is swallowed (after a beep).
    bool swallows(const QKeyEvent& key) const {
        const Qt::KeyboardModifiers held =
            key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held == Qt::ShiftModifier || held == Qt::ControlModifier || held == Qt::AltModifier ||
            held == Qt::MetaModifier)
            return false;
        switch (key.key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
                return false;
            default:
                break;
        }
        if (!field_ || !field_->Numeric()) return false;
        switch (key.key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                return false;
            default:
                break;
        }
        const QString text = key.text();
        if (text.isEmpty()) return false;  // a key without characters
        const QChar c = text.front();
        return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }

    // Judges a key once; a swallowed key beeps.
    bool judge(const QKeyEvent& key) {
        if (!swallows(key)) return false;
        platform::systemServices().beep();
        return true;
    }

    // Qt offers a key to the window and then to each widget it reaches; a
    // swallowed key goes no further, so it beeps once.  Only keys typed in
    // the field's own window are judged: every other window gets its keys
    // untouched.  The field's window closing ends the edit.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Hide && field_ && target == field_->window()) {
            removeMonitor();
            return false;
        }
        return event->type() == QEvent::KeyPress && inFieldsWindow(target) &&
               judge(*static_cast<QKeyEvent*>(event));
    }

   private:
    bool inFieldsWindow(const QObject* target) const {
        if (!field_) return false;
        const QWidget* window = field_->window();
        if (target->isWidgetType()) return static_cast<const QWidget*>(target)->window() == window;
        const QWindow* handle = window->windowHandle();
        return handle && target == handle;
    }

    QPointer<TdwTextField> field_;
};

// The one monitor slot of the process (eventMonitor).
QPointer<NumericKeyMonitor> monitorSlot;

void removeMonitor() {
    if (!monitorSlot) return;
    NumericKeyMonitor* monitor = monitorSlot;
    monitorSlot = nullptr;
    qApp->removeEventFilter(monitor);
    monitor->deleteLater();
}

// A field starting an edit takes the slot over from a field of another
// window still counted as being edited (its window went to the back).
void installMonitor(TdwTextField& field) {
    if (monitorSlot && monitorSlot->field() == &field) return;
    removeMonitor();
    monitorSlot = new NumericKeyMonitor(field, qApp);
    qApp->installEventFilter(monitorSlot);
}

int utf16ToUtf8(const QString& text, int pos) {
    return static_cast<int>(text.left(std::clamp(pos, 0, static_cast<int>(text.size()))).toUtf8().size());
}

int utf8ToUtf16(const QString& text, std::size_t bytes) {
    const QByteArray utf8 = text.toUtf8();
    const std::size_t keep = platform::utf8PrefixLength(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), bytes);
    return static_cast<int>(QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(keep)).size());
}

}  // namespace

// --- The core's view --------------------------------------------------------------------

std::string LineEditControl::text() const {
    return edit_.text().toStdString();
}

void LineEditControl::setText(std::string_view utf8) {
    edit_.setText(fromUtf8View(utf8));
}

platform::TextRange LineEditControl::selection() const {
    const QString text = edit_.text();
    if (!edit_.hasSelectedText()) {
        const auto at = static_cast<std::size_t>(utf16ToUtf8(text, edit_.cursorPosition()));
        return {at, at};
    }
    const int start = edit_.selectionStart();
    return {static_cast<std::size_t>(utf16ToUtf8(text, start)),
            static_cast<std::size_t>(utf16ToUtf8(text, start + edit_.selectionLength()))};
}

void LineEditControl::setSelection(platform::TextRange range) {
    const QString text = edit_.text();
    const int start = utf8ToUtf16(text, range.start);
    const int end = utf8ToUtf16(text, std::max(range.start, range.end));
    edit_.setSelection(start, end - start);
}

void LineEditControl::replaceSelection(std::string_view utf8) {
    edit_.insert(fromUtf8View(utf8));
}

// --- The field ---------------------------------------------------------------------------

TdwTextField::TdwTextField(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Return ends the edit; leaving the field is handled with the focus.
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] { textDidEndEditing(); });
    loadThemeProperties();
}

TdwTextField::~TdwTextField() {
    // The monitor never outlives the field that installed it.
    if (monitorSlot && monitorSlot->field() == this) removeMonitor();
}

QObject* TdwTextField::eventMonitor() {
    return monitorSlot;
}

TdwTextField* TdwTextField::eventMonitorField() {
    return monitorSlot ? monitorSlot->field() : nullptr;
}

void TdwTextField::loadThemeProperties() {
    cell_.loadThemeProperties();
    applyColours();
    placeText();
    update();
}

void TdwTextField::applyColours() {
    QPalette p = palette();
    cell_.setUpFieldEditorAttributes(p);
    // The cell paints the body; the line edit only its text.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, Qt::transparent);
        if (!isEnabled()) {
            // Disabled text fades with the body, at the disabled alpha.
            QColor text = p.color(g, QPalette::Text);
            text.setAlphaF(text.alphaF() * std::clamp(cell_.values().TDWTextFieldDisabledAlpha, 0.0f, 1.0f));
            p.setColor(g, QPalette::Text, text);
        }
    }
    if (p != palette()) setPalette(p);
}

void TdwTextField::placeText() {
    // The line edit centres its line in the text rectangle of the cell.
    const QRectF frame(rect());
    const double ch = textCellHeight({}, font(), frame.width(), false);
    const QRectF t = cell_.textRect(frame, ch);
    const int top = std::max(0, static_cast<int>(std::lround(t.top())));
    const int bottom = std::max(0, height() - static_cast<int>(std::lround(t.bottom())));
    const QMargins wanted(0, top, 0, bottom);
    if (textMargins() != wanted) setTextMargins(wanted);
}

QSize TdwTextField::sizeHint() const {
    const int h = static_cast<int>(textCellHeight({}, font(), width(), false)) + 6;
    return QSize(QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) * 17 + 4, h);
}

QSize TdwTextField::minimumSizeHint() const {
    return QSize(QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) + 4, sizeHint().height());
}

void TdwTextField::paintEvent(QPaintEvent* event) {
    cell_.setEnabled(isEnabled());
    {
        QPainter painter(this);
        QPainterCanvas canvas(painter);
        cell_.drawBody(canvas, QRectF(rect()), textCellHeight({}, font(), width(), false));
    }
    QLineEdit::paintEvent(event);
}

void TdwTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeText();
}

void TdwTextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) applyColours();
    if (event->type() == QEvent::FontChange) placeText();
}

void TdwTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    becomeFirstResponder();
}

void TdwTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window coming to the front, or a menu opening, leaves this
    // field the one being edited: the monitor stays for keys typed there.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    resignFirstResponder();
}

void TdwTextField::keyPressEvent(QKeyEvent* event) {
    // A key typed after Return starts a new edit, watched like the first.
    if (eventMonitorField() != this && hasFocus()) {
        becomeFirstResponder();
        if (monitorSlot && monitorSlot->judge(*event)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TdwTextField::becomeFirstResponder() {
    update();
    installMonitor(*this);
}

void TdwTextField::resignFirstResponder() {
    removeMonitor();
}

void TdwTextField::textDidEndEditing() {
    removeMonitor();
    update();
}

// --- The formatter ------------------------------------------------------------------------

bool TdwTextFieldFormatter::getObjectValue(QString* object, const QString& string, QString*) const {
    if (object) *object = string;
    return true;
}

bool TdwTextFieldFormatter::isPartialStringValid(const QString& proposed, int proposedSelectionStart,
                                                 const QString&, int originalSelectionStart, QString*) const {
    const int from = std::clamp(originalSelectionStart, 0, static_cast<int>(proposed.size()));
    const int to = std::clamp(proposedSelectionStart, 0, static_cast<int>(proposed.size()));
    const QString typed = to > from ? proposed.mid(from, to - from) : QString();
    if (typed != QStringLiteral("a")) return true;
    if (log_)
        log_("not valid");
    else
        qWarning("not valid");
    return false;
}

}  // namespace ludmark
