// Segmented controls: segment and divider geometry, the body, selected and
// pressed segments, images beside labels, disabled alphas (recorded), and the
// widget's clicks.
#include "theme/segmented_control.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "tests/theme/theme_fixture.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;
using Op = RecordingCanvas::Op;
using S = std::string;

// Returns copies in the order they were drawn, so an index into the result is a drawing position
// among ops of that kind. Because they are copies, a caller may pass a temporary such as draw().
std::vector<Op> opsOf(const RecordingCanvas& canvas, OpKind kind) {
    std::vector<Op> out;
    for (const Op& op : canvas.ops())
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Reads eight hex digits with alpha first: "33FFFFFF" gives alpha 0x33 = 51 on white. The four
// channels are passed on one by one because the QColor constructor that takes a single QRgb
// ignores its alpha.
QColor argb(const char* aarrggbb) {
    const QRgb v = QString(aarrggbb).toUInt(nullptr, 16);
    return QColor(qRed(v), qGreen(v), qBlue(v), qAlpha(v));
}

// Fixture around one cell with a fully known theme and a fixed text width, so geometry and colours
// can be compared with literal numbers. The tests change the cell through segments() or the theme
// keys, then look at what draw() recorded.
class SegmentedCell : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        // The values differ where a test has to tell two parts apart: the three blur radii are 2,
        // 0 and 3, and the selected text shadow falls at 0,1 while the normal one falls at 0,-1.
        // Changing one of them can make a search by colour or blur match the wrong op.
        manager().setStyles({
            {"Window", {{"002:Text Font", S("System")}}},
            {"SegmentedControl",
             {{"001:Text Size", 11.0},
              {"002:Bottom Colour", S("2A2A2A")},
              {"003:Top Colour", S("4A4A4A")},
              {"004:Selected Bottom Colour", S("1E3F73")},
              {"005:Selected Top Colour", S("3868B0")},
              {"006:Divider Top Colour", S("555555")},
              {"007:Divider Bottom Colour", S("1A1A1A")},
              {"008:Text Colour", S("E0E0E0")},
              {"009:Selected Text Colour", S("FFFFFF")},
              {"010:Border Colour", S("111111")},
              {"013:Drop Shadow Colour", S("33FFFFFF")},
              {"014:Drop Shadow Blur Radius", 2.0},
              {"015:Drop Shadow Offset", S("0,-1")},
              {"016:Text Shadow Colour", S("99000000")},
              {"017:Text Shadow Blur Radius", 0.0},
              {"018:Text Shadow Offset", S("0,-1")},
              {"019:Selected Text Shadow Offset", S("0,1")},
              {"020:Inner Shadow Colour", S("80000000")},
              {"021:Inner Shadow Blur Radius", 3.0},
              {"022:Inner Shadow Offset", S("0,-1")},
              {"023:Hilight Colour", S("26FFFFFF")},
              {"024:Hilight Overlay Colour", S("33000000")},
              {"025:Image Y Margin", 3.0},
              {"026:Image Label Margin", 4.0},
              {"027:Corner Radius", 4.0},
              {"028:Disabled Alpha", 0.5}}},
        });
        // Made before the theme above: read it now.
        cell_.loadThemeProperties();
        // Real font metrics vary between machines. With ten units for each character, label widths
        // are fixed: "S0" is 20 wide and "Wide" is 40.
        cell_.setTextMeasure(test::tenPerCharacter);
    }
    void segments(int n) {
        // Replaces the whole list, so selection, disabled flags and images from an earlier call
        // are gone. With n = 0 the cell has no segments and draws only its body.
        cell_.segments().assign(static_cast<std::size_t>(n), Segment{});
        for (int i = 0; i < n; ++i)
            cell_.segments()[static_cast<std::size_t>(i)].label = QString("S%1").arg(i);
    }
    // Each call records on a new canvas, so op indices start at 0 again. The default frame of 101
    // x 24 leaves a body of 100 x 21 at (0.5, 0.5).
    RecordingCanvas draw(QRectF frame = {0, 0, 101, 24}) {
        RecordingCanvas canvas;
        cell_.drawWithFrame(canvas, frame);
        return canvas;
    }
    TDWSegmentedCell cell_;
};

