// The output window: the borderless preview beside the main window after
// Generate.  It shows the built symbol (ClickImage), its dimensions around it
// and its data above it.  A click on the image, or Export, exports the code in
// the chosen export kind (built again first, so a design the build refuses is
// told and never written) and closes the window; dragging the image offers the
// symbol to another application (drag_out.h) and never exports.
//
// The build cycle reaches it through the output-window seam (seam()): it
// places and labels the window (apply) and loads the temporary build document
// into the image (showImage).  While the window is shown every change of a
// setting rebuilds it.  The window stays on its screen: a symbol too large
// for it is shown scaled down.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

#include "shell/output_window.h"
#include "theme/message_windows.h"

class QFrame;
class QMimeData;

namespace ludmark {
class TDWButton;
class TDWLabel;
class TDWMeasurementView;
}  // namespace ludmark

namespace ludmark::windows {

class OutputWindow;

// The layout made to fit `area` (screen coordinates, y downwards): a window
// larger than the area shows its picture scaled down (the dimension texts
// still give the symbol's true size), and the window is moved inside it, so
// its top bar and Export stay within reach.  A layout that fits is only moved.
// `beside` is the main window's frame (empty when none): a scaled window keeps
// its edge next to it.
OutputLayout fitOutputLayout(const OutputLayout& layout, const QRect& area, const QRect& beside = {});

// The preview image.  A press and release without moving is a click (export,
// then close the window); a move past the platform's drag distance starts the
// drag-out instead, and the release that ends it does nothing.  The first
// click on an inactive window already acts.
class ClickImage final : public QWidget {
   public:
    explicit ClickImage(OutputWindow& window);

    // The image shown, drawn scaled to the view (it is drawn finer than shown).
    void setImage(QImage image);
    const QImage& image() const { return image_; }

    // The drag-out (mouseDragged): builds the payload and starts the drag.
    void mouseDragged();
    // What starts the platform drag with the item (its data, a 40 x 40 picture);
    // tests replace it, since a real drag waits for the mouse.
    using DragStarter = std::function<void(QMimeData* data, const QImage& picture)>;
    void setDragStarter(DragStarter starter) { startDrag_ = std::move(starter); }

   protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

   private:
    OutputWindow& window_;
    QImage image_;
    DragStarter startDrag_;
    bool pressed_ = false;
    bool dragged_ = false;
    QPoint pressAt_;
};

class OutputWindow final : public ThemedPanel {
   public:
    explicit OutputWindow(QWidget* parent = nullptr);
    ~OutputWindow() override;
    OutputWindow(const OutputWindow&) = delete;
    OutputWindow& operator=(const OutputWindow&) = delete;

    void loadThemeProperties() override;
    // Export: the design built again as the preview builds it, then the code
    // in the current export kind (outer2), and the window closes.  A design
    // that build refuses is told and nothing is written.
    void clickExport();

    // The window as the build cycle sees it.
    ludmark::OutputWindow& seam() { return seam_; }

    TDWLabel* topLabel() const { return topLabel_; }
    QFrame* topBar() const { return topBar_; }
    ClickImage* OutputImageView() const { return image_; }
    TDWMeasurementView* topmeas() const { return topmeas_; }
    TDWMeasurementView* leftmeas() const { return leftmeas_; }
    TDWMeasurementView* rightmeas() const { return rightmeas_; }
    TDWMeasurementView* botmeas() const { return botmeas_; }
    TDWButton* exportcode() const { return exportcode_; }

   private:
    class Seam final : public ludmark::OutputWindow {
       public:
        explicit Seam(windows::OutputWindow& window) : window_(window) {}
        bool isVisible() const override;
        void close() override;
        Frame mainWindowFrame() const override;
        double topBarHeight() const override;
        Frame screenFrame() const override;
        void apply(const OutputLayout& layout) override;
        void showImage(const std::string& pdfPath) override;

       private:
        windows::OutputWindow& window_;
    };

    void apply(const OutputLayout& layout);
    void showImage(const std::string& pdfPath);

    Seam seam_{*this};
    TDWLabel* topLabel_;
    QFrame* topBar_;
    ClickImage* image_;
    TDWMeasurementView* topmeas_;
    TDWMeasurementView* leftmeas_;
    TDWMeasurementView* rightmeas_;
    TDWMeasurementView* botmeas_;
    TDWButton* exportcode_;
};

}  // namespace ludmark::windows
