// The dimension line of the preview window and the diagonal stripes.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "tests/theme/theme_fixture.h"
#include "theme/canvas.h"
#include "theme/measurement_view.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;

// Keeps the moved-to and lined-to points in path order and skips other elements, such as a closing
// one. The result doesn't tell a start from a drawn end, so a test compares positions and their
// order, not the breaks between figures.
std::vector<QPointF> points(const Path& p) {
    std::vector<QPointF> out;
    for (const PathElement& e : p.elements())
        if (e.kind == PathElement::Kind::MoveTo || e.kind == PathElement::Kind::LineTo)
            out.push_back(e.point);
    return out;
}

const QColor kInk(0xE8, 0xE8, 0xE8);

TEST(Dimension, AHorizontalViewHasTheFiguresOfItsShape) {
    RecordingCanvas canvas;
    // 100 x 20 with a text 30 x 11.
    TDWMeasurementView::drawDimension(canvas, 100, 20, "37.29mm", QSizeF(30, 11), kInk);
    const auto ops = canvas.drawOps();
    // An ASSERT, since the lines below index ops[0] to ops[2] and must not run on a shorter list.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, OpKind::Text);
    // The text's box grows outward to whole units: the top 4.5 goes down to 4 and the bottom 15.5
    // up to 16, so a text 11 high gets a box 12 high.
    EXPECT_EQ(ops[0].rect, QRectF(QPointF(35, 4), QPointF(65, 16)));  // ((100-30)/2, 10-5.5) made whole
    EXPECT_EQ(ops[1].kind, OpKind::Stroke);
    EXPECT_EQ(ops[1].width, 1);
    EXPECT_EQ(ops[2].kind, OpKind::Fill);  // stroked, then filled: solid arrowheads
    EXPECT_EQ(ops[1].path, ops[2].path);
    // The text spans 35 to 65, so the lines stop at 30 and 70. The order counts as much as the
    // numbers: the path must be built lines first, then arrowheads, then bars.
    const std::vector<QPointF> want = {
        {5, 10}, {30, 10}, {70, 10}, {95, 10},  // the two lines, 5 clear of the text
        {6, 6},  {2, 10},  {6, 14},             // left arrowhead
        {94, 6}, {98, 10}, {94, 14},            // right arrowhead
        {1, 6},  {1, 14},  {99, 6},  {99, 14},  // end bars
    };
    EXPECT_EQ(points(ops[1].path), want);
}

TEST(Dimension, TallAndSquareViewsAreVertical) {
    // The square stands for the tie: with width equal to height the view goes vertical, so only a
    // view wider than it is high is level by its shape.
    for (const QSizeF size : {QSizeF(20, 100), QSizeF(50, 50)}) {
        SCOPED_TRACE(size.width());
        RecordingCanvas canvas;
        const double w = size.width(), h = size.height(), cx = w / 2, cy = h / 2;
        TDWMeasurementView::drawDimension(canvas, w, h, "x", QSizeF(10, 22), kInk);
        const auto ops = canvas.drawOps();
        ASSERT_EQ(ops.size(), 3u);
        // For 20 x 100 with a text 22 high, cx is 10 and cy is 50: the upper line runs from 34 up
        // to 5, the lower from 66 down to 95, and the end bars lie at 1 and 99.
        const std::vector<QPointF> want = {
            {cx, cy - 11 - 5}, {cx, 5},     {cx, cy + 11 + 5}, {cx, h - 5},     {cx - 4, 6},
            {cx, 2},           {cx + 4, 6}, {cx - 4, h - 6},   {cx, h - 2},     {cx + 4, h - 6},
            {cx - 4, 1},       {cx + 4, 1}, {cx - 4, h - 1},   {cx + 4, h - 1},
        };
        EXPECT_EQ(points(ops[1].path), want);
    }
}

TEST(Dimension, AWideTextIsNotClamped) {
    RecordingCanvas canvas;
    // A text 96 wide in a view of 100 spans 2 to 98. Taking the 5 of clearance off each side puts
    // the inner ends at -3 and 103, outside the view.
    TDWMeasurementView::drawDimension(canvas, 100, 20, "wide", QSizeF(96, 11), kInk);
    const auto p = points(canvas.drawOps()[1].path);
    EXPECT_EQ(p[0], QPointF(5, 10));
    EXPECT_EQ(p[1], QPointF(-3, 10));  // drawn backward, as computed
    EXPECT_EQ(p[2], QPointF(103, 10));
}

