// Pop-up buttons: where the title and the arrow go, the cut title, the
// inverted title, the text shown in place of the chosen item, and the widget
// as the core reaches it by its dialog item number.
#include "theme/popup_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <string>
#include <vector>

#include "shell/toolbox.h"
#include "tests/support/service_helpers.h"
#include "tests/theme/theme_fixture.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;
using Op = RecordingCanvas::Op;
using S = std::string;

// Keeps the recorded order, so a test can take the first fill or text by index whatever else was
// drawn around it.
std::vector<Op> opsOf(const RecordingCanvas& canvas, OpKind kind) {
    std::vector<Op> out;
    for (const Op& op : canvas.ops())
        if (op.kind == kind) out.push_back(op);
    return out;
}

class PopUpCell : public test::ThemeFixture {
   protected:
    // The base fixture is set up first; the styles then give every colour, size and offset the
    // cell tests expect, so their figures don't hang on a shipped theme.
    void SetUp() override {
        ThemeFixture::SetUp();
        manager().setStyles({
            {"Window", {{"002:Text Font", S("System")}}},
            {"PopUpButton",
             {{"001:Bottom Colour", S("2A2A2A")},
              {"002:Top Colour", S("4A4A4A")},
              {"003:Hilight Colour", S("26FFFFFF")},
              {"004:Hilight Overlay Colour", S("33000000")},
              {"005:Border Colour", S("111111")},
              {"006:Corner Radius", 4.0},
              {"007:Text Size", 12.0},
              {"008:Text Colour", S("E0E0E0")},
              {"009:Text Shadow Colour", S("99000000")},
              {"010:Text Shadow Offset", S("0,-1")},
              {"011:Text Shadow Blur Radius", 0.0},
              {"012:Drop Shadow Colour", S("33FFFFFF")},
              {"013:Drop Shadow Offset", S("0,-1")},
              {"014:Drop Shadow Blur Radius", 1.0},
              {"015:Arrows Colour", S("E0E0E0")},
              {"017:Disabled Alpha", 0.5}}},
        });
        // Made before the theme above: read it now.
        cell_.loadThemeProperties();
        // Ten units a character and 14 high, so positions can be worked out by hand: "abcde" is 50
        // wide and, in a control 22 high, starts at (22 - 14) / 2 = 4.
        cell_.setTextMeasure(test::tenPerCharacter);
    }
    // The title drawn on a control `width` wide, 22 high.
    Op title(const QString& text, double width, QRectF* reported = nullptr) {
        RecordingCanvas canvas;
        const QRectF r = cell_.drawButtonTitle(canvas, text, QRectF(0, 0, width, 22), width);
        // The rectangle the cell returns can differ from the one the text is drawn in, so a test
        // that needs it asks for it separately.
        if (reported) *reported = r;
        const auto texts = opsOf(canvas, OpKind::Text);
        // With no text drawn the caller gets an empty operation, whose text compares equal to an
        // empty title.
        return texts.empty() ? Op{} : texts[0];
    }
    TDWPopUpButtonCell cell_;
};

