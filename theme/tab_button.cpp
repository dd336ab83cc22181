/*
 * Paints two thin lines across a button's top and leaves the icon to a child label made on demand.
 * The first paint that finds no label queues ensureImageView on the event loop; a label set
 * earlier is kept.
 */
#include "theme/tab_button.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace ludmark {

TidewellTabButtonCell::TidewellTabButtonCell(QWidget* parent) : QAbstractButton(parent) {}

void TidewellTabButtonCell::drawLines(Canvas& canvas, double width) {
    canvas.fill(Path::rect(QRectF(0, 0, width, 1)), QColor::fromRgbF(0, 0, 0, 0.3f));
    canvas.fill(Path::rect(QRectF(0, 1, width, 1)), QColor::fromRgbF(1, 1, 1, 0.2f));
}

void TidewellTabButtonCell::setImageView(QLabel* view) {
    imageView_ = view;
}

void TidewellTabButtonCell::ensureImageView() {
    if (imageView_) return;
    auto* view = new QLabel(this);
    view->setGeometry(rect().adjusted(3, 3, -3, -3));
    view->setAlignment(Qt::AlignCenter);
    // Without this the label would take the presses meant for the button beneath it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QIcon image = icon();
    if (!image.isNull()) view->setPixmap(image.pixmap(view->size()));
    view->show();
    imageView_ = view;
}

void TidewellTabButtonCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    drawLines(canvas, width());
    // The flag stops repaints before the timer fires from queuing a second call.
    if (!imageView_ && !imageViewAsked_) {
        imageViewAsked_ = true;
        QTimer::singleShot(0, this, [this] { ensureImageView(); });
    }
}

}  // namespace ludmark
