/*
 * Draws a fixed-size splash panel: a themed rounded body, a name, a version line and a row of
 * bars. The constructor builds the labels and a stopped one-shot timer, which showSplash starts if
 * asked before it brings the window forward. Timer and mouse press both end in close().
 */
#include "windows/splash_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <array>

#include "theme/text_field_cell.h"
#include "windows/layout_table.h"
#include "windows/window_kit.h"

#ifndef LUDMARK_VERSION
// A build that defines this must give a string literal: versionText passes it to QStringLiteral,
// where a bare number would not compile.
#define LUDMARK_VERSION "0"
#endif

namespace ludmark::windows {

namespace {

constexpr std::string_view kWindow = "SplashWindow";

// A row of bars and spaces to draw above the name, in modules (an ornament,
// not a symbol anyone should scan).
constexpr auto kOrnament =
    std::to_array<int>({1, 1, 1, 2, 2, 1, 1, 3, 1, 2, 3, 1, 1, 1, 2, 1, 1, 4, 1, 1, 3, 2,
                        1, 1, 1, 1, 1, 2, 1, 3, 1, 1, 4, 1, 2, 2, 1, 1, 3, 1, 1, 1, 1});

}  // namespace

QString versionText() {
    return QStringLiteral("Version: ") + QStringLiteral(LUDMARK_VERSION);
}

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Ludmark"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(windowSize(kWindow));
    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    QObject::connect(closeTimer_, &QTimer::timeout, this, [this] { close(); });

    nameLabel_ = new TDWLabel(QStringLiteral("Ludmark"), this);
    nameLabel_->setGeometry(controlRect(kWindow, "NameLabel"));
    nameLabel_->setAlignment(Qt::AlignCenter);
    QFont big = nameLabel_->font();
    big.setPointSize(26);
    big.setBold(true);
    nameLabel_->setFont(big);

    versionLabel_ = new TDWLabel(versionText(), this);
    versionLabel_->setGeometry(controlRect(kWindow, "VersionLabel"));
    versionLabel_->setAlignment(Qt::AlignCenter);
    loadThemeProperties();
}

void SplashWindow::showSplash(int closeAfterMs) {
    // A countdown left from an earlier showing would close this one early, even when closeAfterMs
    // is 0.
    closeTimer_->stop();
    if (closeAfterMs > 0) closeTimer_->start(closeAfterMs);
    centreOnScreen(*this);
    show();
    raise();
    activateWindow();
}

// No theme value is kept here: paintEvent asks for the background brush at each paint, so a
// repaint is enough.
void SplashWindow::loadThemeProperties() {
    update();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, the outline of width 1 is not cut off at the window's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(r, 12, 12);
    const std::optional<QBrush> brush = ThemeManager::sharedManager().windowBackground();
    p.fillPath(body, brush.value_or(palette().window()));
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.drawPath(body);

    // The ornament: white card, black bars.
    int modules = 0;
    // The widths add up to 67 modules, 201 units at 3 each; with 12 of white at either side the
    // card is 225 wide.
    for (int w : kOrnament) modules += w;
    const double module = 3.0;
    const double width = modules * module;
    const QRectF card((this->width() - width) / 2 - 12, 24, width + 24, 96);
    p.fillRect(card, Qt::white);
    double x = card.left() + 12;
    bool bar = true;
    for (int w : kOrnament) {
        if (bar) p.fillRect(QRectF(x, card.top() + 12, w * module, card.height() - 24), Qt::black);
        x += w * module;
        bar = !bar;
    }
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

}  // namespace ludmark::windows
