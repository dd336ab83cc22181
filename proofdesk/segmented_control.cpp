/*
 * Draws a row of adjacent titled segments, at most one of them selected, and turns mouse presses
 * into selections. Painting and hit testing both take their geometry from segmentRect, so what is
 * drawn is what responds. Selection changes go through setSelected, which repaints but does not
 * call Action; only a press does.
 */
#include "proofdesk/segmented_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace proofdesk {

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void SegmentedControl::addSegment(const QString& title, int width, bool selected) {
    // Added unselected, so that setSelected clears the other segments when this one is to be
    // selected.
    segments_.push_back({title, width, false});
    setSelected(segmentCount() - 1, selected);
}

QString SegmentedControl::segmentTitle(int index) const {
    return index >= 0 && index < segmentCount() ? segments_[static_cast<size_t>(index)].title : QString();
}

bool SegmentedControl::isSelected(int index) const {
    return index >= 0 && index < segmentCount() && segments_[static_cast<size_t>(index)].selected;
}

// Deselecting touches only the given segment, so it can leave none selected.
void SegmentedControl::setSelected(int index, bool selected) {
    if (index < 0 || index >= segmentCount()) return;
    if (selected) {
        for (Segment& s : segments_) s.selected = false;
    }
    segments_[static_cast<size_t>(index)].selected = selected;
    update();
}

int SegmentedControl::fittingWidth() const {
    int w = 0;
    for (const Segment& s : segments_) w += s.width;
    // Widths 30 and 40 give 71: the outline then runs from 0.5 to 70.5, the centres of the
    // outermost pixels.
    return w + 1;  // the closing edge
}

QRect SegmentedControl::segmentRect(int index) const {
    int x = 0;
    for (int i = 0; i < index && i < segmentCount(); ++i) x += segments_[static_cast<size_t>(i)].width;
    if (index < 0 || index >= segmentCount()) return {};
    return QRect(x, 0, segments_[static_cast<size_t>(index)].width, height());
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF outline = QRectF(0.5, 0.5, fittingWidth() - 1, height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(outline, 5, 5);
    p.fillPath(shape, pal.color(QPalette::Button));
    p.save();
    p.setClipPath(shape);
    for (int i = 0; i < segmentCount(); ++i) {
        const QRect r = segmentRect(i);
        const bool on = isSelected(i);
        if (on) p.fillRect(r, pal.color(QPalette::Highlight));
        if (i > 0) {
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(QPointF(r.left() + 0.5, 0), QPointF(r.left() + 0.5, height()));
        }
        p.setPen(pal.color(on ? QPalette::HighlightedText : QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, segments_[static_cast<size_t>(i)].title);
    }
    // Drops the clip, which would cut off the outer half of the outline's stroke.
    p.restore();
    p.setPen(pal.color(QPalette::Mid));
    p.drawPath(shape);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < segmentCount(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            setSelected(i, true);
            // Runs after the selection has changed, and also when the pressed segment was already
            // selected.
            if (Action) Action(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

}  // namespace proofdesk
