// A row of segments of which one is selected at a time. Pressing a segment
// selects it and raises Action with its index; selecting in code raises nothing.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace proofdesk {

class SegmentedControl : public QWidget {
   public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    void addSegment(const QString& title, int width, bool selected);
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    QString segmentTitle(int index) const;
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    // The width that holds every segment.
    int fittingWidth() const;
    QRect segmentRect(int index) const;

    std::function<void(int)> Action;

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

   private:
    struct Segment {
        QString title;
        int width;
        bool selected;
    };
    std::vector<Segment> segments_;
};

}  // namespace proofdesk
