// The side title bar: collapsing and expanding the window, the tab buttons of
// the collapsed bar, the window buttons, and what it draws.
#include "theme/side_title_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "tests/theme/theme_fixture.h"
#include "theme/canvas.h"

namespace ludmark {
namespace {

using OpKind = RecordingCanvas::OpKind;

// The main window's tab host as far as the bar uses it.
class FakeMainView final : public SideBarHost {
   public:
    explicit FakeMainView(QWidget& window) : window_(window) {}
    // Ignores an index outside the five tabs 0 to 4 and keeps the old selection, so a call with -1
    // leaves no trace.
    void selectTab(int index) override {
        if (index >= 0 && index < 5) selected_ = index;
    }
    int SelectedTab() const override { return selected_; }
    // The 22 here must match the width that isCollapsedWidth accepts, or the bar would not see the
    // window as closed.
    void collapseWindow() override { window_.resize(22, 381); }
    void unCollapseWindow() override { window_.resize(215, 381); }

   private:
    QWidget& window_;
    // Starts at no tab, so a selected tab 0 after the set-up must have come from the bar.
    int selected_ = -1;
};

// Fixture with a real but never shown window, a fake host that resizes it, and a bar that starts
// expanded. Events are sent straight to the bar and handled before the call returns, so each test
// can check widths at once.
class SideTitleBar : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        window_.resize(215, 381);
        // The window owns the bar, and the bar owns tabs_, through Qt's parent links, so neither
        // raw pointer is deleted here.
        bar_ = new TidewellSideTitleBar(&window_);
        bar_->setGeometry(0, 0, 22, 381);
        tabs_ = new QWidget(bar_);
        tabs_->hide();
        bar_->setMainView(&main_);
        bar_->setSidebarTabButtons(tabs_);
        // Comes last, once the bar has its host and its tab buttons.
        bar_->awakeFromNib();
    }
    // Sends one full click, press then release, at the same point. Calls in a row have no pause
    // between them, so the bar counts them as clicks 1, 2 and 3 of one series.
    void release(QPoint at = {10, 200}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, bar_->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar_, &press);
        QMouseEvent up(QEvent::MouseButtonRelease, at, bar_->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(bar_, &up);
    }
    // Sent directly, the move arrives with no button held whether or not the widget has mouse
    // tracking on.
    void moveTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, bar_->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar_, &move);
    }

    QWidget window_;
    // Holds a reference to window_, so it has to be declared after it.
    FakeMainView main_{window_};
    TidewellSideTitleBar* bar_ = nullptr;
    QWidget* tabs_ = nullptr;
};

TEST_F(SideTitleBar, AfterTheLayoutTabZeroIsSelected) {
    EXPECT_EQ(main_.SelectedTab(), 0);
}

TEST_F(SideTitleBar, OnlyAClickCountOfTwoToggles) {
    bar_->clickReleased(1);
    bar_->clickReleased(3);
    EXPECT_EQ(window_.width(), 215);
    bar_->clickReleased(2);
    EXPECT_EQ(window_.width(), 22);
    // The window is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the buttons would appear once the bar does.
    EXPECT_TRUE(tabs_->isVisibleTo(bar_));
    bar_->clickReleased(2);
    EXPECT_EQ(window_.width(), 215);
    EXPECT_FALSE(tabs_->isVisibleTo(bar_));
}

TEST_F(SideTitleBar, ClicksAreCountedFromTheMouse) {
    release();
    EXPECT_EQ(window_.width(), 215);  // a single click
    release();
    EXPECT_EQ(window_.width(), 22);  // the second click of a double click
    release();
    EXPECT_EQ(window_.width(), 22);  // the third click changes nothing more
}

TEST_F(SideTitleBar, ExactlyTwentyTwoWideIsCollapsed) {
    EXPECT_TRUE(TidewellSideTitleBar::isCollapsedWidth(22.0));
    // The width is compared exactly, not rounded down to 22.
    EXPECT_FALSE(TidewellSideTitleBar::isCollapsedWidth(22.5));
    window_.resize(22, 381);
    EXPECT_TRUE(bar_->isClosed());
    // The bar itself stays 22 wide throughout; only the window's width decides.
    window_.resize(23, 381);
    EXPECT_FALSE(bar_->isClosed());
    // Its own width of 22 does not count, since it has no parent window.
    TidewellSideTitleBar alone;  // no window of its own to collapse
    alone.resize(22, 381);
    EXPECT_FALSE(alone.isClosed());
}

TEST_F(SideTitleBar, ATabButtonOfTheCollapsedBarOpensItsTab) {
    bar_->ToggleWindow();
    ASSERT_EQ(window_.width(), 22);
    bar_->TabButtonPressed(3);
    // Buttons count from 1 and tabs from 0, so button 3 opens tab 2.
    EXPECT_EQ(main_.SelectedTab(), 2);
    EXPECT_EQ(window_.width(), 215);
    EXPECT_FALSE(tabs_->isVisibleTo(bar_));
    bar_->TabButtonPressed(0);  // no tab 0 - 1
    EXPECT_EQ(main_.SelectedTab(), 2);
    // The window is already open and stays so; a plain toggle on each press would have collapsed
    // it to 22 here.
    EXPECT_EQ(window_.width(), 215);
}

