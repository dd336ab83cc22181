/*
 * Shows HTML pages in a themed text browser and routes the links clicked in them. A click reaches
 * followLink, which loads an existing local file into the same browser and hands non-local links
 * to the callback the owner set. The start-up check box mirrors ds.iBrow: loadWebPage reads it,
 * and a click writes it back and saves the settings. Theme loading colours the page, and reads it
 * again when the link colour changes.
 */
#include "windows/help_window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextBrowser>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/text_field_cell.h"
#include "windows/layout_table.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {
// Must match the layout table's window name exactly: for an unknown name windowSize gives (0, 0)
// and controlRect an empty rectangle, with no error.
constexpr std::string_view kWindow = "WebViewWindow";
}  // namespace

WebViewWindow::WebViewWindow(QWidget* parent) : ThemedPanel(parent) {
    setObjectName(QStringLiteral("WebViewWindow"));
    setWindowTitle(QStringLiteral("Ludmark Help"));
    setFixedSize(windowSize(kWindow));

    titleBar_ = new TDWLabel(QStringLiteral("Ludmark Help"), this);
    titleBar_->setGeometry(controlRect(kWindow, "titleBar"));
    QFont bold = titleBar_->font();
    bold.setBold(true);
    titleBar_->setFont(bold);

    webView_ = new QTextBrowser(this);
    webView_->setGeometry(controlRect(kWindow, "webView"));
    webView_->setOpenLinks(false);  // followLink decides where each link goes
    QObject::connect(webView_, &QTextBrowser::anchorClicked, this,
                     [this](const QUrl& url) { followLink(url); });

    textField_ = new TDWCheckBox(QStringLiteral("Show this window when Ludmark starts"), this);
    textField_->setGeometry(controlRect(kWindow, "textField"));
    QObject::connect(textField_, &QAbstractButton::clicked, this, [this] { checkPressed(); });

    closeButton_ = new TDWButton(QStringLiteral("Close"), this);
    closeButton_->setGeometry(controlRect(kWindow, "closeButton"));
    QObject::connect(closeButton_, &QAbstractButton::clicked, this, [this] { buttonPressed(); });
    // Comes last because it styles the browser made above.
    loadThemeProperties();
}

void WebViewWindow::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
    // Until the constructor has made the browser, only the base class's part can run.
    if (!webView_) return;
    const ThemeManager& tm = ThemeManager::sharedManager();
    const QPalette& platform = QGuiApplication::palette();
    const QColor window =
        tm.themeColorNamed("001:Background Colour", "Window").value_or(platform.color(QPalette::Window));
    const QColor page =
        tm.themeColorNamed("007:Background Colour", "Text Field").value_or(platform.color(QPalette::Base));
    const QColor text = readableOn(
        tm.themeColorNamed("002:Text Colour", "Text Field").value_or(platform.color(QPalette::Text)), page,
        kTextContrast);
    // The page's edge: its own colour taken just far enough toward black or
    // white to stand out from the window.
    const QColor edge = readableOn(page, window, kControlContrast);
    webView_->setStyleSheet(
        QStringLiteral("QTextBrowser { background: %1; color: %2; border: 1px solid %3; }")
            .arg(page.name(), text.name(), edge.name()) +
        themeScrollBarStyle(page));
    const QColor link = themeLinkColour(page);
    // linkColour_ starts as an invalid colour, so the first valid one gets past this test.
    if (link == linkColour_) return;
    linkColour_ = link;
    // Links take their colour when a page is read: the page is read again.
    webView_->document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(link.name()));
    if (!webView_->source().isEmpty()) {
        // Reloading loses the reader's place, so the scroll position is put back afterwards.
        const int at = webView_->verticalScrollBar()->value();
        webView_->reload();
        webView_->verticalScrollBar()->setValue(at);
    }
}

void WebViewWindow::showWindow() {
    // Centred only on the first showing, so a window the user has moved keeps its place.
    if (!placed_) {
        centreOnScreen(*this);
        placed_ = true;
    }
    bringToFront(*this);
}

void WebViewWindow::changeState() {
    // setChecked does not emit clicked, so checkPressed does not run: iBrow and the saved settings
    // stay as they were.
    textField_->setChecked(true);
}

void WebViewWindow::buttonPressed() {
    close();
}

void WebViewWindow::checkPressed() {
    // The sense is inverted: a ticked box stores 0, an empty one 1.
    ds.iBrow = textField_->isChecked() ? 0 : 1;
    // Kept at once, not only at quit: a start after a crash honours it too.
    saveDefaultSettings();
}

void WebViewWindow::loadWebPage(const QUrl& url) {
    webView_->setSource(url);
    const QString title = webView_->documentTitle();
    // A page without a title leaves the previous caption standing.
    if (!title.isEmpty()) titleBar_->setText(title);
    textField_->setChecked(ds.iBrow == 0);
}

void WebViewWindow::followLink(const QUrl& link) {
    const QUrl target = webView_->source().resolved(link);
    if (target.isLocalFile()) {
        // Another help page (or a place on this one): shown here when it is there.
        if (QFileInfo(target.toLocalFile()).isFile()) {
            webView_->setSource(target);
            const QString title = webView_->documentTitle();
            if (!title.isEmpty()) titleBar_->setText(title);
        }
        // A local link to a missing file ends here too, so it does not reach the opener.
        return;
    }
    // Calling an empty std::function would throw, hence the test.
    if (openLink_) openLink_(target);
}

}  // namespace ludmark::windows
