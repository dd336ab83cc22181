// The text-field cell: body, bottom line and text rectangle (recorded), the
// background that stays off once a theme had none, the editor's colours, and
// the label and field widgets that draw with it.
#include "theme/text_field_cell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "tests/theme/theme_fixture.h"
#include "theme/text_field.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;
using Op = RecordingCanvas::Op;
using S = std::string;
using test::near;
using test::over;

// QRgb packs alpha in the top byte, so "40FFFFFF" gives alpha 0x40 = 64 over white. The four
// channels are passed one by one because the QColor constructor that takes a QRgb drops the alpha.
QColor argb(const char* aarrggbb) {
    const QRgb v = QString(aarrggbb).toUInt(nullptr, 16);
    return QColor(qRed(v), qGreen(v), qBlue(v), qAlpha(v));
}

// Starts each test from the same small theme, whose values the expected numbers below depend on.
// Eight-digit colours carry their alpha first. The drop shadow's 0x26 is above zero, so it counts
// as visible and takes one unit off the body's height.
class TextFieldCell : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        manager().setStyles({
            {"Window", {{"002:Text Font", S("System")}, {"001:Background Colour", S("2D2D30")}}},
            {"Text Field",
             {{"001:Text Size", 12.0},
              {"002:Text Colour", S("E8E8E8")},
              {"003:Text Vertical Offset", 1.0},
              {"007:Background Colour", S("1C1C1E")},
              {"008:Text Hilight Colour", S("3A5F9F")},
              {"009:Inner Glow Colour", S("40FFFFFF")},
              {"010:Inner Glow Offset", S("0,1")},
              {"011:Inner Glow Blur Radius", 2.0},
              {"012:Drop Shadow Colour", S("26FFFFFF")},
              {"013:Inner Shadow Colour", S("B3000000")},
              {"014:Inner Shadow Offset", S("0,-1")},
              {"015:Inner Shadow Blur Radius", 3.0},
              {"016:Disabled Alpha", 0.5},
              {"017:Border Colour", S("101010")}}},
        });
    }
    // The ops that draw the shadows (fills with a shadow) and the rest.
    static std::vector<Op> plainDraws(const RecordingCanvas& c) {
        // Only the draws without a shadow are kept, in drawing order. The glow and the inner
        // shadow drop out, so when a background is drawn the fill comes first and the border
        // second.
        std::vector<Op> out;
        for (const Op& op : c.drawOps())
            if (!op.shadow) out.push_back(op);
        return out;
    }
};

// Pins the whole drawing order for one frame: fill, border, glow, inner shadow, bottom line, text.
// The 22-high frame loses one unit to the drop shadow, so the body's middle is 10.5. A text 17
// high then starts at 10.5 - 8.5 = 2, and the offset of 1 lifts it to 1.
TEST_F(TextFieldCell, ABezeledFieldOf200By22DrawsItsBodyLineAndTextWhereTheyBelong) {
    TDWTextFieldCell cell;
    RecordingCanvas canvas;
    const QRectF text = cell.drawWithFrame(canvas, QRectF(0, 0, 200, 22), 17, "Carton");
    EXPECT_EQ(text, QRectF(0, 1, 200, 17));  // nearest(10.5 - 8.5) - 1
    const Path body = Path::rect(QRectF(0, 0, 200, 21));
    const auto draws = canvas.drawOps();
    // Must be an ASSERT: the indexes below would read past the end of a shorter list.
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[0].kind, OpKind::Fill);
    EXPECT_EQ(draws[0].path, body);
    EXPECT_EQ(draws[0].colour, hex("1C1C1E"));
    EXPECT_EQ(draws[1].kind, OpKind::Stroke);
    EXPECT_EQ(draws[1].path, body);
    EXPECT_EQ(draws[1].width, 1);
    EXPECT_EQ(draws[2].shadow->colour, argb("40FFFFFF"));  // the glow, then the inner shadow
    // The clip keeps the glow inside the body, so it can't spill over the bottom line or the
    // surroundings.
    EXPECT_EQ(draws[2].clips.back(), body);
    EXPECT_EQ(draws[3].shadow->colour, argb("B3000000"));
    EXPECT_EQ(draws[3].shadow->blur, 3);
    // The bottom line: from y 21, as high as the body; only one unit shows.
    EXPECT_EQ(draws[4].path, Path::rect(QRectF(0, 21, 200, 21)));
    EXPECT_EQ(draws[4].colour, argb("26FFFFFF"));
    EXPECT_EQ(draws[5].kind, OpKind::Text);
    EXPECT_EQ(draws[5].colour, hex("E8E8E8"));
    EXPECT_EQ(draws[5].rect.y(), 1);
}

