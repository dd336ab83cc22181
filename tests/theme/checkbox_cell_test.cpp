// Check boxes: the box and mark geometry by style and state, the order of the
// overlay, other button types, the title and the disabled alpha (recorded),
// and the widget's layout and clicks.
#include "theme/checkbox_cell.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "tests/theme/theme_fixture.h"
#include "theme/button_cell.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;
using Op = RecordingCanvas::Op;
using S = std::string;

// The channels are passed one by one because QColor's constructor from a QRgb ignores the alpha.
// "33FFFFFF" becomes white with alpha 51. Text that is not hexadecimal parses as 0 and gives
// transparent black.
QColor argb(const char* aarrggbb) {
    const QRgb v = QString(aarrggbb).toUInt(nullptr, 16);
    return QColor(qRed(v), qGreen(v), qBlue(v), qAlpha(v));
}

// The path stays open: the last point is not joined to the first. An empty list gives an empty
// path.
Path polyline(std::initializer_list<QPointF> points) {
    Path p;
    bool first = true;
    for (QPointF pt : points) {
        first ? p.moveTo(pt) : p.lineTo(pt);
        first = false;
    }
    return p;
}

class CheckboxCell : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        // Border Size is 3 here while the border is expected at width 1, so a drawing that used
        // the key would be caught.
        manager().setStyles({
            {"Window", {{"002:Text Font", S("System")}}},
            {"CheckBox",
             {{"001:Checkbox Style", S("Check")},
              {"002:Bottom Colour", S("2A2A2A")},
              {"003:Top Colour", S("4A4A4A")},
              {"004:Border Colour", S("111111")},
              {"005:Border Size", 3.0},
              {"006:Corner Radius", 3.0},
              {"007:Text Size", 12.0},
              {"008:Text Colour", S("E0E0E0")},
              {"009:Text Offset", 2.0},
              {"010:Text Shadow Colour", S("99000000")},
              {"011:Text Shadow Offset", S("0,-1")},
              {"012:Text Shadow Blur Radius", 0.0},
              {"013:Checkmark Colour", S("F0F0F0")},
              {"014:Checkmark Line Width", 2.0},
              {"015:Checkmark Left Offset", 3.0},
              {"016:Checkmark Top Offset", 2.0},
              {"017:Checkmark Shadow Colour", S("99000000")},
              {"018:Checkmark Shadow Offset", S("0,-1")},
              {"019:Checkmark Shadow Blur Radius", 1.0},
              {"020:Drop Shadow Colour", S("33FFFFFF")},
              {"021:Drop Shadow Offset", S("0,-1")},
              {"022:Drop Shadow Blur Radius", 2.0},
              {"023:Hilight Colour", S("26FFFFFF")},
              {"024:Hilight Overlay Colour", S("33000000")},
              {"025:Disabled Alpha", 0.5}}},
        });
        // Made before the theme above: read it now.
        cell_.loadThemeProperties();
        // A fixed measure makes title frames the same on every machine, whatever fonts are
        // installed: four characters are 40 wide.
        cell_.setTextMeasure(test::tenPerCharacter);
    }
    // The box from an image frame at (x, y).
    RecordingCanvas box(double x = 2, double y = 1, double w = 16, double h = 16) {
        // Each call records on a new canvas, so op indexes start at 0 again. The theme is read
        // afresh as well, so a test can change a key and call this straight away.
        RecordingCanvas canvas;
        cell_.loadThemeProperties();  // as every draw begins
        cell_.tdw_drawCheckboxBezelWithFrame(canvas, QRectF(x, y, w, h));
        return canvas;
    }
    // GoogleTest builds a new fixture for each test, so state, highlight and button type never
    // carry over from one test to the next.
    TDWCheckboxButtonCell cell_;
};

