// The field host: its text view, its attributes, and the body it draws from
// the theme (recorded, then in pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <memory>

#include "tests/theme/theme_fixture.h"
#include "theme/canvas.h"
#include "theme/text_scroll_view.h"
#include "theme/text_view.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;
using test::near;
using test::over;

// The tests that check recorded draws call fieldTheme first, so a key they don't list is truly
// absent. The pixel and recolouring tests use the built-in themes instead.
class TextHost : public test::ThemeFixture {
   protected:
    // The "Text Field" section with these values and nothing else.
    void fieldTheme(ThemeSection section) { manager().setStyles({{"Text Field", std::move(section)}}); }
};

// The host makes its text view only when something needs it: the first setStringValue or
// awakeFromNib. Whichever comes second must keep the existing view, or the text and any pointer to
// the view would be lost.
TEST_F(TextHost, SetStringValueMakesTheViewFirstAndNothingIsEmpty) {
    TDWTextScrollView host;
    EXPECT_EQ(host.textView(), nullptr);
    host.setStringValue("4006381333931");
    ASSERT_NE(host.textView(), nullptr);
    EXPECT_EQ(host.stringValue(), "4006381333931");
    // A null QString clears the number set before; it doesn't leave the old text standing.
    host.setStringValue(QString());
    EXPECT_EQ(host.stringValue(), "");
    TdwTextView* view = host.textView();
    host.awakeFromNib();
    EXPECT_EQ(host.textView(), view);  // made once
}

// The attributes are set while no view exists yet. The host has to hold them and hand them over
// when awakeFromNib makes the view.
TEST_F(TextHost, AttributesReachTheView) {
    TDWTextScrollView host;
    host.resize(120, 22);
    host.setSingleLineMode(true);
    host.setDefaultText("100");
    host.setFieldType(1);
    host.setMaxLength(6);
    host.setDecimalPlaces(2);
    host.setFieldTag(255003);
    host.awakeFromNib();
    const TdwTextView* v = host.textView();
    EXPECT_TRUE(v->SingleLineMode());
    EXPECT_EQ(v->FieldType(), 1);
    EXPECT_EQ(v->MaxLength(), 6);
    EXPECT_EQ(v->DecimalPlaces(), 2);
    EXPECT_EQ(v->FieldTag(), 255003);
    EXPECT_EQ(v->DefaultText(), "100");
    EXPECT_EQ(host.stringValue(), "100");  // the default text is the first text
    // The view fills the host, at the size given before the view was made.
    EXPECT_EQ(v->geometry(), QRect(0, 0, 120, 22));
    host.selectAll();
    // The selection starts at 0 and takes in the three characters of "100".
    EXPECT_EQ(host.selectedRange(), (std::pair<int, int>(0, 3)));
}

// With this type and tag the view is read-only to the user, while the program can still set its
// text through the host.
TEST_F(TextHost, TheImportFileFieldShowsSetButTakesNoTyping) {
    TDWTextScrollView host;
    host.setFieldType(0);
    host.setFieldTag(255021);
    host.awakeFromNib();
    host.setStringValue("Set");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The event goes straight to the view, so the test needs neither a shown window nor the focus.
    QApplication::sendEvent(host.textView(), &press);
    EXPECT_EQ(host.stringValue(), "Set");
    EXPECT_TRUE(host.textView()->isReadOnly());
}

// What counts is the alpha of the drop shadow colour, not whether the key is there. Alpha 0x26
// shortens the body from 22 to 21; alpha 0 leaves it at 22.
TEST_F(TextHost, TheBodyIsOneUnitShorterWhenTheDropShadowShows) {
    struct Row {
        const char* name;
        const char* dropShadow;
        QColor strip;
        double bodyHeight;
    };
    for (const Row& row : {Row{"visible drop shadow", "26FFFFFF", QColor(255, 255, 255, 0x26), 21},
                           Row{"transparent drop shadow", "00FFFFFF", QColor(255, 255, 255, 0), 22}}) {
        SCOPED_TRACE(row.name);
        // No glow or inner shadow keys are given, so three draws remain: fill, border and strip.
        fieldTheme({{"007:Background Colour", std::string("1C1C1E")},
                    {"012:Drop Shadow Colour", std::string(row.dropShadow)},
                    {"017:Border Colour", std::string("101010")}});
        TDWTextScrollView host;
        RecordingCanvas canvas;
        // Drawing into a recording canvas needs no shown widget, and the rectangle passed in sets
        // the size.
        host.drawBody(canvas, QRectF(0, 0, 100, 22));
        const auto ops = canvas.drawOps();
        ASSERT_EQ(ops.size(), 3u);
        EXPECT_EQ(ops[0].kind, OpKind::Fill);
        EXPECT_EQ(ops[0].path, Path::rect(QRectF(0, 0, 100, row.bodyHeight)));
        EXPECT_EQ(ops[1].kind, OpKind::Stroke);
        EXPECT_EQ(ops[1].path, Path::rect(QRectF(0, 0, 100, row.bodyHeight)));
        EXPECT_EQ(ops[1].width, 1);
        // The strip at the bottom: (x, y + H - 1, W, body height).
        EXPECT_EQ(ops[2].path, Path::rect(QRectF(0, 21, 100, row.bodyHeight)));
        // A fully transparent strip is still drawn and recorded, because its key is present; only
        // a missing key leaves it out.
        EXPECT_EQ(ops[2].colour, row.strip);
    }
}