TEST_F(SideTitleBar, WindowButtonsKeepTheirPlaces) {
    ASSERT_NE(bar_->closeButton(), nullptr);
    ASSERT_NE(bar_->minimiseButton(), nullptr);
    const QPoint close = bar_->closeButton()->pos(), minimise = bar_->minimiseButton()->pos();
    EXPECT_EQ(close.x(), 4);
    EXPECT_EQ(close.y() + bar_->closeButton()->height(), 20);        // 20 below the top
    EXPECT_EQ(minimise.y() + bar_->minimiseButton()->height(), 40);  // 40 below the top
    // Growing the bar must not move the buttons, because their distance is kept from the top edge.
    bar_->resize(22, 600);
    EXPECT_EQ(bar_->closeButton()->pos(), close);
    EXPECT_EQ(bar_->minimiseButton()->pos(), minimise);
}

TEST_F(SideTitleBar, TheMouseIsInsideOnlyInTheTopForty) {
    moveTo({10, 10});
    EXPECT_TRUE(bar_->mouseInside());
    moveTo({10, 39});
    EXPECT_TRUE(bar_->mouseInside());
    // The range is half open: y = 39 is the last row inside and 40 the first outside.
    moveTo({10, 40});
    EXPECT_FALSE(bar_->mouseInside());
    // Puts the mouse back inside first, so that the leave event has something to clear.
    moveTo({10, 5});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar_, &leave);
    EXPECT_FALSE(bar_->mouseInside());
}

TEST_F(SideTitleBar, DrawsItsBodyEdgeAndUpwardTitleOnItsBounds) {
    RecordingCanvas canvas;
    TidewellSideTitleBar::drawBar(canvas, QRectF(0, 0, 22, 381));
    const auto ops = canvas.drawOps();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].path, Path::roundedRect(QRectF(0, 0, 22, 381), 5, 5));
    EXPECT_EQ(ops[0].colour, hex("2D2D30"));
    // Covers x from 12 to 22 and so squares off the right-hand corners of the rounded body; the
    // left ones stay rounded.
    EXPECT_EQ(ops[1].path, Path::rect(QRectF(12, 0, 10, 381)));
    EXPECT_EQ(ops[2].kind, OpKind::Stroke);
    EXPECT_EQ(ops[2].path, Path().moveTo({22, 0}).lineTo({22, 381}));
    EXPECT_EQ(ops[2].colour, QColor::fromRgbF(0, 0, 0, 0.5f));
    const auto& title = ops[3];
    EXPECT_EQ(title.kind, OpKind::TextAt);
    EXPECT_EQ(title.text, "Ludmark 14");
    EXPECT_EQ(title.colour, hex("D0D0D0"));
    EXPECT_TRUE(title.font.bold());  // "System": the bold system font
    EXPECT_EQ(title.font.pixelSize(), 12);
    // The baseline starts 18 right of the left edge and 10 above the bottom, running upward.
    const QPointF origin = title.transform.map(title.from);
    EXPECT_NEAR(origin.x(), 18, 1e-9);
    EXPECT_NEAR(origin.y(), 371, 1e-9);
    // Maps a step of one unit along the text and takes away the origin, which leaves only the
    // direction. The result (0, -1) points up, since y grows downward.
    const QPointF along = title.transform.map(title.from + QPointF(1, 0)) - origin;
    EXPECT_NEAR(along.x(), 0, 1e-9);
    EXPECT_NEAR(along.y(), -1, 1e-9);
    // Every save was matched by a restore, so the rotation for the title does not leak into later
    // drawing.
    EXPECT_EQ(canvas.saveDepth(), 0u);
}

TEST_F(SideTitleBar, TexturedBackgroundsTakeTheirImage) {
    const auto file = folder() / "tile.png";
    // The 7 x 5 size differs from the 16 x 16 bundle image, so the tile size recorded below shows
    // which image was used.
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(QString::fromStdString(file.string()));
    struct Row {
        const char* name;
        std::string image;
        OpKind kind;
        QSizeF tile;
    };
    const Row rows[] = {
        {"bundle image", "res://Texture", OpKind::FillPattern, QSizeF(16, 16)},
        {"image file", file.string(), OpKind::FillPattern, QSizeF(7, 5)},
        {"image that cannot load", (folder() / "none.png").string(), OpKind::Fill, QSizeF()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        manager().setStyles({{"Window",
                              {{"001:Background Colour", std::string("112233")},
                               {"004:Background Style", std::string("Textured")},
                               {"005:Background Image", row.image}}}});
        RecordingCanvas canvas;
        TidewellSideTitleBar::drawBar(canvas, QRectF(0, 0, 22, 381));
        const auto ops = canvas.drawOps();
        EXPECT_EQ(ops[0].kind, row.kind);
        // The rounded body and the strip over its right side need the same fill, or a seam would
        // show between them.
        EXPECT_EQ(ops[1].kind, row.kind);
        if (row.kind == OpKind::FillPattern) {
            EXPECT_EQ(ops[0].rect.size(), row.tile);
        } else {
            // When the image cannot be loaded, the bar falls back to the plain background colour
            // of the same theme.
            EXPECT_EQ(ops[0].colour, QColor(0x11, 0x22, 0x33));
        }
    }
}

}  // namespace
}  // namespace ludmark
