#include "windows/output_window.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "render/build_cycle.h"
#include "render/export.h"
#include "render/preview_image.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "theme/button_cell.h"
#include "theme/measurement_view.h"
#include "theme/screen_place.h"
#include "theme/text_field_cell.h"
#include "windows/app_delegate.h"
#include "windows/drag_out.h"
#include "windows/entry_pane.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

constexpr int kTopBarHeight = 24;
constexpr int kExportHeight = 24;
constexpr int kDragPicture = 40;  // points a side

// The drag as the platform runs it: the item with its picture, from the view.
void platformDrag(QWidget* source, QMimeData* data, const QImage& picture) {
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(
            picture.scaled(kDragPicture, kDragPicture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    drag->setHotSpot(QPoint(0, 0));
    drag->exec(Qt::CopyAction);
}

// Screen positions run downwards here and upwards in the layout: flipped
// about the primary screen, whose bottom-left corner is the layout's origin.
double primaryHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

Frame upwards(const QRect& r) {
    return {static_cast<double>(r.x()), primaryHeight() - (r.y() + r.height()),
            static_cast<double>(r.width()), static_cast<double>(r.height())};
}

int whole(double v) {
    return static_cast<int>(std::lround(v));
}

// A frame of the layout (content coordinates, y upwards) in a window of contentHeight.
QRect downwards(const Frame& f, double contentHeight) {
    return QRect(whole(f.x), whole(contentHeight - (f.y + f.height)), whole(f.width), whole(f.height));
}

// The screen area the window must stay inside: that of the main window's
// screen (the layout places the window beside it), else the primary one.
QRect availableArea() {
    const AppDelegate* delegate = AppDelegate::shared();
    const QWidget* main = delegate ? delegate->MainWin() : nullptr;
    const QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A coordinate of the layout once the picture's span [start, start + length)
// is scaled by s: before it nothing moves, inside it is scaled, past it the
// rest moves back by what the picture lost.
double shrinkSpan(double v, double start, double length, double s) {
    if (v <= start) return v;
    if (v >= start + length) return v - length * (1 - s);
    return start + (v - start) * s;
}

Frame shrinkFrame(const Frame& f, const Frame& picture, double s) {
    const double x0 = shrinkSpan(f.x, picture.x, picture.width, s);
    const double x1 = shrinkSpan(f.x + f.width, picture.x, picture.width, s);
    const double y0 = shrinkSpan(f.y, picture.y, picture.height, s);
    const double y1 = shrinkSpan(f.y + f.height, picture.y, picture.height, s);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A dimension on `frame`: one whose span is too short for its arrowheads
// beside its figure shows the figure alone, in a frame grown along the span
// to hold it, centred on the span.  The frames lie beside the picture, so a
// grown one still never covers it.
void placeDimension(TDWMeasurementView* view, const QRect& frame, Qt::Orientation along) {
    const QSizeF text = TDWMeasurementView::measuredText(view->Text());
    const bool horizontal = along == Qt::Horizontal;
    const int span = horizontal ? frame.width() : frame.height();
    // The figure, 5 clear of each line, and a line reaching past its arrowhead.
    const double needed = (horizontal ? text.width() : text.height()) + 2 * (5 + 7);
    const bool textOnly = span < needed;
    view->setTextOnly(textOnly);
    QRect placed = frame;
    if (textOnly) {
        const int grown =
            std::max(span, static_cast<int>(std::ceil(horizontal ? text.width() : text.height())) + 2);
        if (horizontal)
            placed = QRect(frame.center().x() - grown / 2, frame.y(), grown, frame.height());
        else
            placed = QRect(frame.x(), frame.center().y() - grown / 2, frame.width(), grown);
    }
    view->setGeometry(placed);
}

QString withLineBreaks(const std::string& text) {
    QString s = qs(text);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Export from the preview: the design as it stands is built again, as the
// preview builds it, and written only when that build takes it.  A value
// still being typed was built without telling its refusal, and the symbol
// of such a build is no symbol to write: the refusal is told here (and the
// preview closes), as Generate tells it, and nothing is written.
void exportTheDesign() {
    const BusyCursor busy;
    if (createBarcodeImage(nullptr, 0, ExportKind::kVector, VectorDialect::kPdf, 0) != 0) return;
    const FailedWrites failed;
    // The writer leaves the data as it encoded it (an EAN 13 with its check
    // digit): the data as typed is put back, so that Export again builds and
    // names the same code, as make names it.
    struct KeptData {
        std::array<char, kMainCodeSize> main, shown, third;
        std::int64_t len1, len11;
        KeptData() : len1(ds.len1), len11(ds.len11) {
            std::memcpy(main.data(), ds.chMainCode, kMainCodeSize);
            std::memcpy(shown.data(), ds.chMainCode2, kMainCodeSize);
            std::memcpy(third.data(), ds.chMainCode3, kMainCodeSize);
        }
        ~KeptData() {
            std::memcpy(ds.chMainCode, main.data(), kMainCodeSize);
            std::memcpy(ds.chMainCode2, shown.data(), kMainCodeSize);
            std::memcpy(ds.chMainCode3, third.data(), kMainCodeSize);
            ds.len1 = len1;
            ds.len11 = len11;
        }
        KeptData(const KeptData&) = delete;
        KeptData& operator=(const KeptData&) = delete;
    } const kept;
    outer2(designSymbol());
    // The data page says where the file went, or that it was not written.
    showWrittenOnDataPage(lastExportedPath(), failed);
}

}  // namespace

// --- ClickImage ------------------------------------------------------------------

ClickImage::ClickImage(OutputWindow& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("OutputImageView"));
    startDrag_ = [this](QMimeData* data, const QImage& picture) { platformDrag(this, data, picture); };
}

void ClickImage::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void ClickImage::mouseDragged() {
    const DragPayload payload = makeDragPayload();
    // A design its build refuses (told, and the preview closed) offers nothing.
    if (payload.image.isNull()) return;
    startDrag_(mimeDataFor(payload), payload.image);
}

void ClickImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    dragged_ = false;
    pressAt_ = event->position().toPoint();
    event->accept();
}

void ClickImage::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || dragged_ || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // From here the gesture is a drag: its release never exports.
    dragged_ = true;
    mouseDragged();
    event->accept();
}

void ClickImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool click = pressed_ && !dragged_;
    pressed_ = false;
    dragged_ = false;
    event->accept();
    if (!click) return;
    exportTheDesign();
    AppDelegate* delegate = AppDelegate::shared();
    if (delegate && delegate->OutputWin())
        delegate->OutputWin()->close();
    else
        window_.close();
}