// The order matters because later draws cover earlier ones: the glow and the inner shadow must lie
// over the fill and the border, and the strip comes last.
TEST_F(TextHost, DrawOrderFillStrokeGlowShadowStrip) {
    fieldTheme({{"007:Background Colour", std::string("1C1C1E")},
                {"009:Inner Glow Colour", std::string("40FFFFFF")},
                {"010:Inner Glow Offset", std::string("0,1")},
                {"011:Inner Glow Blur Radius", 2.0},
                {"012:Drop Shadow Colour", std::string("26FFFFFF")},
                {"013:Inner Shadow Colour", std::string("B3000000")},
                {"014:Inner Shadow Offset", std::string("0,-1")},
                {"015:Inner Shadow Blur Radius", 3.0},
                {"017:Border Colour", std::string("101010")}});
    TDWTextScrollView host;
    RecordingCanvas canvas;
    host.drawBody(canvas, QRectF(0, 0, 100, 22));
    const auto ops = canvas.drawOps();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].colour, hex("1C1C1E"));
    EXPECT_EQ(ops[1].kind, OpKind::Stroke);
    EXPECT_EQ(ops[1].colour, hex("101010"));
    // The glow, then the shadow, each through the inner-shadow fill (a clip to the body).
    ASSERT_TRUE(ops[2].shadow.has_value());
    EXPECT_EQ(ops[2].shadow->colour, QColor(255, 255, 255, 0x40));
    EXPECT_EQ(ops[2].shadow->blur, 2);
    // The clip is 21 high, the body without the row that the visible drop shadow takes.
    EXPECT_EQ(ops[2].clips, std::vector<Path>{Path::rect(QRectF(0, 0, 100, 21))});
    ASSERT_TRUE(ops[3].shadow.has_value());
    EXPECT_EQ(ops[3].shadow->colour, QColor(0, 0, 0, 0xB3));
    EXPECT_EQ(ops[3].shadow->blur, 3);
    EXPECT_FALSE(ops[4].shadow.has_value());
    EXPECT_EQ(ops[4].colour, QColor(255, 255, 255, 0x26));
    // The strip must not inherit the body's clip: it starts at y 21, just where the body ends, and
    // would be cut away entirely.
    EXPECT_TRUE(ops[4].clips.empty());
}

// With only a background colour there is one draw, the fill. No drop shadow colour also means no
// shortening, so the body keeps all 22 units.
TEST_F(TextHost, AMissingColourSkipsItsPart) {
    fieldTheme({{"007:Background Colour", std::string("1C1C1E")}});
    TDWTextScrollView host;
    RecordingCanvas canvas;
    host.drawBody(canvas, QRectF(0, 0, 100, 22));
    ASSERT_EQ(canvas.drawOps().size(), 1u);
    EXPECT_EQ(canvas.drawOps()[0].path, Path::rect(QRectF(0, 0, 100, 22)));
}

TEST_F(TextHost, PixelsFollowTheThemeAndItsChanges) {
    QWidget page;
    page.resize(140, 42);
    applyWindowBackground(page);
    auto* host = new TDWTextScrollView(&page);
    // In page coordinates the host covers x 20 to 119 and y 10 to 31. The body ends after row 30
    // and the strip shows in row 31, which is where the sample points below come from.
    host->setGeometry(20, 10, 100, 22);
    host->setSingleLineMode(true);
    host->awakeFromNib();

    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        manager().setTheme(theme);
        // The page's colour is set anew after each theme change, since the expected pixels are
        // blended with the new window colour.
        applyWindowBackground(page);
        const QImage img = page.grab().toImage();
        const QColor window = *manager().themeColorNamed("001:Background Colour", "Window");
        const QColor body = *manager().themeColorNamed("007:Background Colour", "Text Field");
        const QColor strip = *manager().themeColorNamed("012:Drop Shadow Colour", "Text Field");
        const QColor border = *manager().themeColorNamed("017:Border Colour", "Text Field");
        EXPECT_TRUE(near(img.pixel(70, 24), body));  // the middle, away from the shadowed top edge
        // The bottom row: the strip over half the border's stroke over the window.
        QColor halfBorder = border;
        // The border is one unit wide and centred on the body's lower edge at y 31, so it reaches
        // from 30.5 to 31.5. Only half of it falls in row 31, hence half its alpha there.
        halfBorder.setAlphaF(0.5);
        EXPECT_TRUE(near(img.pixel(70, 31), over(strip, over(halfBorder, window)), 4));
        // A point outside the host, which must show the bare window.
        EXPECT_TRUE(near(img.pixel(5, 5), window));
        // The inner shadow darkens the top inside edge more than the bottom one.
        EXPECT_LT(qGray(img.pixel(70, 11)), qGray(img.pixel(70, 29)));
    }
}

// A theme change recolours the text a field already holds, not only what is typed next.
TEST_F(TextHost, TextAlreadyThereTakesTheNewThemesColour) {
    TDWTextScrollView host;
    host.resize(120, 22);
    host.setSingleLineMode(true);
    host.awakeFromNib();
    // The text is entered under Dark, so going to Light and then back to Dark makes both passes of
    // the loop a real change.
    manager().setTheme("Dark");
    host.setStringValue("501234567890");
    for (const char* theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        manager().setTheme(theme);
        const QColor text = *manager().themeColorNamed("002:Text Colour", "Text Field");
        QTextCursor at(host.textView()->document());
        // A cursor's charFormat() describes the character before it, so positions 1 and 12 test
        // the first and the last of the twelve digits.
        for (int position : {1, 12}) {
            at.setPosition(position);
            EXPECT_EQ(at.charFormat().foreground().color().rgb(), text.rgb()) << position;
        }
        // The view's current colour is kept apart from that of the text already there, so both
        // have to be updated.
        EXPECT_EQ(host.textView()->textColor().rgb(), text.rgb());  // and what is typed next
    }
}

}  // namespace
}  // namespace ludmark