TEST_F(PopUpCell, TheTitleIsCentredLeftOfTheArrowOrCutToFit) {
    struct Row {
        const char* text;
        double width;
        double x, w;
        const char* shown;
    } rows[] = {
        {"abcde", 120, 28, 50, "abcde"},  // (120 - 14 - 50) / 2
        // 110 wide: x would be -2, so 5; cut to 120 - 22 = 98.
        {"abcdefghijk", 120, 5, 98, "abcdefgh\u2026"},
        {"abcdefghij", 120, 5, 98, "abcdefgh\u2026"},
        {"abcdefghi", 120, 8, 90, "abcdefghi"},  // 90 fits in 98
        {"", 120, 53, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QRectF reported;
        const Op text = title(row.text, row.width, &reported);
        // A title that fits is centred in the width less 14 for the arrow: for nine characters,
        // (120 - 14 - 90) / 2 = 8. Ten characters are 100 wide, over the room of 98, so the title
        // starts at 5.
        EXPECT_EQ(reported.x(), row.x);
        // A cut title reports the whole room of 98, although its nine characters with the ellipsis
        // take only 90.
        EXPECT_EQ(reported.width(), row.w);
        // An empty title has no height, so its top is the middle of the control, 22 / 2 = 11.
        EXPECT_EQ(reported.y(), std::string(row.text).empty() ? 11 : 4);
        EXPECT_EQ(text.text, QString::fromUtf8(row.shown));
        if (!std::string(row.shown).empty()) {
            // The drawn box is the reported one widened to whole units, its left edge rounded down
            // and its right edge up.
            EXPECT_EQ(text.rect,
                      QRectF(std::floor(row.x), 4, std::ceil(row.x + row.w) - std::floor(row.x), 14));
            EXPECT_LE(test::tenPerCharacter(text.text, {}).width(), row.w);
        }
    }
}

TEST_F(PopUpCell, AControlNarrowerThanTwentyTwoHasNoRoomForAnyTitle) {
    // The room is the width less 22: nothing at 22, and less than nothing below it, where it must
    // be held at 0.
    for (double width : {22.0, 21.0, 15.0, 0.0}) {
        SCOPED_TRACE(width);
        QRectF reported;
        const Op text = title("EAN-13", width, &reported);
        EXPECT_EQ(reported.width(), 0);  // never negative
        EXPECT_EQ(reported.x(), 5);
        EXPECT_TRUE(text.text.isEmpty());
    }
}

TEST_F(PopUpCell, TheArrowIsMeasuredFromTheControlsOriginAndCutToWholeUnits) {
    struct Row {
        // a is the arrow's left edge, the width less 14 with the fraction dropped: 20.5 gives 6.5
        // and so 6, 14.9 gives 0.9 and so 0.
        double width;
        double a;
    } rows[] = {{120, 106}, {20.5, 6}, {14.9, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        RecordingCanvas canvas;
        // A frame away from the origin: the arrow still goes by the control's origin.
        cell_.drawPopupArrows(canvas, QRectF(3, 2, row.width, 22));
        const auto fills = opsOf(canvas, OpKind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        // Built from the right corner to the tip to the left corner, since paths compare element
        // by element and another order would fail.
        Path arrow;
        arrow.moveTo({row.a + 8, 9}).lineTo({row.a + 4, 13}).lineTo({row.a, 9}).close();
        EXPECT_EQ(fills[0].path, arrow);
        EXPECT_EQ(fills[0].colour, hex("E0E0E0"));
    }
}

TEST_F(PopUpCell, AnInvertedTitleIsYellowBoldOnABlackPillAndNeverCut) {
    cell_.setInvertText(true);
    RecordingCanvas canvas;
    // 15 characters: 150 wide, wider than the control's room and the pill.
    const QRectF reported = cell_.drawButtonTitle(canvas, "ABCDEFGHIJKLMNO", QRectF(0, 0, 120, 22), 120);
    // Centred in the full width, with nothing kept for the arrow: (120 - 150) / 2 = -15, so the
    // title runs past both edges.
    EXPECT_EQ(reported, QRectF(-15, 4, 150, 14));
    const auto fills = opsOf(canvas, OpKind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // The pill keeps 10 clear on either side of the control, from 10 to 110, whatever the length
    // of the text.
    EXPECT_EQ(fills[0].path, Path::roundedRect(QRectF(10, 4, 100, 14), 3, 3));
    EXPECT_EQ(fills[0].colour, QColor(Qt::black));
    EXPECT_FALSE(fills[0].shadow.has_value());  // the shadow is the text's
    const auto texts = opsOf(canvas, OpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(texts[0].colour, QColor(255, 255, 0));
    EXPECT_TRUE(texts[0].font.bold());
    EXPECT_EQ(texts[0].font.pixelSize(), 12);
    EXPECT_TRUE(texts[0].shadow.has_value());
}

TEST_F(PopUpCell, ItsOwnTextShowsInPlaceOfTheChosenItemUntilEmptied) {
    cell_.setSelectedTitle("EAN-13");
    EXPECT_EQ(cell_.shownTitle(), "EAN-13");
    cell_.setTDWTextValue("Carton");
    EXPECT_EQ(cell_.shownTitle(), "Carton");
    // The choice changes underneath while the cell's own text covers it. Emptying that text below
    // must therefore show "Code 128", not the item chosen when the text was set.
    cell_.setSelectedTitle("Code 128");
    EXPECT_EQ(cell_.shownTitle(), "Carton");
    cell_.setTDWTextValue("");
    EXPECT_EQ(cell_.shownTitle(), "Code 128");
    // A null QString counts as empty too and brings no blank title.
    cell_.setTDWTextValue(QString());
    EXPECT_EQ(cell_.shownTitle(), "Code 128");
}

TEST_F(PopUpCell, DisabledAlphaAndThePressedOverlayOverTheBezel) {
    cell_.setSelectedTitle("EAN-13");
    cell_.setEnabled(false);
    cell_.setHighlighted(true);
    RecordingCanvas canvas;
    cell_.drawWithFrame(canvas, QRectF(0, 0, 120, 24), 120);
    // The alpha has to be on each operation, bezel, title and arrow alike, or a part would stand
    // out at full strength on a disabled control.
    for (const Op& op : canvas.drawOps()) EXPECT_EQ(op.alpha, 0.5);
    const Path bezel = Path::roundedRect(QRectF(0.5, 0.5, 119, 22), 4, 4);
    // The half-unit inset puts a one-unit outline on whole pixels. The radius of 4 is the theme's
    // "006:Corner Radius".
    const Op overlay = canvas.drawOps().back();
    // The overlay has to come last, or what is drawn after it would not be darkened with the rest.
    EXPECT_EQ(overlay.kind, OpKind::Fill);
    EXPECT_EQ(overlay.path, bezel);

    // A theme without this key gives alpha 0, not 1: whatever the disabled cell draws can't be
    // seen.
    removeKey("PopUpButton", "017:Disabled Alpha");
    RecordingCanvas hidden;
    cell_.drawWithFrame(hidden, QRectF(0, 0, 120, 24), 120);
    for (const Op& op : hidden.drawOps()) EXPECT_EQ(op.alpha, 0);
}

// --- The widget ----------------------------------------------------------------------

class PopUpButton : public PopUpCell {
   protected:
    void SetUp() override {
        // The theme must be in place before the items are added and the tests draw.
        PopUpCell::SetUp();
        popup_.addItem("EAN-13", 1401);
        popup_.addItem("Code 128", 1402);
        popup_.addItem("QR Code", 1403);
    }
    // Has a cell of its own, apart from cell_, so a test that relies on ten units a character must
    // set the measure on popup_.cell() as well.
    TDWPopUpButton popup_;
};

TEST_F(PopUpButton, SetStringValueChangesTheTextShownAndTheToolTipNotTheChoice) {
    popup_.setCurrentIndex(1);
    popup_.setStringValue("Custom: Carton");
    EXPECT_EQ(popup_.stringValue(), "Custom: Carton");
    EXPECT_EQ(popup_.toolTip(), "Custom: Carton");
    EXPECT_EQ(popup_.currentIndex(), 1);
    popup_.setStringValue("");
    // With its own text emptied, stringValue() falls back to the chosen item, which is still the
    // one at index 1.
    EXPECT_EQ(popup_.stringValue(), "Code 128");
    EXPECT_EQ(popup_.currentIndex(), 1);
}

TEST_F(PopUpButton, SetTitleChoosesTheItemAndSetsTheToolTip) {
    popup_.setTitle("QR Code");
    EXPECT_EQ(popup_.currentIndex(), 2);
    EXPECT_EQ(popup_.toolTip(), "QR Code");
    EXPECT_EQ(popup_.selectedTag(), 1403);
    // A title no item has becomes an item, as a pop-up's title does.
    popup_.setTitle("Aztec");
    // The title is added after the three items of the fixture and chosen at once. It comes without
    // a tag, so selectedTag() gives 0.
    EXPECT_EQ(popup_.count(), 4);
    EXPECT_EQ(popup_.currentText(), "Aztec");
    EXPECT_EQ(popup_.selectedTag(), 0);
    EXPECT_TRUE(popup_.selectItemWithTag(1402));
    EXPECT_EQ(popup_.currentText(), "Code 128");
    // An unknown tag is reported by false and, unlike an unknown title, adds no item.
    EXPECT_FALSE(popup_.selectItemWithTag(9999));
}

// A title cut at its end shows whole in a tool tip, a title that fits shows
// none, and a tool tip that named the item chosen before goes with the choice.
TEST_F(PopUpButton, ACutTitleShowsWholeInItsToolTip) {
    const QString longName = QStringLiteral("DejaVuSansCondensed-BoldOblique");
    popup_.cell().setTextMeasure(test::tenPerCharacter);
    popup_.addItem(longName, 1404);
    popup_.resize(181, 22);  // room for 159 units: 15 characters
    popup_.setTitle("QR Code");
    // "QR Code" takes 70 of the 159 units and isn't cut; the tip shows only because setTitle() set
    // it.
    EXPECT_EQ(popup_.toolTipShown(), "QR Code");  // set with the title
    popup_.setCurrentIndex(3);
    EXPECT_TRUE(popup_.titleIsCut());
    // 31 characters need 310 units. The tip now comes from the cut title and takes the place of
    // the one set for "QR Code".
    EXPECT_EQ(popup_.toolTipShown(), longName);
    popup_.setCurrentIndex(1);
    EXPECT_FALSE(popup_.titleIsCut());
    // Both tips are gone: the new title fits, and "QR Code" no longer names the choice.
    EXPECT_EQ(popup_.toolTipShown(), "");
    // Its own text, cut, shows whole too.
    popup_.setStringValue("Custom: a carton of twelve bottles");
    EXPECT_TRUE(popup_.titleIsCut());
    EXPECT_EQ(popup_.toolTipShown(), "Custom: a carton of twelve bottles");
    // The own text would go on covering the item chosen next, so it is emptied first.
    popup_.setStringValue("");

    // As the pointer rests on it.
    popup_.setCurrentIndex(3);
    popup_.show();
    // The help event is sent by hand, so the test needs no real pointer and no waiting for the
    // tip's delay.
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), popup_.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&popup_, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longName);
    // The tool tip belongs to the whole application, so it is taken down here and not left up for
    // the tests that follow.
    QToolTip::hideText();
}

TEST_F(PopUpButton, TheCoreSetsAndReadsItByItsNumber) {
    platform::ControlRegistry registry;
    // The TE calls below take only a number; they find the registry through the services in force
    // while this object lives.
    ScopedServices scoped(test::servicesWith(&Services::controls, &registry));
    ASSERT_TRUE(popup_.slot().registerAs(100));
    TESetPopup("Code 128", 0, 100);
    EXPECT_EQ(popup_.currentText(), "Code 128");
    // TESetPopup changed the choice; TESetText changes only the text shown over it, so
    // currentText() stays "Code 128".
    TESetText("Custom: Carton", 0, 100);
    EXPECT_EQ(popup_.stringValue(), "Custom: Carton");
    EXPECT_EQ(popup_.currentText(), "Code 128");
    char title[64] = {};
    TEGetPopup(title, sizeof title, 100);
    // Reads the chosen item, not the text shown in its place: "Custom: Carton" is still up at this
    // point.
    EXPECT_STREQ(title, "Code 128");
    {
        // The inner block destroys the pop-up while the registry still lives, so the lookup after
        // it shows whether the number was given back.
        TDWPopUpButton gone;
        ASSERT_TRUE(gone.slot().registerAs(101));
    }
    EXPECT_EQ(registry.field(101), nullptr);  // a pop-up that goes leaves no control behind
}

}  // namespace
}  // namespace ludmark
