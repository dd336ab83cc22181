#include "theme/text_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

#include "platform/mac_roman.h"
#include "platform/services.h"
#include "platform/system_services.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"

namespace ludmark {

namespace {

FieldKeyRouter* installedRouter = nullptr;

bool isNewlineKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Keys that carry no character and only move or select: the platform handles
// them in every field (the core's filters could do nothing with them).
bool isUnroutedKey(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            break;
    }
    // The edit commands the menu's key equivalents give; paste has its own rules.
    return e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) ||
           e->matches(QKeySequence::Paste) || e->matches(QKeySequence::SelectAll) ||
           e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
}

// While it lives, beeps are held back and at most one is sounded at the end:
// a pasted text refused character by character beeps once.
class OneBeep final : public platform::SystemServices {
   public:
    OneBeep() : installed_(platform::platformServices()), previous_(&platform::systemServices()) {
        platform::PlatformServices services = installed_;
        services.systemServices = this;
        platform::installPlatformServices(services);
    }
    ~OneBeep() override {
        platform::installPlatformServices(installed_);
        if (beeped_) previous_->beep();
    }
    OneBeep(const OneBeep&) = delete;
    OneBeep& operator=(const OneBeep&) = delete;
    unsigned modifiers() const override { return previous_->modifiers(); }
    void beep() override { beeped_ = true; }
    std::int64_t now() const override { return previous_->now(); }
    void refuse() { beeped_ = true; }

   private:
    platform::PlatformServices installed_;
    platform::SystemServices* previous_;
    bool beeped_ = false;
};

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
    const char32_t cp = text.toUcs4().value(0);
    unsigned char byte = 0;
    return platform::unicodeToMacRoman(cp, byte) ? byte : 0;
}

// --- The router's base: the themed controls on their own -----------------------

FieldKeyRouter::Key FieldKeyRouter::key(TdwTextView& view, int ch, const std::function<void()>& standard) {
    if (ch == 13) return Key::Handled;
    if (ch == 127) {
        standard();
        return Key::Handled;
    }
    if (view.FieldType() == kFieldRouted) {
        standard();
        return Key::Entered;
    }
    if (view.FieldType() == kFieldLimited) return view.enterLimited(standard);
    return Key::Handled;  // only Return and Delete act in any other kind of field
}

FieldKeyRouter::Click FieldKeyRouter::click(TdwTextView&) {
    return Click::SelectAll;
}

bool FieldKeyRouter::takesFocus(std::int32_t) const {
    return true;
}

void FieldKeyRouter::defaultRestored(TdwTextView&) {}

FieldKeyRouter& fieldKeyRouter() {
    static FieldKeyRouter base;
    return installedRouter ? *installedRouter : base;
}

void setFieldKeyRouter(FieldKeyRouter* router) {
    installedRouter = router;
}

// --- The view --------------------------------------------------------------------

TdwTextView::TdwTextView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(2);
    loadThemeProperties();
}