TEST_F(SegmentedCell, ThreeAutomaticSegmentsTileTheBodyWithTwoDividers) {
    segments(3);
    const std::vector<QRectF> rects = cell_.segmentRects(QRectF(0, 0, 101, 24));
    EXPECT_EQ(cell_.bodyFrame(QRectF(0, 0, 101, 24)), QRectF(0.5, 0.5, 100, 21));
    ASSERT_EQ(rects.size(), 3u);
    // The last segment is (100 - 2 * 3) / 3 = 31.33 wide and the two before it are 3 wider, which
    // adds up to the body's 100. The starts follow from that: 0.5 + 34.33 = 34.83, and 34.83 +
    // 34.33 gives 69.17 after rounding.
    const double x[] = {0.5, 34.83, 69.17}, w[] = {34.33, 34.33, 31.33};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rects[static_cast<std::size_t>(i)].x(), x[i], 0.01);
        EXPECT_NEAR(rects[static_cast<std::size_t>(i)].width(), w[i], 0.01);
        EXPECT_EQ(rects[static_cast<std::size_t>(i)].y(), 0.5);
        EXPECT_EQ(rects[static_cast<std::size_t>(i)].height(), 21);
    }
    // The tolerance is far tighter here than above: the last segment has to end on the body's
    // right edge, 0.5 + 100, with no gap left by rounding.
    EXPECT_NEAR(rects[2].right(), 100.5, 1e-9);

    // Each divider: a light column at the segment's right edge, then a
    // gradient column one unit left of it; none after the last segment.
    const RecordingCanvas canvas = draw();
    std::vector<QRectF> light, dark;
    for (const Op& op : canvas.drawOps()) {
        const QRectF b = op.path.bounds();
        // Dividers are recognised by being exactly one unit wide; the body and the segments are
        // all far wider.
        if (b.width() != 1) continue;
        if (op.kind == OpKind::Fill) light.push_back(b);
        if (op.kind == OpKind::FillGradient) {
            dark.push_back(b);
            ASSERT_FALSE(light.empty());  // the light column comes first
            EXPECT_EQ(op.colour, hex("1A1A1A"));
            EXPECT_EQ(op.colour2, hex("555555"));
        }
    }
    ASSERT_EQ(light.size(), 2u);
    ASSERT_EQ(dark.size(), 2u);
    // 34.83 is where the second segment starts, so the light column lies in the second segment and
    // the dark one, at 33.83, in the last unit of the first.
    EXPECT_NEAR(light[0].x(), 34.83, 0.01);
    EXPECT_NEAR(dark[0].x(), 33.83, 0.01);
    EXPECT_NEAR(light[1].x(), 69.17, 0.01);
    EXPECT_EQ(light[0].height(), 21);
}

