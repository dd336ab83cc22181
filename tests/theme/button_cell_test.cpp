// Push buttons: which look a button takes, the bezel's geometry, the title,
// the disabled alpha and the pressed overlay (recorded), and the gold button
// (in pixels).
#include "theme/button_cell.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <string>
#include <vector>

#include "tests/theme/theme_fixture.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;
using Op = RecordingCanvas::Op;
using S = std::string;
using test::near;

// Drawing order is kept, and the tests rely on it: the first stroke is the border, the second the
// highlight.
std::vector<Op> opsOf(const RecordingCanvas& canvas, OpKind kind) {
    std::vector<Op> out;
    for (const Op& op : canvas.ops())
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Draws one cell onto a recording canvas under a fixed theme. The two button styles differ in
// every colour and text shadow value they both define, so an assertion shows which style was read.
// Corner radius, drop shadow, disabled alpha and pressed overlay stand only under "Button", which
// the default look must therefore consult too.
class ButtonCell : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        // The number is part of the key, and the same property may carry different numbers in the
        // two styles: the top colour is 014 in one and 001 in the other.
        manager().setStyles({
            {"Window", {{"002:Text Font", S("System")}}},
            {"Button",
             {{"001:Border Colour", S("111111")},
              {"002:Drop Shadow Offset", S("0,-1")},
              {"003:Drop Shadow Blur Radius", 4.0},
              {"004:Drop Shadow Colour", S("33FFFFFF")},
              {"005:Corner Radius", 4.0},
              {"006:Disabled Alpha", 0.5},
              {"007:Text Shadow Colour", S("99000000")},
              {"008:Text Shadow Blur Radius", 0.0},
              {"009:Text Shadow Offset", S("0,-1")},
              {"010:Text Size", 12.0},
              {"011:Hilight Overlay Colour", S("33000000")},
              {"012:Hilight Colour", S("26FFFFFF")},
              {"013:Bottom Colour", S("2A2A2A")},
              {"014:Top Colour", S("4A4A4A")},
              {"015:Text Colour", S("E0E0E0")}}},
            {"Default Button",
             {{"001:Top Colour", S("4C86D9")},
              {"002:Bottom Colour", S("1F4F99")},
              {"003:Hilight Colour", S("40FFFFFF")},
              {"004:Text Shadow Colour", S("80102040")},
              {"005:Text Shadow Offset", S("1,-2")},
              {"006:Text Shadow Blur Radius", 1.5},
              {"007:Text Colour", S("FFFFFF")},
              {"008:Border Colour", S("0E2A55")}}},
        });
        // Made before the theme above: read it now.
        cell_.loadThemeProperties();
        // A fixed measure of ten units a character makes the title's geometry independent of the
        // installed fonts.
        cell_.setTextMeasure(test::tenPerCharacter);
        cell_.setTitle("Go");
    }
    // Each call records onto a new canvas, so the operations belong to one drawing, while the cell
    // keeps its state between calls.
    RecordingCanvas draw(QRectF frame = {0, 0, 80, 30}) {
        RecordingCanvas canvas;
        cell_.drawWithFrame(canvas, frame);
        return canvas;
    }
    // The theme writes alpha first but QColor takes it last: "26FFFFFF" is white with alpha 38.
    static QColor argb(const char* aarrggbb) {
        const QRgb v = QString(aarrggbb).toUInt(nullptr, 16);
        return QColor(qRed(v), qGreen(v), qBlue(v), qAlpha(v));
    }
    TDWButtonCell cell_;
};