TEST_F(CheckboxCell, AtTwoOneWithBlurTwoTheBoxAndTheCheckHaveTheirPlaces) {
    cell_.setState(TDWCheckboxButtonCell::kOn);
    const RecordingCanvas canvas = box();
    const auto draws = canvas.drawOps();
    ASSERT_EQ(draws.size(), 4u);
    // From the frame (2, 1): x - 0.5, y + 1.5, width 15, height 15 less the blur of 2. The half
    // units put a border of width 1 on whole pixels, from 1 to 2 on the left side.
    const Path body = Path::roundedRect(QRectF(1.5, 2.5, 15, 13), 3, 3);
    EXPECT_EQ(draws[0].kind, OpKind::FillGradient);
    EXPECT_EQ(draws[0].path, body);
    EXPECT_EQ(draws[0].from, QPointF(1.5, 15.5));  // bottom colour at the bottom edge
    EXPECT_EQ(draws[0].colour, hex("2A2A2A"));
    EXPECT_EQ(draws[1].path, body);  // the border, width 1 whatever the border size
    EXPECT_EQ(draws[1].width, 1);
    EXPECT_EQ(*draws[1].shadow, (Shadow{argb("33FFFFFF"), QSizeF(0, -1), 2}));
    // The sides at 1 and 17 and the bottom at 25.5 lie outside the body, which spans 1.5 to 16.5
    // and ends at 15.5. The clip to the body therefore keeps mainly the top line, one unit below
    // the body's top.
    EXPECT_EQ(draws[2].path, Path::roundedRect(QRectF(1, 3.5, 16, 22), 3, 3));  // highlight
    EXPECT_EQ(draws[2].clips, std::vector<Path>{body});
    // The check in the mark frame (1, 2, 16, 16): its last point is half of yb itself.
    EXPECT_EQ(draws[3].path, polyline({{17, 2}, {9, 12}, {4, 6}}));
    EXPECT_EQ(draws[3].colour, hex("F0F0F0"));
    EXPECT_EQ(draws[3].width, 2);
    EXPECT_EQ(*draws[3].shadow, (Shadow{argb("99000000"), QSizeF(0, -1), 1}));

    cell_.setState(TDWCheckboxButtonCell::kMixed);
    // The mark is drawn last, hence back(). In the mark frame (1, 2, 16, 16) the dash lies
    // half-way down, 2 + 8 = 10, and stops 3 short of either side.
    EXPECT_EQ(box().drawOps().back().path, polyline({{4, 10}, {14, 10}}));
}

// The height is 15 less the blur: 13, 15 and 10 for blurs of 2, 0 and 5. The 40 x 30 row shows
// that a larger image frame changes nothing.
TEST_F(CheckboxCell, TheBoxKeepsItsSizeAndLosesTheBlurFromItsHeight) {
    struct Row {
        double frameW, frameH, blur, boxHeight;
    } rows[] = {{16, 16, 2, 13}, {40, 30, 2, 13}, {16, 16, 0, 15}, {16, 16, 5, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frameW << "x" << row.frameH << " blur " << row.blur);
        setKey("CheckBox", "022:Drop Shadow Blur Radius", row.blur);
        EXPECT_EQ(box(2, 1, row.frameW, row.frameH).drawOps()[0].path,
                  Path::roundedRect(QRectF(1.5, 2.5, 15, row.boxHeight), 3, 3));
    }
}

TEST_F(CheckboxCell, ThePressedOverlayCoversTheBodyAndLiesUnderTheMark) {
    cell_.setState(TDWCheckboxButtonCell::kOn);
    cell_.setHighlighted(true);
    const auto draws = box().drawOps();
    // Body, border, highlight, overlay, mark: the press adds one op to the four of a checked box.
    // Since the mark comes after the overlay, it keeps its full colour.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[2].colour, argb("26FFFFFF"));  // highlight
    EXPECT_EQ(draws[3].kind, OpKind::Fill);        // overlay
    EXPECT_EQ(draws[3].colour, argb("33000000"));
    EXPECT_EQ(draws[3].path, Path::roundedRect(QRectF(1.5, 2.5, 15, 13), 3, 3));
    EXPECT_EQ(draws[4].colour, hex("F0F0F0"));  // mark
}