TEST_F(SegmentedCell, TheBodyHasAGradientAndAHighlightAndNoOutlineUnlessShown) {
    segments(0);
    const RecordingCanvas plain = draw();
    const Path body = Path::roundedRect(QRectF(0.5, 0.5, 100, 21), 4, 4);
    const auto draws = plain.drawOps();
    ASSERT_EQ(draws.size(), 2u);  // no segments: the body alone
    EXPECT_EQ(draws[0].kind, OpKind::FillGradient);
    EXPECT_EQ(draws[0].path, body);
    // The gradient runs upward from the body's bottom edge, 0.5 + 21 = 21.5, which is why its
    // first colour is the bottom colour.
    EXPECT_EQ(draws[0].from, QPointF(0.5, 21.5));
    EXPECT_EQ(draws[0].colour, hex("2A2A2A"));
    EXPECT_EQ(draws[1].kind, OpKind::Stroke);
    // The highlight outline is 38 high and ends at y = 39.5, well below the body's bottom at 21.5.
    // Clipped to the body, its lower edge never shows and the light stays at the top.
    EXPECT_EQ(draws[1].path, Path::roundedRect(QRectF(0, 1.5, 101, 38), 4, 4));
    EXPECT_EQ(draws[1].colour, argb("26FFFFFF"));
    EXPECT_EQ(draws[1].clips, std::vector<Path>{body});
    EXPECT_TRUE(opsOf(plain, OpKind::SetShadow).empty());

    cell_.setShowBorder(true);
    // The border is stroked before the highlight, so it is strokes[0]. It also brings the drop
    // shadow, which was absent while the border was off.
    const auto strokes = opsOf(draw(), OpKind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].path, body);
    EXPECT_EQ(strokes[0].colour, hex("111111"));
    EXPECT_EQ(*strokes[0].shadow, (Shadow{argb("33FFFFFF"), QSizeF(0, -1), 2}));

    // A missing radius key counts as 0, giving square corners rather than a built-in default.
    removeKey("SegmentedControl", "027:Corner Radius");
    EXPECT_EQ(draw().drawOps()[0].path, Path::roundedRect(QRectF(0.5, 0.5, 100, 21), 0, 0));
}

TEST_F(SegmentedCell, ASelectedSegmentHasItsGradientInnerShadowAndLabelLook) {
    segments(2);
    cell_.segments()[1].selected = true;
    const RecordingCanvas canvas = draw();
    const auto texts = opsOf(canvas, OpKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, hex("E0E0E0"));
    // The normal and the selected shadow differ only in the sign of the offset, so this pair shows
    // which setting each label used.
    EXPECT_EQ(texts[0].shadow->offset, QSizeF(0, -1));
    EXPECT_EQ(texts[1].colour, hex("FFFFFF"));
    EXPECT_EQ(texts[1].shadow->offset, QSizeF(0, 1));
    EXPECT_EQ(texts[0].font.pixelSize(), 11);

    const QRectF second = cell_.segmentRects(QRectF(0, 0, 101, 24))[1];
    // The two ops are looked up by shape and shadow instead of by index, so other drawing may be
    // added around them. A blur of 3 belongs to the inner shadow alone in this theme.
    bool gradient = false, inner = false;
    for (const Op& op : canvas.drawOps()) {
        if (op.kind == OpKind::FillGradient && op.path == Path::rect(second)) {
            gradient = true;
            EXPECT_EQ(op.colour, hex("1E3F73"));
            EXPECT_EQ(op.colour2, hex("3868B0"));
        }
        // The inner shadow fills outside the segment, clipped to it.
        if (op.kind == OpKind::Fill && op.shadow && op.shadow->blur == 3 &&
            op.clips.back() == Path::rect(second))
            inner = true;
    }
    EXPECT_TRUE(gradient);
    EXPECT_TRUE(inner);
}

TEST_F(SegmentedCell, AnImageAndItsLabelAreCentredAsOneGroup) {
    segments(1);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    cell_.segments()[0].image = image;
    cell_.segments()[0].label = "Wide";  // 40 units
    RecordingCanvas canvas;
    // The segment starts at x = 10 rather than 0, so a layout that forgets the segment's own
    // origin would be 10 units off.
    const QRectF s(10, 0, 100, 24);
    cell_.tdw_drawInteriorOfSegment(canvas, 0, s);
    const auto draws = canvas.drawOps();
    // Both are centred vertically too: the image at (24 - 16) / 2 = 4 and the 14 high label at (24
    // - 14) / 2 = 5.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].kind, OpKind::Text);  // the label before the image
    EXPECT_EQ(draws[1].kind, OpKind::Image);
    // Group 16 + 4 + 40 = 60 centred on x = 60: the image at 30, the label 20 further.
    EXPECT_EQ(draws[1].rect, QRectF(30, 4, 16, 16));
    EXPECT_EQ(draws[0].rect, QRectF(50, 5, 40, 14));
}