void TdwTextView::setSingleLineMode(bool on) {
    singleLineMode_ = on;
    setLineWrapMode(on ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

void TdwTextView::setFieldTag(std::int32_t tag) {
    fieldTag_ = tag;
    setFocusPolicy(fieldKeyRouter().takesFocus(tag) ? Qt::StrongFocus : Qt::NoFocus);
}

void TdwTextView::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    const char* field = "Text Field";
    textFont_ = ThemeManager::themeFont(tm.stringValueForKey("002:Text Font", "Window"),
                                        tm.floatValueForKey("001:Text Size", field));
    textColour_ = tm.themeColorNamed("002:Text Colour", field);
    verticalOffset_ = tm.floatValueForKey("003:Text Vertical Offset", field);
    shadowColour_ = tm.themeColorNamed("004:Text Shadow Colour", field);
    shadowOffset_ = tm.sizeValueForKey("005:Text Shadow Offset", field);
    shadowBlur_ = tm.floatValueForKey("006:Text Shadow Blur Radius", field);
    selectedTextColour_ = tm.themeColorNamed("019:Hilighted Text Colour", field);
    selectedBackground_ = tm.themeColorNamed("008:Text Hilight Colour", field);

    QPalette p = palette();
    // Without a theme value the platform's own colour stands.
    const QPalette platform = QApplication::palette();
    p.setColor(QPalette::Text, textColour_.value_or(platform.color(QPalette::Text)));
    p.setColor(QPalette::Highlight, selectedBackground_.value_or(platform.color(QPalette::Highlight)));
    p.setColor(QPalette::HighlightedText,
               selectedTextColour_.value_or(platform.color(QPalette::HighlightedText)));
    // The host draws the field; the view itself is clear.
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    // The colour is the colour of all the text: what the field holds takes it
    // too, or a theme change leaves it in the old theme's colour (white text on
    // a white field after Dark to Light).
    recolourText(p.color(QPalette::Text));
}

void TdwTextView::setStringNow(const QString& text) {
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

float TdwTextView::floatValue() const {
    return static_cast<float>(doubleValue());
}

double TdwTextView::doubleValue() const {
    double v = 0;
    return parseDouble(toPlainText().toStdString(), v) ? v : 0.0;
}

int TdwTextView::characterCount() const {
    return static_cast<int>(toPlainText().toUcs4().size());
}

// At least `n` characters: UTF-16 units are never fewer than characters, so
// the exact count is taken only near the bound.
bool TdwTextView::hasAtLeast(int n) const {
    const int units = document()->characterCount() - 1;  // without the closing paragraph mark
    return units >= n && characterCount() >= n;
}

bool TdwTextView::hasExactlyOne() const {
    const int units = document()->characterCount() - 1;
    return units >= 1 && units <= 2 && characterCount() == 1;
}

// --- Keys ---------------------------------------------------------------------

void TdwTextView::keyPressEvent(QKeyEvent* event) {
    if (fieldType_ == kFieldPlain) {
        if (singleLineMode_ && isNewlineKey(event)) return;  // no new line in a one-line field
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (isUnroutedKey(event)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const int ch = macKeyByte(event->key(), event->text());
    routeKey(ch, [&] { QTextEdit::keyPressEvent(event); });
    event->accept();
}

bool TdwTextView::routeKey(int ch, const std::function<void()>& standard) {
    switch (fieldKeyRouter().key(*this, ch, standard)) {
        case FieldKeyRouter::Key::Refused:
            return false;
        case FieldKeyRouter::Key::Entered:
            if (hasExactlyOne()) applyTextColour();
            return true;
        case FieldKeyRouter::Key::Handled:
            break;
    }
    return true;
}

FieldKeyRouter::Key TdwTextView::enterLimited(const std::function<void()>& standard) {
    if (maxLength_ > 0 && hasAtLeast(maxLength_) && !textCursor().hasSelection()) {
        SysBeep(1);
        return FieldKeyRouter::Key::Refused;
    }
    standard();
    return FieldKeyRouter::Key::Entered;
}

void TdwTextView::applyTextColour() {
    if (textColour_) recolourText(*textColour_);
}

void TdwTextView::recolourText(const QColor& colour) {
    if (!document()->isEmpty()) {
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(colour);
        all.mergeCharFormat(format);
    }
    setTextColor(colour);
}

// --- Clicks and focus ----------------------------------------------------------

bool TdwTextView::clickHandled() {
    switch (fieldKeyRouter().click(*this)) {
        case FieldKeyRouter::Click::Taken:
            return true;
        case FieldKeyRouter::Click::Standard:
            return false;
        case FieldKeyRouter::Click::SelectAll:
            break;
    }
    // Read-only text (a report) is read, not replaced: a click places the
    // caret and a drag selects, as in any text.
    if (isReadOnly()) return false;
    clickSelectsAll();
    return true;
}

void TdwTextView::clickSelectsAll() {
    setFocus(Qt::MouseFocusReason);
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TdwTextView::mousePressEvent(QMouseEvent* event) {
    if (clickHandled()) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void TdwTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (clickHandled()) {
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void TdwTextView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // The window going inactive (a message opening) is no exit from the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    fieldExit();
}

void TdwTextView::fieldExit() {
    const bool restore = toPlainText().isEmpty() && !defaultText_.isEmpty();
    if (restore) setStringNow(defaultText_);
    setTextCursor(QTextCursor(document()));  // the caret back at the start, nothing selected
    if (restore) fieldKeyRouter().defaultRestored(*this);
}

// --- Paste ----------------------------------------------------------------------

bool TdwTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void TdwTextView::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    if (singleLineMode_) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (fieldType_ == kFieldPlain) {
        textCursor().insertText(text);
        ensureCursorVisible();
        return;
    }
    routeText(text);
}

// Every field but a plain one takes text that does not come key by key (a
// paste, a drop, an input method's composed characters) the way it takes
// typing: a character at a time through the same routes, so filters and
// limits hold; commands (Return, Delete, control bytes) are not text and are
// left out.
void TdwTextView::routeText(QString text) {
    OneBeep oneBeep;
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kPasteLimitBytes) {
        const std::size_t keep =
            platform::utf8PrefixLength(std::string_view(utf8.constData(), utf8.size()), kPasteLimitBytes);
        utf8.truncate(static_cast<qsizetype>(keep));
        text = QString::fromUtf8(utf8);
        oneBeep.refuse();
    }
    QTextCursor batch = textCursor();
    batch.beginEditBlock();  // one undo step, one layout
    for (const char32_t cp : text.toUcs4()) {
        if (cp < 32 || cp == 127) continue;
        const QString one = QString::fromUcs4(&cp, 1);
        const int ch = macKeyByte(0, one);
        const bool entered = routeKey(ch, [&] {
            QTextCursor c = textCursor();
            c.insertText(one);
            setTextCursor(c);
        });
        if (!entered) break;
    }
    batch.endEditBlock();
    ensureCursorVisible();
}

void TdwTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (fieldType_ == kFieldPlain) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // Only what the input method commits counts, and it counts as typed.
    if (!event->commitString().isEmpty()) routeText(event->commitString());
    event->accept();
}

}  // namespace ludmark