// A view told its direction keeps it whatever its shape: the height beside
// a symbol lower than its margin is still drawn upright.  A view told to show
// its figure alone draws the text centred, and nothing else.
TEST(Dimension, ASetDirectionAndTheFigureAlone) {
    // 32 x 10 is wider than high and would be drawn level by its shape, so upright lines here can
    // only come from the direction passed in.
    RecordingCanvas upright;
    TDWMeasurementView::drawDimension(upright, 32, 10, "3.53\nmm", QSizeF(20, 22), kInk,
                                      {Qt::Vertical, false});
    const auto p = points(upright.drawOps()[1].path);
    ASSERT_FALSE(p.empty());
    // The first four points are the ends of the two lines; 16 is half the width of 32.
    for (const QPointF& at : {p[0], p[1], p[2], p[3]}) EXPECT_EQ(at.x(), 16);  // the lines stand at cx

    RecordingCanvas level;
    // The opposite case: 20 x 100 would be vertical by its shape, and the set direction lays the
    // line level at half the height, 50.
    TDWMeasurementView::drawDimension(level, 20, 100, "38.3mm", QSizeF(30, 11), kInk,
                                      {Qt::Horizontal, false});
    EXPECT_EQ(points(level.drawOps()[1].path)[0], QPointF(5, 50));  // the left line starts at (5, cy)

    RecordingCanvas alone;
    // The second option, true here, leaves only the text operation.
    TDWMeasurementView::drawDimension(alone, 32, 30, "3.53\nmm", QSizeF(20, 22), kInk, {Qt::Vertical, true});
    const auto ops = alone.drawOps();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, OpKind::Text);
    // (32 - 20) / 2 = 6 and (30 - 22) / 2 = 4, whole already, so the box keeps the text's exact
    // size of 20 x 22.
    EXPECT_EQ(ops[0].rect, QRectF(QPointF(6, 4), QPointF(26, 26)));
}

TEST(Dimension, NoThemeColourDrawsNothing) {
    RecordingCanvas canvas;
    // Without a colour even the text is left out, not just the lines; there is no fallback ink.
    TDWMeasurementView::drawDimension(canvas, 100, 20, "1mm", QSizeF(10, 11), std::nullopt);
    EXPECT_TRUE(canvas.drawOps().empty());
}

class MeasurementView : public test::ThemeFixture {};

TEST_F(MeasurementView, ACarriageReturnMakesTwoCentredLines) {
    const QFont font = TDWMeasurementView::measurementFont();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 9);
    const QSizeF one = textSize("37.29", font);
    const QSizeF two = textSize("37.29\rmm", font);
    // The wider of the two lines sets the width, and "mm" is narrower than the figure.
    EXPECT_EQ(two.width(), one.width());
    // The second line must add over half a line's height; the exact line spacing is left to the
    // font.
    EXPECT_GT(two.height(), one.height() * 1.5);
    EXPECT_EQ(textSize("", font), QSizeF(0, 0));  // a text never set

    TDWMeasurementView view;
    // Higher than wide, so the lines are vertical: p[0] is the inner end of the upper line and
    // p[2] that of the lower, measured from the middle at 60.
    view.resize(40, 120);
    view.setStringValue("37.29\rmm");
    RecordingCanvas canvas;
    view.draw(canvas);
    const auto ops = canvas.drawOps();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].text, "37.29\rmm");
    EXPECT_EQ(ops[0].colour, hex("E8E8E8"));  // "Text Field" text colour of Dark
    EXPECT_TRUE(ops[0].align & Qt::AlignHCenter);
    // The vertical lines leave 5 clear above and below the two-line block.
    const auto p = points(ops[1].path);
    EXPECT_DOUBLE_EQ(p[0].y(), 60 - two.height() / 2 - 5);
    EXPECT_DOUBLE_EQ(p[2].y(), 60 + two.height() / 2 + 5);
}

