#include "windows/window_kit.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QWidget>
#include <optional>

#include "theme/screen_place.h"
#include "theme/theme_manager.h"

namespace ludmark::windows {

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void centreOnScreen(QWidget& window) {
    centreOnHostScreen(window);
}

void bringToFront(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void cancelOnEscape(QWidget& window, std::function<void()> cancel) {
    // A shortcut is matched before the key is delivered: no control, and no
    // application-wide key filter, can take Escape from it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, std::move(cancel));
}

BusyCursor::BusyCursor() {
    if (!qApp) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    set_ = true;
}

BusyCursor::~BusyCursor() {
    if (set_) QGuiApplication::restoreOverrideCursor();
}

namespace {

// A scroll bar that has no style of its own or from the view it scrolls (the
// help page and the message window give theirs) is drawn as the theme's
// scroll bars are: the platform's style shades its handle and groove alike
// from the window colour, nearly white on white in a light theme.
constexpr const char* kThemedBar = "ludmarkThemedBar";

void themeScrollBar(QScrollBar& bar, const QColor& window) {
    if (!bar.styleSheet().isEmpty() && !bar.property(kThemedBar).toBool()) return;
    for (const QWidget* up = bar.parentWidget(); up; up = up->parentWidget())
        if (!up->styleSheet().isEmpty()) {
            if (bar.property(kThemedBar).toBool()) {  // styled by its view since
                bar.setProperty(kThemedBar, false);
                bar.setStyleSheet(QString());
            }
            return;
        }
    bar.setProperty(kThemedBar, true);
    if (const QString style = themeScrollBarStyle(window); bar.styleSheet() != style)
        bar.setStyleSheet(style);
}

class ScrollBarTheming : public QObject {
   public:
    using QObject::QObject;
    QColor window;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && window.isValid())
            if (auto* bar = qobject_cast<QScrollBar*>(watched)) themeScrollBar(*bar, window);
        return false;
    }
};

}  // namespace

void applyThemePalette() {
    if (!qApp) return;
    // The platform's palette, as it was before the first theme changed it.
    static const QPalette platform = QApplication::palette();
    const ThemeManager& tm = ThemeManager::sharedManager();
    const std::optional<QColor> window = tm.themeColorNamed("001:Background Colour", "Window");
    const std::optional<QColor> text = tm.themeColorNamed("002:Text Colour", "Text Field");
    const std::optional<QColor> base = tm.themeColorNamed("007:Background Colour", "Text Field");
    const std::optional<QColor> highlight = tm.themeColorNamed("008:Text Hilight Colour", "Text Field");
    const std::optional<QColor> highlightedText =
        tm.themeColorNamed("019:Hilighted Text Colour", "Text Field");
    QPalette p = platform;
    if (window) {
        // Buttons, bevels and scroll bars are shaded from the window colour.
        p = QPalette(*window, *window);
        for (const auto role : {QPalette::Highlight, QPalette::HighlightedText, QPalette::Link})
            p.setColor(role, platform.color(role));
    }
    if (text)
        for (const auto role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            p.setColor(role, *text);
    if (base) {
        p.setColor(QPalette::Base, *base);
        p.setColor(QPalette::AlternateBase, base->lighter(115));
    }
    if (window) p.setColor(QPalette::ToolTipBase, *window);
    if (highlight) p.setColor(QPalette::Highlight, *highlight);
    if (highlightedText) p.setColor(QPalette::HighlightedText, *highlightedText);
    // The platform may give menus, lists and scroll bars palettes of their
    // own, which would stand over the application's: those classes get it too.
    QApplication::setPalette(p);
    for (const char* kind :
         {"QMenu", "QMenuBar", "QAbstractItemView", "QComboBox", "QComboBoxPrivateContainer", "QScrollBar",
          "QAbstractScrollArea", "QToolTip", "QTipLabel"})
        QApplication::setPalette(p, kind);

    static ScrollBarTheming* bars = nullptr;
    if (!bars) {
        bars = new ScrollBarTheming(qApp);
        qApp->installEventFilter(bars);
    }
    bars->window = window ? *window : QColor();
    if (window)
        for (QWidget* w : QApplication::allWidgets())
            if (auto* bar = qobject_cast<QScrollBar*>(w)) themeScrollBar(*bar, *window);
}

}  // namespace ludmark::windows