// The key equivalent must be exactly one Return, so a doubled one gives the plain look. All rows
// share one cell, hence key and type are both set on each pass.
TEST_F(ButtonCell, ReturnAloneChoosesTheDefaultLookUnlessTheButtonIsACheckBox) {
    struct Row {
        const char* key;
        unsigned type;
        bool blue;
    } rows[] = {
        {"\r", kMomentaryPushInButton, true}, {"", kMomentaryPushInButton, false},
        {"x", kMomentaryPushInButton, false}, {"\r\r", kMomentaryPushInButton, false},
        {"\r", kSwitchButton, false},
    };
    for (const Row& row : rows) {
        // The key is shown in hex because a bare Return would be unreadable in a failure message;
        // it appears as 0d.
        SCOPED_TRACE(testing::Message()
                     << "type " << row.type << " key " << QString(row.key).toUtf8().toHex().toStdString());
        cell_.setKeyEquivalent(row.key);
        cell_.setButtonType(row.type);
        EXPECT_EQ(cell_.tdw_shouldDrawBlueButton(), row.blue);
        const RecordingCanvas canvas = draw();
        const auto gradient = opsOf(canvas, OpKind::FillGradient);
        const auto strokes = opsOf(canvas, OpKind::Stroke);
        const auto text = opsOf(canvas, OpKind::Text);
        // These checks stop the test before an index could run past the end of a list.
        ASSERT_EQ(gradient.size(), 1u);
        ASSERT_EQ(strokes.size(), 2u);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(gradient[0].colour, row.blue ? hex("1F4F99") : hex("2A2A2A"));   // bottom
        EXPECT_EQ(gradient[0].colour2, row.blue ? hex("4C86D9") : hex("4A4A4A"));  // top
        EXPECT_EQ(strokes[0].colour, row.blue ? hex("0E2A55") : hex("111111"));    // border
        EXPECT_EQ(strokes[1].colour, row.blue ? argb("40FFFFFF") : argb("26FFFFFF"));
        EXPECT_EQ(text[0].colour, row.blue ? hex("FFFFFF") : hex("E0E0E0"));
        ASSERT_TRUE(text[0].shadow.has_value());
        EXPECT_EQ(text[0].shadow->offset, row.blue ? QSizeF(1, -2) : QSizeF(0, -1));
        EXPECT_EQ(text[0].shadow->colour, row.blue ? argb("80102040") : argb("99000000"));
        EXPECT_EQ(text[0].shadow->blur, row.blue ? 1.5 : 0.0);
    }
}

// The bezel is inset by half a unit, so its one-unit stroke falls on whole units. Its width is 80
// - 1 = 79, and its height is 30 - 1 - 4 = 25, the 4 being the shadow's blur radius.
TEST_F(ButtonCell, TheBezelOfAThirtyHighFrameWithBlurFourIsTwentyFiveHigh) {
    const RecordingCanvas canvas = draw({0, 0, 80, 30});
    const Path bezel = Path::roundedRect(QRectF(0.5, 0.5, 79, 25), 4, 4);
    const auto gradient = opsOf(canvas, OpKind::FillGradient);
    ASSERT_EQ(gradient.size(), 1u);
    EXPECT_EQ(gradient[0].path, bezel);
    // Bottom colour along the bottom edge, top colour along the top edge.
    EXPECT_EQ(gradient[0].from, QPointF(0.5, 25.5));
    EXPECT_EQ(gradient[0].to, QPointF(0.5, 0.5));

    const auto strokes = opsOf(canvas, OpKind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].path, bezel);
    EXPECT_EQ(strokes[0].width, 1);
    ASSERT_TRUE(strokes[0].shadow.has_value());
    EXPECT_EQ(*strokes[0].shadow, (Shadow{argb("33FFFFFF"), QSizeF(0, -1), 4}));
    // The highlight: the bezel widened by 0.5 a side, one lower, its height doubled, clipped to the bezel.
    EXPECT_EQ(strokes[1].path, Path::roundedRect(QRectF(0, 1.5, 80, 46), 4, 4));
    // The highlight's lower edge lies at 1.5 + 46 = 47.5, far below the bezel's 25.5, so the clip
    // hides it.
    EXPECT_EQ(strokes[1].clips, std::vector<Path>{bezel});
    EXPECT_FALSE(strokes[1].shadow.has_value());
    // The cell remembers the bezel it drew last.
    ASSERT_TRUE(cell_.bezelPath().has_value());
    EXPECT_EQ(*cell_.bezelPath(), bezel);
}