TEST_F(CheckboxCell, TheFillStyleFillsTheBoxAndCrossesItInEveryCheckedState) {
    setKey("CheckBox", "001:Checkbox Style", S("Fill"));
    // Unlike "Check", which has a dash for the mixed state, this style draws the same mark for
    // both states.
    for (int state : {TDWCheckboxButtonCell::kOn, TDWCheckboxButtonCell::kMixed}) {
        SCOPED_TRACE(state);
        cell_.setState(state);
        const auto draws = box().drawOps();
        ASSERT_EQ(draws.size(), 6u);
        // This box does not lose the blur: it ends at 16.5, one below the body's 15.5, and so
        // covers the body's lower edge. Its radius is 2.5, not the theme's 3.
        const Path filled = Path::roundedRect(QRectF(1.5, 2.5, 15, 14), 2.5, 2.5);
        EXPECT_EQ(draws[3].kind, OpKind::Fill);
        EXPECT_EQ(draws[3].path, filled);
        EXPECT_EQ(draws[3].colour, hex("F0F0F0"));
        EXPECT_EQ(draws[4].path, filled);
        EXPECT_EQ(draws[4].colour, QColor::fromRgbF(0, 0, 0, 0.7f));
        EXPECT_EQ(draws[4].width, 1);
        // The cross in (5.5, 6.5, 7, 6).
        Path cross = polyline({{5.5, 12.5}, {12.5, 6.5}});
        // The second stroke is appended as a separate subpath, so one op draws the whole cross.
        // Its rectangle is the filled box less 4 on each side: 15 - 8 = 7 wide and 14 - 8 = 6
        // high.
        cross.append(polyline({{12.5, 12.5}, {5.5, 6.5}}));
        EXPECT_EQ(draws[5].path, cross);
        // White and width 3 do not come from the theme, whose mark colour is F0F0F0 and line width
        // 2; here the mark colour goes to the fill.
        EXPECT_EQ(draws[5].colour, QColor(Qt::white));
        EXPECT_EQ(draws[5].width, 3);
    }
}

// Three ops are the bare box: body, border and highlight. The fourth is the check mark. The row
// "check" shows that style names are matched with their case, and an unmatched or absent style
// still draws the box.
TEST_F(CheckboxCell, OnlyCheckAndFillDrawAMarkAndNeverInTheOffState) {
    struct Row {
        const char* style;  // nullptr: no style key
        int state;
        std::size_t ops;
    } rows[] = {
        {"Check", TDWCheckboxButtonCell::kOff, 3}, {"Fill", TDWCheckboxButtonCell::kOff, 3},
        {"Switch", TDWCheckboxButtonCell::kOn, 3}, {"Switch", TDWCheckboxButtonCell::kMixed, 3},
        {"check", TDWCheckboxButtonCell::kOn, 3},  {nullptr, TDWCheckboxButtonCell::kOn, 3},
        {"Check", TDWCheckboxButtonCell::kOn, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.style ? row.style : "(none)") << " " << row.state);
        if (row.style)
            setKey("CheckBox", "001:Checkbox Style", S(row.style));
        else
            removeKey("CheckBox", "001:Checkbox Style");
        cell_.setState(row.state);
        EXPECT_EQ(box().drawOps().size(), row.ops);
    }
}

TEST_F(CheckboxCell, AnotherButtonTypeDrawsItsTitleAlone) {
    cell_.setButtonType(kMomentaryPushInButton);
    cell_.setState(TDWCheckboxButtonCell::kOn);
    cell_.setTitle("Human");
    RecordingCanvas canvas;
    cell_.drawWithFrame(canvas, QRectF(2, 1, 16, 16), QRectF(20, 0, 100, 18));
    const auto draws = canvas.drawOps();
    // The state is on and the style is "Check", yet neither box nor mark is recorded: the button
    // type decides first.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, OpKind::Text);
}

