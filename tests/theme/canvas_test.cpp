// The drawing kit: the inner shadow (recorded and in pixels), shadows,
// transparency layers, and the tab button's lines.
#include "theme/canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "tests/theme/theme_fixture.h"
#include "theme/inner_shadow.h"
#include "theme/tab_button.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;

// A new QImage holds uninitialised memory, so the fill is what gives untouched pixels a known
// value; the tests below read those pixels to show that nothing was drawn there.
QImage blank(int w, int h, QColor c = Qt::white) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

TEST(InnerShadow, RecordsTheFrameBelowAndTheRaisedOffset) {
    RecordingCanvas canvas;
    const Path field = Path::rect(QRectF(0, 0, 100, 20));
    fillWithInnerShadow(canvas, field, {QColor(0, 0, 0, 180), QSizeF(0, -1), 2});

    const std::vector<RecordingCanvas::Op> draws = canvas.drawOps();
    ASSERT_EQ(draws.size(), 1u);
    const RecordingCanvas::Op& fill = draws[0];
    // R is the shape grown by |ox| + b = 2 sideways and |oy| + b = 3 up and down: 104 x 26.
    const QRectF r(-2, -3, 104, 26);
    Path frame = Path::rect(r);
    frame.append(field).setEvenOdd(true);
    // The frame, R with the field cut out, is drawn 26 lower, at y 23 to 49. That is clear of the
    // field's 0 to 20, so the clip hides it and only its shadow can show.
    EXPECT_EQ(fill.path, frame.translated(0, 26));
    EXPECT_EQ(fill.colour, QColor(0, 0, 0));
    ASSERT_TRUE(fill.shadow.has_value());
    // A positive height moves a shadow up, so the net move is 26 down and 25 up: the shadow lands
    // 1 below the frame's own place and reaches over the field's top edge.
    EXPECT_EQ(fill.shadow->offset, QSizeF(0, 25));  // oy + R's height
    EXPECT_EQ(fill.shadow->blur, 2);
    ASSERT_EQ(fill.clips.size(), 1u);
    EXPECT_EQ(fill.clips[0], field);
    // Afterwards: no shadow, no clip, nothing saved.
    EXPECT_FALSE(canvas.shadow().has_value());
    EXPECT_TRUE(canvas.clips().empty());
    EXPECT_EQ(canvas.saveDepth(), 0u);
}

TEST(InnerShadow, ANegativeHeightDarkensTheTopInnerEdge) {
    QImage img = blank(120, 40);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        QPainterCanvas canvas(p);
        fillWithInnerShadow(canvas, Path::rect(QRectF(10, 10, 100, 20)),
                            {QColor(0, 0, 0, 200), QSizeF(0, -1), 2});
    }
    // The shape covers rows 10 to 29, so these are its first and last rows, taken mid-width, away
    // from the shadow of the side edges. Black on white leaves the channels equal, so red alone
    // measures the darkness.
    const int top = qRed(img.pixel(60, 10));
    const int bottom = qRed(img.pixel(60, 29));
    EXPECT_LT(top, 200);
    EXPECT_GT(bottom, top + 40);
    EXPECT_EQ(img.pixel(60, 5), qRgb(255, 255, 255));  // nothing outside the shape
    EXPECT_EQ(img.pixel(60, 35), qRgb(255, 255, 255));
}

TEST(InnerShadow, ATransparentColourLeavesThePictureAsItWas) {
    const QImage before = blank(120, 40, QColor(40, 80, 120));
    // Both images share their pixels until the painter opens on `after` and detaches it, so
    // `before` keeps the untouched picture.
    QImage after = before;
    {
        QPainter p(&after);
        QPainterCanvas canvas(p);
        fillWithInnerShadow(canvas, Path::rect(QRectF(10, 10, 100, 20)),
                            {QColor(0, 0, 0, 0), QSizeF(0, -1), 3});
    }
    // Compares the whole image, so the filled frame must stay out of sight as well as its shadow.
    EXPECT_EQ(after, before);
}

TEST(InnerShadow, TheClipDoesNotOutlastTheCall) {
    QImage img = blank(120, 40);
    {
        QPainter p(&img);
        QPainterCanvas canvas(p);
        fillWithInnerShadow(canvas, Path::rect(QRectF(10, 10, 20, 20)), {QColor(0, 0, 0), QSizeF(0, -1), 0});
        // This square, x 60 to 70, lies outside the first shape's 10 to 30: a clip left behind
        // would cut it away entirely.
        canvas.fill(Path::rect(QRectF(60, 2, 10, 10)), QColor(255, 0, 0));
    }
    EXPECT_EQ(img.pixel(65, 7), qRgb(255, 0, 0));
}