void ClickImage::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}

// --- OutputWindow ----------------------------------------------------------------

OutputWindow::OutputWindow(QWidget* parent) : ThemedPanel(parent) {
    setObjectName(QStringLiteral("OutputWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    setModal(false);
    // Shown beside the main window, it leaves the keyboard where it is: it has
    // no field to type in, and a click on the image or Export acts without it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    topBar_ = new QFrame(this);
    topBar_->setObjectName(QStringLiteral("topBar"));
    topBar_->setFrameShape(QFrame::NoFrame);
    topBar_->setGeometry(0, 0, 200, kTopBarHeight);
    topLabel_ = new TDWLabel(QString(), topBar_);
    topLabel_->setAlignment(Qt::AlignCenter);
    topLabel_->setTextInteractionFlags(Qt::NoTextInteraction);

    image_ = new ClickImage(*this);
    topmeas_ = new TDWMeasurementView(this);
    leftmeas_ = new TDWMeasurementView(this);
    rightmeas_ = new TDWMeasurementView(this);
    botmeas_ = new TDWMeasurementView(this);
    // The width above the picture, the heights beside it, whatever their
    // frames' shapes (a symbol lower than its side margins is still measured
    // upright).
    topmeas_->setOrientation(Qt::Horizontal);
    leftmeas_->setOrientation(Qt::Vertical);
    rightmeas_->setOrientation(Qt::Vertical);
    botmeas_->setOrientation(Qt::Horizontal);
    // Nothing writes a text into it: a dimension without a figure is not shown.
    botmeas_->hide();

    exportcode_ = new TDWButton(QStringLiteral("Export"), this);
    QObject::connect(exportcode_, &QAbstractButton::clicked, this, [this] { clickExport(); });

    setGeometry(QRect(0, 0, 200, 160));
    loadThemeProperties();
}

OutputWindow::~OutputWindow() = default;

void OutputWindow::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
}

void OutputWindow::clickExport() {
    exportTheDesign();
    close();
}

OutputLayout fitOutputLayout(const OutputLayout& layout, const QRect& area, const QRect& beside) {
    if (area.isEmpty()) return layout;
    const Frame& picture = layout.image;
    const double W = layout.window.width, H = layout.window.height;
    // Only the picture shrinks: the title bar, the dimensions and Export keep their size.
    double s = 1;
    if (W > area.width() && picture.width > 0)
        s = std::min(s, (area.width() - (W - picture.width)) / picture.width);
    if (H > area.height() && picture.height > 0)
        s = std::min(s, (area.height() - (H - picture.height)) / picture.height);
    OutputLayout out = layout;
    if (s < 1) {
        // Never below one point a side, however small the screen.
        s = std::max(s, 1.0 / std::max(1.0, std::min(picture.width, picture.height)));
        out.image = shrinkFrame(layout.image, picture, s);
        out.topMeasure = shrinkFrame(layout.topMeasure, picture, s);
        out.bottomMeasure = shrinkFrame(layout.bottomMeasure, picture, s);
        out.leftMeasure = shrinkFrame(layout.leftMeasure, picture, s);
        out.rightMeasure = shrinkFrame(layout.rightMeasure, picture, s);
        out.window.width = W - picture.width * (1 - s);
        out.window.height = H - picture.height * (1 - s);
        // The side next to the main window stays where the layout put it
        // (the window's right edge when it is left of the main window), and
        // the window keeps its middle height.
        if (!beside.isEmpty() && layout.window.x < beside.x())
            out.window.x = layout.window.x + (W - out.window.width);
        out.window.y = layout.window.y + (H - out.window.height) / 2;
    }
    // Inside the area: the top bar, the picture and Export all within reach.
    // (The layout's y runs upwards from the primary screen's bottom edge.)
    const double bottomUp = primaryHeight() - (area.y() + area.height());
    const double topUp = primaryHeight() - area.y();
    out.window.x = std::clamp(out.window.x, static_cast<double>(area.x()),
                              std::max<double>(area.x(), area.x() + area.width() - out.window.width));
    out.window.y = std::clamp(out.window.y, bottomUp, std::max(bottomUp, topUp - out.window.height));
    return out;
}

void OutputWindow::apply(const OutputLayout& wanted) {
    const AppDelegate* delegate = AppDelegate::shared();
    const QWidget* main = delegate ? delegate->MainWin() : nullptr;
    const OutputLayout layout =
        fitOutputLayout(wanted, availableArea(), main ? main->frameGeometry() : QRect());
    const double contentHeight = layout.window.height;
    const int w = std::max(1, whole(layout.window.width));
    const int h = std::max(1, whole(contentHeight));
    setFixedSize(w, h);
    // The palette stays above it: where the layout would put it under the
    // palette, it goes beside it when the screen has room.
    const QRect placed(whole(layout.window.x),
                       whole(primaryHeight() - (layout.window.y + layout.window.height)), w, h);
    move(clearOf(placed, availableArea(), keptClearFrame(*this)).topLeft());

    topBar_->setGeometry(0, 0, w, kTopBarHeight);
    topLabel_->setGeometry(4, 0, std::max(0, w - 8), kTopBarHeight);
    // A title wider than the window ends in an ellipsis; the tool tip holds it whole.
    const QString title = qs(layout.title);
    topLabel_->setText(topLabel_->fontMetrics().elidedText(title, Qt::ElideRight, topLabel_->width()));
    topLabel_->setToolTip(title);

    image_->setGeometry(downwards(layout.image, contentHeight));
    topmeas_->setStringValue(withLineBreaks(layout.widthText));
    leftmeas_->setStringValue(withLineBreaks(layout.heightText));
    rightmeas_->setStringValue(withLineBreaks(layout.barHeightText));
    placeDimension(topmeas_, downwards(layout.topMeasure, contentHeight), Qt::Horizontal);
    placeDimension(leftmeas_, downwards(layout.leftMeasure, contentHeight), Qt::Vertical);
    placeDimension(rightmeas_, downwards(layout.rightMeasure, contentHeight), Qt::Vertical);
    botmeas_->setGeometry(downwards(layout.bottomMeasure, contentHeight));
    // Hidden measurements are not drawn at all (their frames then lie over
    // the picture), and the picture stands above every other view: nothing
    // is ever drawn over the symbol.
    topmeas_->setVisible(layout.measurementsShown);
    leftmeas_->setVisible(layout.measurementsShown);
    rightmeas_->setVisible(layout.measurementsShown && layout.rightMeasureShown);
    image_->raise();

    const int exportWidth = std::min(w - 8, 90);
    exportcode_->setGeometry((w - exportWidth) / 2, h - kExportHeight - 3, exportWidth, kExportHeight);

    // Brought to the front, never made the key window: the preview is rebuilt
    // while the user types in the main window, and every key stays there.
    show();
    raise();
}

void OutputWindow::showImage(const std::string& pdfPath) {
    const QRect frame = image_->geometry();
    const double scale = kPreviewOversample * std::max(1.0, devicePixelRatioF());
    const platform::RgbaImage bitmap = renderPreviewImage(pdfPath, frame.width(), frame.height(), scale);
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        image_->setImage({});
        return;
    }
    QImage image(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                 QImage::Format_RGBA8888);
    image_->setImage(image.copy());
}

// --- The seam ---------------------------------------------------------------------

bool OutputWindow::Seam::isVisible() const {
    return window_.isVisible();
}

void OutputWindow::Seam::close() {
    window_.close();
}

Frame OutputWindow::Seam::mainWindowFrame() const {
    const AppDelegate* delegate = AppDelegate::shared();
    const QWidget* main = delegate ? delegate->MainWin() : nullptr;
    return main ? upwards(main->frameGeometry()) : Frame{};
}

double OutputWindow::Seam::topBarHeight() const {
    return window_.topBar_->height();
}

Frame OutputWindow::Seam::screenFrame() const {
    const AppDelegate* delegate = AppDelegate::shared();
    const QWidget* main = delegate ? delegate->MainWin() : nullptr;
    const QScreen* screen = main ? main->screen() : nullptr;
    return screen ? upwards(screen->geometry()) : Frame{};
}

void OutputWindow::Seam::apply(const OutputLayout& layout) {
    window_.apply(layout);
}

void OutputWindow::Seam::showImage(const std::string& pdfPath) {
    window_.showImage(pdfPath);
}

}  // namespace ludmark::windows