// A recording canvas keeps the text as a string and can't show whether the carriage return breaks
// the line, so this test paints real pixels and counts the rows with ink.
TEST_F(MeasurementView, TwoLinesAreDrawnAsTwoLines) {
    QImage one(60, 40, QImage::Format_ARGB32_Premultiplied), two = one;
    for (auto [img, text] : {std::pair{&one, "12"}, std::pair{&two, "12\rmm"}}) {
        // Filled before drawing, because a new QImage holds undefined pixels that could count as
        // ink. Writing also detaches the two images, which share their data after the copy.
        img->fill(Qt::black);
        // The painter lives for one turn of the loop, so painting has ended before the image is
        // read.
        QPainter p(img);
        QPainterCanvas canvas(p);
        canvas.drawText(QRectF(0, 0, 60, 40), text,
                        {TDWMeasurementView::measurementFont(), Qt::white, Qt::AlignCenter});
    }
    // Counts a row once however many of its pixels are lit. The threshold of 100 passes over the
    // faint edges of smoothed letters.
    auto inkRows = [](const QImage& img) {
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qRed(img.pixel(x, y)) > 100) {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_GT(inkRows(two), inkRows(one) + 3);
}

TEST(Stripes, BandsEveryWMinusThreeFromMinusForty) {
    RecordingCanvas canvas;
    Diagonals::drawWithFrame(canvas, QRectF(0, 0, 20, 30));  // n = 17, hEnd = 29
    const auto ops = canvas.drawOps();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, OpKind::Fill);
    EXPECT_EQ(ops[0].colour, QColor(0, 0, 0));
    // k = -40, -23, -6, 11, 28, 45, 62 (< 29 + 40): 7 bands of 1 yellow, 1 amber, 16 gold.
    ASSERT_EQ(ops.size(), 1u + 7 * 18);
    // Each k is the one before plus 17, that is 20 - 3. After 62 would come 79, past the limit of
    // 69, so the bands end there.
    const std::vector<double> ks = {-40, -23, -6, 11, 28, 45, 62};
    for (std::size_t b = 0; b < ks.size(); ++b) {
        SCOPED_TRACE(ks[b]);
        // Operation 0 is the black fill and each band takes 18, so band b starts at 1 + 18b: band
        // 1 has its yellow at 19, its amber at 20 and its last gold at 36.
        const auto& yellow = ops[1 + b * 18];
        const auto& amber = ops[2 + b * 18];
        const auto& lastGold = ops[18 + b * 18];
        EXPECT_EQ(yellow.colour, QColor::fromRgbF(1, 1, 0));
        // Within a band each stroke lies one unit right of and one above the stroke before: j = 0
        // starts at (1, k), j = 1 at (2, k - 1) and j = 17 at (18, k - 17). That makes the slant.
        EXPECT_EQ(points(yellow.path), (std::vector<QPointF>{{1, ks[b]}, {2, ks[b]}}));
        EXPECT_EQ(yellow.width, 12);
        EXPECT_EQ(amber.colour, QColor::fromRgbF(1, 0.8f, 0));
        EXPECT_EQ(points(amber.path), (std::vector<QPointF>{{2, ks[b] - 1}, {3, ks[b] - 1}}));
        EXPECT_EQ(lastGold.colour, QColor::fromRgbF(0.9f, 0.69f, 0));
        EXPECT_EQ(points(lastGold.path),
                  (std::vector<QPointF>{{18, ks[b] - 17}, {19, ks[b] - 17}}));  // j = 17
    }
}

TEST(Stripes, ANarrowCellIsOnlyFilledBlack) {
    // The step between bands is w - 3, here 0, -1 and -3. With such a step k would never reach its
    // end, so these widths must get no bands at all.
    for (double w : {3.0, 2.0, 0.0}) {
        SCOPED_TRACE(w);
        RecordingCanvas canvas;
        Diagonals::drawWithFrame(canvas, QRectF(0, 0, w, 40));  // must end
        ASSERT_EQ(canvas.drawOps().size(), 1u);
        EXPECT_EQ(canvas.drawOps()[0].path, Path::rect(QRectF(0, 0, w, 40)));
    }
}

}  // namespace
}  // namespace ludmark
