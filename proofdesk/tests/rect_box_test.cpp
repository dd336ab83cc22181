// The titled frame: its drawing steps with the frame's own figures, and the
// pixels that a real paint leaves.
#include "proofdesk/rect_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace proofdesk {

// Failures print the steps readably.
void PrintTo(const FrameOp& op, std::ostream* os) {
    *os << "{kind " << static_cast<int>(op.kind) << ", " << op.x << "," << op.y << "," << op.w << "," << op.h
        << " corner " << op.corner << " colour " << std::hex << op.colour << std::dec << " transparency "
        << op.transparency << " pen " << op.pen << "}";
}

namespace {

using Kind = FrameOp::Kind;
constexpr QRgb kColour = 0xFF225684;
constexpr QRgb kBlack = 0xFF000000;

TEST(RectBox, WideOutlineWithTitleBand) {
    // The installer page's frame: 871 by 461, outline 3.
    const std::vector<FrameOp> expected = {
        {Kind::StrokeRoundRect, 0, 0, 871, 458, 14, kColour, 0, 3},
        {Kind::StrokeRoundRect, 0, 0, 871, 458, 14, kBlack, 75, 1},
        {Kind::StrokeRoundRect, 2, 2, 867, 454, 12, kBlack, 75, 1},
        {Kind::FillRect, 0, 0, 871, 20, 0, kColour, 0, 1},
        {Kind::StrokeRect, 0, 0, 871, 20, 0, kBlack, 75, 1},
        {Kind::FillRect, 1, 1, 869, 19, 0, kColour, 0, 1},
        {Kind::Line, 2, 19, 868, 19, 0, kBlack, 75, 1},
        {Kind::Text, 16, 14, 0, 0, 0, 0xFFFFFFFF, 0, 1},
    };
    EXPECT_EQ(frameOps(871, 461, kColour, 3, true), expected);
}

TEST(RectBox, ThinOutlinesHaveNoDarkEdges) {
    for (int linesize : {1, 2}) {
        SCOPED_TRACE(linesize);
        const std::vector<FrameOp> expected = {
            {Kind::StrokeRoundRect, 0, 0, 200, 100 - linesize, 14, kColour, 0, linesize},
            {Kind::FillRect, 0, 0, 200, 20, 0, kColour, 0, 1},
            {Kind::FillRect, 1, 1, 198, 19, 0, kColour, 0, 1},
            {Kind::Text, 16, 14, 0, 0, 0, 0xFFFFFFFF, 0, 1},
        };
        EXPECT_EQ(frameOps(200, 100, kColour, linesize, true), expected);
    }
}

TEST(RectBox, NoTitleNoBand) {
    const std::vector<FrameOp> ops = frameOps(200, 100, kColour, 3, false);
    ASSERT_EQ(ops.size(), 3u);
    for (const FrameOp& op : ops) EXPECT_EQ(op.kind, Kind::StrokeRoundRect);
}

QImage paint(RectBox& box) {
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(RectBox, PaintsBandOutlineAndLeavesTheRestTransparent) {
    RectBox box;
    box.resize(200, 100);
    box.colour = QColor::fromRgb(kColour);
    box.title = QStringLiteral("Verification Results");
    const QImage image = paint(box);
    EXPECT_EQ(image.pixel(190, 10), kColour);      // the band, right of the text
    EXPECT_EQ(qAlpha(image.pixel(100, 60)), 0);    // the interior shows what lies beneath
    EXPECT_EQ(qAlpha(image.pixel(100, 99)), 0);    // the strip below the outline
    EXPECT_EQ(qAlpha(image.pixel(100, 97)), 255);  // the outline's bottom edge at H - L
    const QColor line = QColor::fromRgb(image.pixel(100, 19));
    EXPECT_LT(line.value(), QColor::fromRgb(kColour).value());  // the dark line under the band

    box.title.clear();
    const QImage untitled = paint(box);
    EXPECT_EQ(qAlpha(untitled.pixel(100, 10)), 0);  // no band
    EXPECT_GT(qAlpha(untitled.pixel(100, 0)), 0);   // the outline's top edge
}

TEST(RectBox, UnsetFrameDrawsABlackOutline) {
    RectBox box;
    box.resize(120, 60);
    EXPECT_EQ(box.linesize, 3);
    EXPECT_TRUE(box.title.isEmpty());
    const QImage image = paint(box);
    EXPECT_EQ(qRed(image.pixel(60, 57)) + qGreen(image.pixel(60, 57)) + qBlue(image.pixel(60, 57)), 0);
    EXPECT_GT(qAlpha(image.pixel(60, 57)), 0);
}

}  // namespace
}  // namespace proofdesk
