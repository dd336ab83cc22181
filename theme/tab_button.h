// A tab button of the side bar: a dark and a light one-unit line along its top
// and its image in an image view placed over it; no bezel, no title.
#pragma once

#include <QAbstractButton>
#include <QPointer>

#include "theme/canvas.h"

class QLabel;

namespace ludmark {

class TidewellTabButtonCell : public QAbstractButton {
   public:
    explicit TidewellTabButtonCell(QWidget* parent = nullptr);

    // The two lines along the top of a button `width` wide, from the control's origin.
    static void drawLines(Canvas& canvas, double width);

    // The view showing the image: made once (the frame inset by 3, the image of
    // that moment) unless one was set before.  Later changes of the image or
    // size do not reach it.
    QLabel* ImageView() const { return imageView_; }
    void setImageView(QLabel* view);
    // Makes the image view now when there is none (the first paint asks for it
    // on the next turn of the event loop, never from inside the paint).
    void ensureImageView();

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QPointer<QLabel> imageView_;
    bool imageViewAsked_ = false;
};

}  // namespace ludmark