TEST_F(TextFieldCell, TheTextRectangleRoundsHalvesAwayFromZero) {
    // The drop shadow shows, so the body is one unit shorter than the frame.
    struct Row {
        // ch is the height of the text, offset the theme's vertical offset and y the expected top
        // of the text.
        double frameY, frameH, ch, offset, y;
    } rows[] = {
        {0, 22, 17, 1, 1},    // 10.5 - 8.5 = 2, less the offset 1
        {0, 23, 17, 0, 3},    // 11 - 8.5 = 2.5 -> 3
        {-6, 16, 20, 0, -9},  // -6 + 7.5 - 10 = -8.5 -> -9
        {0, 16, 18, 0, -2},   // 7.5 - 9 = -1.5 -> -2
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frameY << " " << row.frameH << " " << row.ch);
        // The key is set before the cell is made, so each row's cell starts out with its own
        // offset.
        setKey("Text Field", "003:Text Vertical Offset", row.offset);
        TDWTextFieldCell cell;
        // The negative rows tell the rounding rules apart: -8.5 must become -9 and -1.5 must
        // become -2, where rounding halves upwards would give -8 and -1.
        EXPECT_EQ(cell.textRect(QRectF(0, row.frameY, 100, row.frameH), row.ch).y(), row.y);
    }
}

// One draw with a transparent background clears the cell's background flag, and a later opaque
// colour doesn't set it again. Only setForceBG(true) brings back the fill and the border. The same
// cell is used throughout because the flag lives in it.
TEST_F(TextFieldCell, ATransparentBackgroundTurnsFillAndBorderOffForGood) {
    setKey("Text Field", "007:Background Colour", S("001C1C1E"));
    TDWTextFieldCell cell;
    RecordingCanvas first;
    cell.drawBody(first, QRectF(0, 0, 200, 22), 17);
    // Looks for strokes only, since a bezeled cell may still draw its bottom line as a plain fill.
    for (const Op& op : plainDraws(first)) EXPECT_NE(op.kind, OpKind::Stroke);

    // An opaque theme afterwards: still no background, unless forced.
    setKey("Text Field", "007:Background Colour", S("1C1C1E"));
    RecordingCanvas second;
    cell.drawBody(second, QRectF(0, 0, 200, 22), 17);
    EXPECT_FALSE(cell.drawsBackground());
    for (const Op& op : plainDraws(second)) EXPECT_NE(op.kind, OpKind::Stroke);
    cell.setForceBG(true);
    RecordingCanvas forced;
    cell.drawBody(forced, QRectF(0, 0, 200, 22), 17);
    const auto draws = plainDraws(forced);
    // At least two, not exactly two: the bottom line also counts as a plain draw.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].colour, hex("1C1C1E"));
    EXPECT_EQ(draws[1].kind, OpKind::Stroke);
    EXPECT_EQ(draws[1].colour, hex("101010"));
}

// The body's height follows the drop shadow colour, not the bezel. With the bezel off the line
// itself isn't drawn, yet the body stays 21 high until the colour leaves the theme.
TEST_F(TextFieldCell, NotBezeledMeansNoGlowShadowOrLineButTheBodyStillShrinks) {
    TDWTextFieldCell cell;
    cell.setBezeled(false);
    RecordingCanvas canvas;
    cell.drawBody(canvas, QRectF(0, 0, 200, 22), 17);
    const auto draws = canvas.drawOps();
    // Just the fill and the border are left.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].path, Path::rect(QRectF(0, 0, 200, 21)));
    EXPECT_EQ(draws[1].kind, OpKind::Stroke);

    // The cell is kept, so this also shows that it picks up a changed theme by its next draw.
    removeKey("Text Field", "012:Drop Shadow Colour");  // no drop shadow: the whole frame
    RecordingCanvas full;
    cell.drawBody(full, QRectF(0, 0, 200, 22), 17);
    EXPECT_EQ(full.drawOps()[0].path, Path::rect(QRectF(0, 0, 200, 22)));
}

// The disabled alpha applies to each recorded draw, shadows and text alike. A theme without the
// key counts as alpha 0: the draws are still made, but nothing shows.
TEST_F(TextFieldCell, DisabledEverythingTextIncludedAtTheDisabledAlpha) {
    TDWTextFieldCell cell;
    cell.setEnabled(false);
    RecordingCanvas canvas;
    cell.drawWithFrame(canvas, QRectF(0, 0, 200, 22), 17, "Carton");
    for (const Op& op : canvas.drawOps()) EXPECT_EQ(op.alpha, 0.5);
    // Makes sure that the loop above did cover the text, which is drawn last.
    EXPECT_EQ(canvas.drawOps().back().kind, OpKind::Text);
    removeKey("Text Field", "016:Disabled Alpha");
    RecordingCanvas hidden;
    cell.drawWithFrame(hidden, QRectF(0, 0, 200, 22), 17, "Carton");
    for (const Op& op : hidden.drawOps()) EXPECT_EQ(op.alpha, 0);
}