// The default look has its own colours and text shadow but none of the three values changed here,
// so each must come from "Button". With blur 2 the bezel's height becomes 30 - 1 - 2 = 27.
TEST_F(ButtonCell, TheDefaultLookTakesTheSharedValuesFromButton) {
    setKey("Button", "005:Corner Radius", 7.0);
    setKey("Button", "003:Drop Shadow Blur Radius", 2.0);
    setKey("Button", "011:Hilight Overlay Colour", S("40000000"));
    // Default, disabled and pressed are combined so that a single drawing shows the shared shape,
    // the alpha and the overlay.
    cell_.setKeyEquivalent("\r");
    cell_.setEnabled(false);
    cell_.setHighlighted(true);
    const RecordingCanvas canvas = draw({0, 0, 80, 30});
    const Path bezel = Path::roundedRect(QRectF(0.5, 0.5, 79, 27), 7, 7);
    EXPECT_EQ(opsOf(canvas, OpKind::FillGradient).at(0).path, bezel);
    EXPECT_EQ(opsOf(canvas, OpKind::Stroke).at(0).shadow->blur, 2);
    // The overlay is the last operation, so it lies on top of the title too.
    const Op overlay = canvas.drawOps().back();
    EXPECT_EQ(overlay.kind, OpKind::Fill);
    EXPECT_EQ(overlay.colour, argb("40000000"));
    for (const Op& op : canvas.drawOps()) EXPECT_EQ(op.alpha, 0.5);
}

// A missing alpha counts as 0, not as 1, and only the disabled state looks at it: with the key
// still removed, the enabled button is drawn at full alpha.
TEST_F(ButtonCell, ADisabledButtonIsDrawnWholeAtTheDisabledAlphaAndInvisibleWithoutIt) {
    cell_.setEnabled(false);
    for (const Op& op : draw().drawOps()) EXPECT_EQ(op.alpha, 0.5);
    removeKey("Button", "006:Disabled Alpha");
    const RecordingCanvas canvas = draw();
    // Without this check the loop below would pass on an empty drawing, and "invisible" here means
    // drawn at alpha 0, not left out.
    ASSERT_FALSE(canvas.drawOps().empty());
    for (const Op& op : canvas.drawOps()) EXPECT_EQ(op.alpha, 0);
    cell_.setEnabled(true);
    for (const Op& op : draw().drawOps()) EXPECT_EQ(op.alpha, 1);
}

TEST_F(ButtonCell, TheTitleIsCentredDrawnOnWholeUnitsAndReportedUnrounded) {
    RecordingCanvas canvas;
    // "Go" measures 20 x 14; centred in 81 x 25 it starts at (30.5, 5.5).
    const QRectF reported = cell_.drawTitle(canvas, "Go", QRectF(0, 0, 81, 25));
    // The offsets are (81 - 20) / 2 = 30.5 and (25 - 14) / 2 = 5.5.
    EXPECT_EQ(reported, QRectF(30.5, 5.5, 20, 14));
    const auto text = opsOf(canvas, OpKind::Text);
    ASSERT_EQ(text.size(), 1u);
    // The reported rectangle grown outward to whole units: 30.5 to 50.5 becomes 30 to 51, and 5.5
    // to 19.5 becomes 5 to 20.
    EXPECT_EQ(text[0].rect, QRectF(30, 5, 21, 15));
    EXPECT_EQ(text[0].text, "Go");
    EXPECT_EQ(text[0].font.pixelSize(), 12);
}

// The borderless drawing has to come first, while the cell has not yet drawn a bezel in this test.
TEST_F(ButtonCell, ThePressedOverlayNeedsABezelAndCoversOnlyItsShape) {
    cell_.setHighlighted(true);
    cell_.setBordered(false);
    for (const Op& op : draw().drawOps()) EXPECT_NE(op.kind, OpKind::Fill);  // no bezel yet: no overlay

    cell_.setBordered(true);
    RecordingCanvas canvas = draw();
    const Op overlay = canvas.drawOps().back();
    EXPECT_EQ(overlay.kind, OpKind::Fill);
    EXPECT_EQ(overlay.path, Path::roundedRect(QRectF(0.5, 0.5, 79, 25), 4, 4));
    EXPECT_EQ(overlay.colour, argb("33000000"));

    // The bezel is still there, so this shows that the overlay also depends on the pressed state.
    cell_.setHighlighted(false);
    for (const Op& op : draw().drawOps()) EXPECT_NE(op.kind, OpKind::Fill);
}