TEST(Shadows, PositiveHeightMovesTheShadowUpOnScreen) {
    QImage img = blank(60, 60);
    {
        QPainter p(&img);
        QPainterCanvas canvas(p);
        // Blur 0 gives the shadow hard edges, so the checks can ask for exact colours. The square
        // at 20 to 30 casts its shadow on x 25 to 35, y 10 to 20.
        canvas.setShadow({QColor(0, 0, 0), QSizeF(5, 10), 0});
        canvas.fill(Path::rect(QRectF(20, 20, 10, 10)), QColor(255, 0, 0));
    }
    EXPECT_EQ(img.pixel(25, 25), qRgb(255, 0, 0));  // the shape itself on top
    EXPECT_EQ(img.pixel(33, 13), qRgb(0, 0, 0));    // its shadow 5 right, 10 up
    // A shadow moved down instead would cover y 30 to 40 and blacken this pixel.
    EXPECT_EQ(img.pixel(25, 35), qRgb(255, 255, 255));
}

TEST(TransparencyLayers, TheLayerTakesTheAlphaAsOnePicture) {
    QImage img = blank(40, 20);
    {
        QPainter p(&img);
        QPainterCanvas canvas(p);
        // The alpha is set before the layer begins and is applied once, to the finished layer.
        // Applied to each fill, it would leave the overlap at x 10 to 30 at a quarter of white,
        // about 64 instead of 128.
        canvas.setAlpha(0.5);
        canvas.beginTransparencyLayer();
        canvas.fill(Path::rect(QRectF(0, 0, 30, 20)), QColor(0, 0, 0));
        canvas.fill(Path::rect(QRectF(10, 0, 30, 20)), QColor(0, 0, 0));
        canvas.endTransparencyLayer();
    }
    // The overlap is no darker than the rest: each pixel is black at one half.
    EXPECT_TRUE(test::near(img.pixel(5, 10), QColor(128, 128, 128), 2));
    EXPECT_TRUE(test::near(img.pixel(20, 10), QColor(128, 128, 128), 2));
}

TEST(Paths, BoundsAndTranslation) {
    Path p;
    p.moveTo({5, 10}).lineTo({40, -2}).addRect(QRectF(-3, 0, 2, 2));
    // The line gives the right edge 40 and the top -2, the small rectangle the left edge -3, and
    // the starting point the bottom 10.
    EXPECT_EQ(p.bounds(), QRectF(QPointF(-3, -2), QPointF(40, 10)));
    EXPECT_EQ(p.translated(1, 2).bounds(), QRectF(QPointF(-2, 0), QPointF(41, 12)));
    // A carriage return with its line feed counts as one break; replacing each character by itself
    // would give two.
    EXPECT_EQ(withLineFeeds("a\r\nb\rc"), "a\nb\nc");
}

TEST(TabButton, TwoLinesFromTheControlsOrigin) {
    RecordingCanvas canvas;
    TidewellTabButtonCell::drawLines(canvas, 40);
    const auto ops = canvas.drawOps();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].path, Path::rect(QRectF(0, 0, 40, 1)));
    // Built from fractions because 0.3 of 255 is 76.5, which no 8-bit alpha can hold; QColor keeps
    // 16 bits a channel and compares those.
    EXPECT_EQ(ops[0].colour, QColor::fromRgbF(0, 0, 0, 0.3f));
    EXPECT_EQ(ops[1].path, Path::rect(QRectF(0, 1, 40, 1)));
    EXPECT_EQ(ops[1].colour, QColor::fromRgbF(1, 1, 1, 0.2f));
}

TEST(TabButton, TheImageViewIsMadeOnceInsetByThree) {
    TidewellTabButtonCell button;
    button.resize(40, 30);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    button.setIcon(QIcon(icon));
    button.grab();  // the first paint asks for the image view ...
    EXPECT_EQ(button.ImageView(), nullptr);
    QApplication::processEvents();  // ... and gets it on the next turn
    ASSERT_NE(button.ImageView(), nullptr);
    // Three units off each side of 40 x 30 leave 34 x 24.
    EXPECT_EQ(button.ImageView()->geometry(), QRect(3, 3, 34, 24));
    QLabel* first = button.ImageView();
    button.grab();
    QApplication::processEvents();
    button.ensureImageView();
    EXPECT_EQ(button.ImageView(), first);
    // The pointer check above would not notice a second label left among the children; this count
    // does.
    EXPECT_EQ(button.findChildren<QLabel*>().size(), 1);
}

}  // namespace
}  // namespace ludmark