TEST_F(CheckboxCell, TheTitleIsOffsetCentredAndDrawnOnWholeUnits) {
    RecordingCanvas canvas;
    const QRectF reported = cell_.drawTitle(canvas, "Bars", QRectF(20, 0, 100, 17));
    // Text Offset 2 moves x from 20 to 22, and a text height of 14 centred in 17 starts at (17 -
    // 14) / 2 = 1.5.
    EXPECT_EQ(reported, QRectF(22, 1.5, 40, 14));
    const auto draws = canvas.drawOps();
    ASSERT_EQ(draws.size(), 1u);
    // The drawn rectangle is the reported one widened to whole units: 1.5 to 15.5 becomes 1 to 16,
    // hence height 15.
    EXPECT_EQ(draws[0].rect, QRectF(22, 1, 40, 15));
    EXPECT_EQ(draws[0].colour, hex("E0E0E0"));
    EXPECT_EQ(draws[0].font.pixelSize(), 12);
    ASSERT_TRUE(draws[0].shadow.has_value());

    // A font the theme names but no one has: platform text, no colour, no shadow.
    setKey("Window", "002:Text Font", S("No Such Font 4711"));
    // The cell works from what it last read, so the new font name counts only after this call.
    cell_.loadThemeProperties();
    RecordingCanvas plain;
    cell_.drawTitle(plain, "Bars", QRectF(20, 0, 100, 17));
    // The theme still holds the text colour E0E0E0; without the font it is not used.
    EXPECT_EQ(plain.drawOps()[0].colour, QColor(Qt::black));
    EXPECT_FALSE(plain.drawOps()[0].shadow.has_value());
}

TEST_F(CheckboxCell, ADisabledBoxIsDrawnAtTheDisabledAlphaAndInvisibleWithoutIt) {
    cell_.setState(TDWCheckboxButtonCell::kOn);
    cell_.setTitle("Human");
    cell_.setEnabled(false);
    RecordingCanvas canvas;
    cell_.drawWithFrame(canvas, QRectF(2, 1, 16, 16), QRectF(20, 0, 100, 18));
    // Three ops for the box, one for the check and one for the title; the alpha must reach each of
    // them.
    ASSERT_EQ(canvas.drawOps().size(), 5u);
    for (const Op& op : canvas.drawOps()) EXPECT_EQ(op.alpha, 0.5);
    // A missing number reads as 0, so the ops are still recorded but at alpha 0.
    removeKey("CheckBox", "025:Disabled Alpha");
    RecordingCanvas hidden;
    cell_.drawWithFrame(hidden, QRectF(2, 1, 16, 16), QRectF(20, 0, 100, 18));
    for (const Op& op : hidden.drawOps()) EXPECT_EQ(op.alpha, 0);
}

TEST_F(CheckboxCell, TheWidgetLaysOutTakesClicksAnywhereAndShowsItsState) {
    // The image is 16 square, 2 from the left and centred in height: (18 - 16) / 2 = 1. The title
    // starts at 20, after the image and another 2, and takes the remaining 140.
    EXPECT_EQ(TDWCheckboxButtonCell::imageFrameFor(QRectF(0, 0, 160, 18)), QRectF(2, 1, 16, 16));
    EXPECT_EQ(TDWCheckboxButtonCell::imageFrameFor(QRectF(0, 0, 160, 25)),
              QRectF(2, 5, 16, 16));  // 4.5 rounds up
    EXPECT_EQ(TDWCheckboxButtonCell::titleFrameFor(QRectF(0, 0, 160, 18)), QRectF(20, 0, 140, 18));

    // This local widget hides the fixture's box() for the rest of the test.
    TDWCheckBox box("Human readable");
    box.resize(160, 18);
    int toggles = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&](bool) { ++toggles; });
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(120, 9));  // on the title
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(toggles, 1);
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    // The cell's state is read after a paint, and grab() forces one without showing the widget.
    box.grab();
    EXPECT_EQ(box.cell().state(), TDWCheckboxButtonCell::kMixed);
    box.setCheckState(Qt::Unchecked);
    box.grab();
    EXPECT_EQ(box.cell().state(), TDWCheckboxButtonCell::kOff);
}

}  // namespace
}  // namespace ludmark