// The default flag and the key equivalent are tied in both directions: setting Return makes the
// button the default, and setting the default gives it Return.
TEST_F(ButtonCell, TheWidgetFollowsItsKeyEquivalentNotItsFocus) {
    TDWButton ok("OK");
    EXPECT_EQ(ok.keyEquivalent(), "");
    ok.setKeyEquivalent("\r");
    EXPECT_TRUE(ok.isDefault());
    EXPECT_EQ(ok.keyEquivalent(), "\r");
    TDWButton cancel("Cancel");
    cancel.setDefault(true);  // a dialog's default button is the Return button
    EXPECT_EQ(cancel.keyEquivalent(), "\r");
    EXPECT_FALSE(cancel.autoDefault());  // focus never makes a button the default
}

// --- The gold button -------------------------------------------------------------------

QImage goldPicture(bool down, bool enabled) {
    // Renders the button on an opaque white page, so that any darkening around it can be measured
    // against 255. grab() paints the page without showing it on screen.
    QWidget page;
    page.resize(140, 50);
    page.setAutoFillBackground(true);
    QPalette p = page.palette();
    p.setColor(QPalette::Window, Qt::white);
    page.setPalette(p);
    // The page owns the button and deletes it on return.
    auto* gold = new TDWGoldButton("Install Now", &page);
    gold->setGeometry(10, 10, 120, 30);
    gold->setDown(down);
    gold->setEnabled(enabled);
    // One fixed pixel format lets whole pictures be compared with ==.
    return page.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pressed and the disabled picture must match the plain one pixel for pixel, so the colour
// checks need only the plain one. The button sits at (10, 10), and its box is inset by 1.5, which
// gives the 11.5 below.
TEST(GoldButton, LooksTheSameInEveryStateWithAGoldCentreDarkCornersAndAGlow) {
    const QImage plain = goldPicture(false, true);
    EXPECT_EQ(goldPicture(true, true), plain);
    EXPECT_EQ(goldPicture(false, false), plain);
    // r = (11.5, 11.5, 117, 27) on the page, its centre (70, 25).  Above the
    // title, near the centre, it is nearly light gold; just inside a corner
    // nearly dark gold.
    EXPECT_TRUE(near(plain.pixel(70, 13), QColor::fromRgbF(0.99f, 0.88f, 0.30f), 40));
    EXPECT_TRUE(near(plain.pixel(13, 13), QColor::fromRgbF(0.66f, 0.57f, 0.18f), 12));
    // The white outline, and the dark glow just outside it.
    EXPECT_EQ(plain.pixel(70, 11), qRgb(255, 255, 255));
    // Row 10 is inside the widget but above the box at 11.5. A red value under 235 on a white page
    // proves that the glow was painted there.
    EXPECT_LT(qRed(plain.pixel(70, 10)), 235);
    EXPECT_EQ(plain.pixel(70, 4), qRgb(255, 255, 255));  // beyond the button: the page
}

// Draws the cell without a widget, so geometry is in the frame's own units: the box is the 120 by
// 30 frame inset by 1.5 on each side.
TEST(GoldButton, TheTitleIsBlackCentredAndClippedToTheBox) {
    RecordingCanvas canvas;
    QFont font;
    font.setPixelSize(12);
    TDWGoldButtonCell().drawWithFrame(canvas, QRectF(0, 0, 120, 30), "Install Now", font);
    const auto radial = opsOf(canvas, OpKind::FillRadial);
    ASSERT_EQ(radial.size(), 1u);
    EXPECT_EQ(radial[0].from, QPointF(60, 15));
    // Half the box is 58.5 by 13.5, so the radius is about 60.04 and the gradient ends exactly at
    // the corners.
    EXPECT_NEAR(radial[0].radius, std::hypot(58.5, 13.5), 1e-9);  // through the corners of r
    EXPECT_EQ(radial[0].clips, std::vector<Path>{Path::rect(QRectF(1.5, 1.5, 117, 27))});
    const auto text = opsOf(canvas, OpKind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].colour, QColor(Qt::black));
    EXPECT_TRUE(text[0].wrap);
    EXPECT_EQ(text[0].rect.x(), 1.5);
    EXPECT_EQ(text[0].rect.width(), 117);
    // The box runs from 1.5 to 28.5, so its middle is 15, and the half unit makes 15.5.
    EXPECT_NEAR(text[0].rect.center().y(), 15.5, 1e-9);  // centred, then half a unit down
    EXPECT_EQ(text[0].clips, std::vector<Path>{Path::rect(QRectF(1.5, 1.5, 117, 27))});
}

}  // namespace
}  // namespace ludmark