TEST_F(TextFieldCell, TheEditorTakesTheTextAndSelectionColours) {
    TDWTextFieldCell cell;
    QPalette p = QApplication::palette();
    // Changes the palette passed in, here a copy, so the application's own palette stays as it
    // was.
    cell.setUpFieldEditorAttributes(p);
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Text), hex("E8E8E8"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), hex("3A5F9F"));

    removeKey("Text Field", "008:Text Hilight Colour");
    setKey("Text Field", "007:Background Colour", S("00000000"));
    // Nothing is drawn between the theme change and the next check, so the cell is told to read
    // its values again.
    cell.loadThemeProperties();
    QPalette q = QApplication::palette();
    // Taken before the call, because the expected highlight is whatever the palette already held.
    const QColor before = q.color(QPalette::Highlight);
    cell.setUpFieldEditorAttributes(q);
    EXPECT_EQ(q.color(QPalette::Highlight), before);  // no theme colour: as it was
    EXPECT_EQ(q.color(QPalette::Base).alpha(), 0);    // no background behind the text
}

// --- The widgets ----------------------------------------------------------------------------

QImage grabbed(QWidget& w) {
    // Format_RGB32 has no alpha channel, so pixels from two grabs compare by colour alone.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(TextFieldCell, AFieldShowsNoFocusRingWhileFocused) {
    QWidget window;
    window.resize(240, 60);
    auto* field = new TdwTextField(&window);
    field->setGeometry(10, 10, 200, 22);
    auto* other = new TdwTextField(&window);
    other->setGeometry(10, 36, 200, 22);
    window.show();
    window.activateWindow();
    // A widget has focus only while its window is active, so hasFocus() below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage unfocused = grabbed(*field);
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(field->hasFocus());
    const QImage focused = grabbed(*field);
    // The edges (where a ring would go) are the same; only the caret may differ.
    for (int x = 0; x < 200; ++x) {
        // Rows 0 and 21 are the first and last of the 22-high field. They are compared over the
        // full width, so the caret has to stay clear of them too.
        EXPECT_EQ(focused.pixel(x, 0), unfocused.pixel(x, 0)) << x;
        EXPECT_EQ(focused.pixel(x, 21), unfocused.pixel(x, 21)) << x;
    }
    // Column 199 is the right edge; the left one isn't compared.
    for (int y = 0; y < 22; ++y) EXPECT_EQ(focused.pixel(199, y), unfocused.pixel(199, y)) << y;
    EXPECT_EQ(field->palette().color(QPalette::Text), hex("E8E8E8"));
}

TEST_F(TextFieldCell, ALabelDrawsItsTextInTheThemesColourAndFadesWhenDisabled) {
    manager().setTheme("Dark");
    const QColor window = manager().themeColorNamed("001:Background Colour", "Window").value();
    QWidget page;
    page.resize(220, 40);
    // Gives the page a known colour, which the faded text is later blended with.
    applyWindowBackground(page);
    auto* label = new TDWLabel("\u2588", &page);  // a solid block to sample
    label->setGeometry(10, 10, 200, 22);
    QFont f = label->font();
    // A size in pixels keeps the block about as large whatever the screen's resolution in dots per
    // inch.
    f.setPixelSize(16);
    label->setFont(f);
    const QColor text = manager().themeColorNamed("002:Text Colour", "Text Field").value();
    // The pixel in the block nearest the text colour; then the same pixel disabled.
    const QImage enabled = grabbed(page);
    QPoint at;
    // Larger than any possible distance: three channels differ by at most 3 * 255 = 765, so the
    // first pixel sampled always replaces it.
    int best = 1 << 30;
    for (int x = 10; x < 40; ++x)
        for (int y = 10; y < 32; ++y) {
            const QRgb p = enabled.pixel(x, y);
            // The distance is the sum of the three channel differences. Its smallest value lies
            // inside the block, away from the smoothed edges.
            const int d = std::abs(qRed(p) - text.red()) + std::abs(qGreen(p) - text.green()) +
                          std::abs(qBlue(p) - text.blue());
            if (d < best) best = d, at = QPoint(x, y);
        }
    // Checks the sample itself first; if no pixel had the text colour, the disabled comparison
    // would mean nothing.
    EXPECT_TRUE(near(enabled.pixel(at), text));
    label->setEnabled(false);
    QColor half = text;
    half.setAlphaF(0.5);
    // Nothing has moved, so the same point still lies in the block. At alpha 0.5 each channel
    // should be midway between text and window: 200 over 40 gives 120.
    EXPECT_TRUE(near(grabbed(page).pixel(at), over(half, window)));
}

}  // namespace
}  // namespace ludmark