TEST_F(SegmentedCell, ATallImageShrinksToTheHeightLimit) {
    segments(1);
    // Limited to 15 high, the image scales by 15 / 40 to a width of 16 * 0.375 = 6. That leaves
    // (16 - 6) / 2 = 5 on each side of it in the 16 wide box.
    QImage tall(16, 40, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    cell_.segments()[0].image = tall;
    // Without a label the image is the whole group, and its box starts at (100 - 16) / 2 = 42.
    cell_.segments()[0].label.clear();
    RecordingCanvas canvas;
    cell_.tdw_drawInteriorOfSegment(canvas, 0, QRectF(0, 0, 100, 21));
    const auto images = opsOf(canvas, OpKind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The image box is 16 x (21 - 2 * 3) at (42, 3); the image keeps its shape inside it.
    EXPECT_EQ(images[0].rect, QRectF(42 + 5, 3, 6, 15));
}

TEST_F(SegmentedCell, OnlyAnEnabledPressedSegmentGetsTheOverlayAfterItsLabel) {
    segments(3);
    cell_.segments()[2].enabled = false;
    struct Row {
        int pressed;
        bool overlay;
    } rows[] = {{-1, false}, {1, true}, {2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pressed);
        // Set directly on the cell, past the widget's mouse handling, so row 2 shows that drawing
        // itself checks whether the pressed segment is enabled.
        cell_.setPressedSegment(row.pressed);
        const RecordingCanvas canvas = draw();
        const auto draws = canvas.drawOps();
        const QColor overlay = argb("33000000");
        auto at = std::find_if(draws.begin(), draws.end(),
                               [&](const Op& op) { return op.kind == OpKind::Fill && op.colour == overlay; });
        EXPECT_EQ(at != draws.end(), row.overlay);
        // Rows without an overlay stop here, because the checks below dereference the iterator and
        // its neighbours. Only segment 1 gets further, hence the fixed index 1.
        if (at == draws.end()) continue;
        EXPECT_EQ(at->path, Path::rect(cell_.segmentRects(QRectF(0, 0, 101, 24))[1]));
        EXPECT_EQ(std::prev(at)->kind, OpKind::Text);
        // Segment 1 is not the last one, so a divider follows it and std::next stays inside the
        // list.
        EXPECT_EQ(std::next(at)->colour, argb("26FFFFFF"));  // then the divider
    }
}

TEST_F(SegmentedCell, DisabledAlphaForTheWholeControlOrOneSegment) {
    segments(3);
    cell_.segments()[1].enabled = false;
    const RecordingCanvas canvas = draw();
    const QRectF middle = cell_.segmentRects(QRectF(0, 0, 101, 24))[1];
    for (const Op& op : canvas.drawOps()) {
        if (op.kind != OpKind::Text) continue;
        // Only labels are compared, each placed by its centre: the one inside the middle segment
        // is dimmed and the other two stay opaque.
        EXPECT_EQ(op.alpha, middle.contains(op.rect.center()) ? 0.5 : 1.0);
    }

    cell_.setEnabled(false);
    // Segment 1 is still disabled here, yet its ops have 0.5 and not 0.5 * 0.5 = 0.25: the two
    // reasons for dimming do not multiply.
    for (const Op& op : draw().drawOps()) EXPECT_EQ(op.alpha, 0.5);
    removeKey("SegmentedControl", "028:Disabled Alpha");
    // A missing alpha key counts as 0, so a disabled control is then drawn fully transparent.
    for (const Op& op : draw().drawOps()) EXPECT_EQ(op.alpha, 0);
}

TEST_F(SegmentedCell, AFontThatDoesNotExistGivesPlainBlackLabels) {
    segments(1);
    setKey("Window", "002:Text Font", S("No Such Font 4711"));
    const auto texts = opsOf(draw(), OpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // When the font cannot be found, the theme's text colour E0E0E0 and the text shadow are
    // dropped along with it.
    EXPECT_EQ(texts[0].colour, QColor(Qt::black));
    EXPECT_FALSE(texts[0].shadow.has_value());
}

// --- The widget ----------------------------------------------------------------------

class SegmentedControl : public SegmentedCell {
   protected:
    void SetUp() override {
        SegmentedCell::SetUp();
        // The same size as the default frame of draw(), so the geometry worked out for the cell
        // holds for the widget too.
        control_.resize(101, 24);
        control_.setSegmentCount(3);
        control_.setAction([this](int segment) { actions_.push_back(segment); });
    }
    // Presses the centre of one segment and releases there, or over releaseOn when that is 0 or
    // more. Every call also checks the pressed state: set between press and release for an enabled
    // segment, -1 for a disabled one, and -1 again after the release.
    void click(int segment, int releaseOn = -2) {
        const QRectF r =
            control_.cell().segmentRects(QRectF(control_.rect()))[static_cast<std::size_t>(segment)];
        QPoint up = r.center().toPoint();
        if (releaseOn >= 0)
            up = control_.cell()
                     .segmentRects(QRectF(control_.rect()))[static_cast<std::size_t>(releaseOn)]
                     .center()
                     .toPoint();
        QTest::mousePress(&control_, Qt::LeftButton, {}, r.center().toPoint());
        EXPECT_EQ(control_.cell().pressedSegment(), control_.isSegmentEnabled(segment) ? segment : -1);
        QTest::mouseMove(&control_, up);
        QTest::mouseRelease(&control_, Qt::LeftButton, {}, up);
        EXPECT_EQ(control_.cell().pressedSegment(), -1);
    }
    // The widget has a cell of its own. The inherited cell_ and segments() do not affect it, so
    // these tests go through control_.
    TDWSegmentedControl control_;
    std::vector<int> actions_;
};

TEST_F(SegmentedControl, AClickSelectsItsSegmentByTheTrackingModeAndActs) {
    click(1);
    EXPECT_EQ(control_.selectedSegment(), 1);
    click(2);
    EXPECT_EQ(control_.selectedSegment(), 2);
    EXPECT_FALSE(control_.isSelected(1));
    EXPECT_EQ(actions_, (std::vector<int>{1, 2}));

    control_.setTrackingMode(TDWSegmentedControl::TrackingMode::SelectAny);
    click(0);
    // Segment 2 is still selected from the click before the mode changed, so this click switches
    // it off, while segment 0 goes on and stays on.
    click(2);
    EXPECT_TRUE(control_.isSelected(0));
    EXPECT_FALSE(control_.isSelected(2));

    control_.setTrackingMode(TDWSegmentedControl::TrackingMode::Momentary);
    click(1);
    EXPECT_FALSE(control_.isSelected(1));
    // Nothing stays selected in this mode, so the action is the only trace of the click.
    EXPECT_EQ(actions_.back(), 1);
}

TEST_F(SegmentedControl, DisabledSegmentsReleasesElsewhereAndCodeDoNotAct) {
    control_.setSegmentEnabled(2, false);
    click(2);
    click(0, 1);  // let go over another segment
    // Selecting from code changes the selection without calling the action, so actions_ is still
    // empty below.
    control_.setSelectedSegment(1);
    EXPECT_TRUE(actions_.empty());
    EXPECT_EQ(control_.selectedSegment(), 1);
    EXPECT_EQ(control_.segmentAt(QPointF(200, 5)), -1);
    control_.setSegmentCount(1);
    EXPECT_EQ(control_.label(2), "");  // out of range: nothing
    // Nothing is compared afterwards: the call only has to return with an index past the single
    // remaining segment.
    control_.setLabel(5, "x");
}

}  // namespace
}  // namespace ludmark
