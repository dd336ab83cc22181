// Every window and dialog the application opens lies whole on the screen,
// wherever the user has put the main window: at the screen's left or right
// edge, top or bottom.  A question sheet wider than the main window, hung
// from a main window at the left edge, once opened partly off the screen.
#include "theme/screen_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/generate.h"
#include "platform/controls.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/windows/windows_fixture.h"
#include "theme/message_windows.h"
#include "theme/qt_prompter.h"
#include "windows/coupon_window.h"
#include "windows/help_window.h"
#include "windows/output_window.h"
#include "windows/progress_gauge.h"
#include "windows/splash_window.h"
#include "windows/verification_window.h"

namespace ludmark::windows::test {
namespace {

TEST(WholeInside, MovesAFrameTheLeastWayOntoTheArea) {
    // A second screen right of a first one, as a desktop of two lays them out.
    const QRect second(1920, 0, 1280, 1000);
    struct Case {
        const char* name;
        QRect frame, area, expected;
    };
    const Case cases[] = {
        {"inside stays", {100, 100, 300, 200}, {0, 0, 800, 600}, {100, 100, 300, 200}},
        {"past the left edge", {-102, 60, 420, 150}, {0, 0, 800, 600}, {0, 60, 420, 150}},
        {"past the right edge", {700, 60, 420, 150}, {0, 0, 800, 600}, {380, 60, 420, 150}},
        {"past the top and bottom", {10, -30, 50, 50}, {0, 0, 800, 600}, {10, 0, 50, 50}},
        {"past the bottom", {10, 580, 50, 50}, {0, 0, 800, 600}, {10, 550, 50, 50}},
        {"a panel at the top", {10, 5, 50, 50}, {0, 28, 800, 572}, {10, 28, 50, 50}},
        {"on a second screen, past its left edge", {1800, 100, 420, 150}, second, {1920, 100, 420, 150}},
        {"on a second screen, past its right edge", {3100, 100, 420, 150}, second, {2780, 100, 420, 150}},
        {"wider than the area: its left edge on the area's",
         {-50, 10, 900, 100},
         {0, 0, 800, 600},
         {0, 10, 900, 100}},
        {"taller than the area: its top edge on the area's",
         {10, 100, 100, 700},
         {0, 0, 800, 600},
         {10, 0, 100, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wholeInside(c.frame, c.area), c.expected);
    }
}

// Whether `frame` fits somewhere in `area` without covering `keep`.
bool roomBeside(const QSize& frame, const QRect& area, const QRect& keep) {
    return keep.left() - area.left() >= frame.width() || area.right() - keep.right() >= frame.width() ||
           keep.top() - area.top() >= frame.height() || area.bottom() - keep.bottom() >= frame.height();
}

// A window opened in the middle of the screen goes clear of the palette
// (kept above every window) the least way the screen has room for, over a
// table of screen sizes; without room, where it is covered least.
TEST(ClearOf, AWindowGoesWhereThePaletteDoesNotCoverIt) {
    // The palette as it opens (40, 60 from the corner) and two windows that
    // open centred: the help window and a wide preview.
    const QSize palette(232, 520), help(640, 480), preview(760, 300), small(300, 200);
    struct Row {
        int line;
        QRect area;
        QSize window;
    } rows[] = {
        {__LINE__, {0, 0, 1024, 768}, help},    {__LINE__, {0, 0, 1024, 768}, preview},
        {__LINE__, {0, 0, 1024, 768}, small},   {__LINE__, {0, 0, 800, 600}, help},
        {__LINE__, {0, 0, 800, 600}, preview},  {__LINE__, {0, 0, 640, 480}, help},
        {__LINE__, {0, 0, 1280, 800}, help},    {__LINE__, {0, 0, 1366, 768}, preview},
        {__LINE__, {0, 0, 1920, 1080}, help},   {__LINE__, {0, 28, 1024, 740}, help},
        {__LINE__, {1920, 0, 1024, 768}, help}, {__LINE__, {0, 0, 2560, 1440}, preview},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const QRect keep(r.area.topLeft() + QPoint(40, 60), palette);
        const QRect centred = wholeInside(
            QRect(r.area.center() - QPoint(r.window.width() / 2, r.window.height() / 2), r.window), r.area);
        const QRect placed = clearOf(centred, r.area, keep);
        EXPECT_EQ(placed.size(), r.window);
        if (r.window.width() <= r.area.width() && r.window.height() <= r.area.height()) {
            EXPECT_TRUE(r.area.contains(placed));
        }
        if (!centred.intersects(keep)) {
            EXPECT_EQ(placed, centred);  // nothing to move
        } else if (roomBeside(r.window, r.area, keep)) {
            EXPECT_FALSE(placed.intersects(keep));
        } else {
            EXPECT_LE(placed.intersected(keep).width() * placed.intersected(keep).height(),
                      centred.intersected(keep).width() * centred.intersected(keep).height());
        }
    }

    // The least way: beside the palette, keeping the height it had.
    EXPECT_EQ(clearOf({192, 144, 640, 480}, {0, 0, 1024, 768}, {40, 60, 232, 520}),
              QRect(272, 144, 640, 480));
    // Nothing to keep clear, or clear already: where it was.
    EXPECT_EQ(clearOf({300, 144, 640, 480}, {0, 0, 1024, 768}, QRect()), QRect(300, 144, 640, 480));
    EXPECT_EQ(clearOf({600, 144, 300, 200}, {0, 0, 1024, 768}, {40, 60, 232, 520}),
              QRect(600, 144, 300, 200));
}

class ScreenPlace : public StartedWindowsFixture {
   protected:
    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The main window shown at `corner` of the screen (its frame's top-left).
    void placeMain(QPoint corner) {
        QWidget& main = layout().mainWindow();
        main.show();
        main.move(corner);
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QApplication::processEvents();
    }

    // The frame of the modal window `open` shows (it blocks until the window
    // ends), taken as the window comes up; the window is then cancelled.
    static QRect modalFrame(const std::function<void()>& open) {
        QRect frame;
        QTimer::singleShot(0, [&frame] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            frame = modal->frameGeometry();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        open();
        return frame;
    }
};

// Each window that can open, opened with the main window at each edge of
// the screen: every one lies whole on the screen.
TEST_F(ScreenPlace, EveryWindowOpensWholeOnTheScreen) {
    QWidget& main = layout().mainWindow();
    const QSize mainSize = main.frameGeometry().size();
    struct Corner {
        const char* name;
        QPoint at;
    };
    const Corner corners[] = {
        {"at the left edge", {area().left(), area().top() + 60}},
        {"at the right edge", {area().right() + 1 - mainSize.width(), area().top() + 60}},
        {"at the bottom left", {area().left(), area().bottom() + 1 - mainSize.height()}},
        {"at the top right", {area().right() + 1 - mainSize.width(), area().top()}},
    };
    QtPrompter prompter(&main);
    ds.code = 0;  // EAN-13, with data it takes
    ds.showDia = 0;
    GetCodeText();
    platform::Control* code = platform::controls().field(255002);
    ASSERT_NE(code, nullptr);
    code->setText("501234567890");

    struct Opened {
        const char* name;
        std::function<QRect()> open;  // the window's frame once open
    };
    const std::vector<Opened> windows = {
        {"library colour question (a sheet on the main window)",
         [&] {
             AskerBox2& asker = *delegate().AskerWin();
             asker.Question()->setText(QStringLiteral("Which PANTONE C colour?"));
             asker.beginSheet({});
             QApplication::processEvents();
             const QRect frame = asker.frameGeometry();
             asker.CancelButtonClick();
             return frame;
         }},
        {"question asked outright",
         [&] { return modalFrame([&] {
                   prompter.askQuestion({"Header text?", "", "", ""});
               }); }},
        {"message", [&] { return modalFrame([&] { prompter.showMessage("Alert", "A message."); }); }},
        {"two-button alert",
         [&] { return modalFrame([&] { prompter.askAlert("Alert", "Go on?", "OK", "Cancel"); }); }},
        {"open panel", [&] { return modalFrame([&] { prompter.chooseOpenPath("Choose a file", false); }); }},
        {"folder panel",
         [&] { return modalFrame([&] { prompter.chooseOpenPath("Choose a folder", true); }); }},
        {"save panel", [&] { return modalFrame([&] { prompter.chooseSavePath("Save as", "code.eps"); }); }},
        {"coupon form", [&] { return modalFrame([&] { layout().couponWindow().loadCouponCodeWindow(); }); }},
        {"help",
         [&] {
             WebViewWindow& help = layout().helpWindow();
             help.showWindow();
             const QRect frame = help.frameGeometry();
             help.hide();
             return frame;
         }},
        {"verification",
         [&] {
             VerificationWindow& v = layout().verificationWindow();
             v.loadVerifierWindow(0);
             v.show();
             const QRect frame = v.frameGeometry();
             v.hide();
             return frame;
         }},
        {"splash",
         [&] {
             SplashWindow& splash = layout().splashWindow();
             splash.showSplash();
             const QRect frame = splash.frameGeometry();
             splash.hide();
             return frame;
         }},
        {"progress",
         [&] {
             ProgressGauge& gauge = layout().gauge();
             gauge.showGauge("Importing codes", 10, 0);
             const QRect frame = gauge.frameGeometry();
             gauge.closeGauge();
             return frame;
         }},
        {"output (the preview)",
         [&] {
             doOKButton();
             QApplication::processEvents();
             OutputWindow& output = layout().outputWindow();
             const QRect frame = output.isVisible() ? output.frameGeometry() : QRect();
             output.hide();
             return frame;
         }},
    };
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.name);
        ASSERT_NO_FATAL_FAILURE(placeMain(corner.at));
        ASSERT_TRUE(area().contains(main.frameGeometry()));
        for (const Opened& w : windows) {
            SCOPED_TRACE(w.name);
            main.activateWindow();
            QApplication::processEvents();
            const QRect frame = w.open();
            ASSERT_FALSE(frame.isEmpty()) << "the window did not open";
            EXPECT_TRUE(area().contains(frame)) << "frame (" << frame.x() << ", " << frame.y() << ") "
                                                << frame.width() << " x " << frame.height();
        }
    }
}

// The palette (the main window) stays above every other window: each window
// that opens by itself (not a sheet or a message on the palette) opens where
// the palette does not cover it, when the screen has room.
TEST_F(ScreenPlace, NewWindowsOpenClearOfThePalette) {
    layout().showWindows();
    QWidget& main = layout().mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::processEvents();
    const QRect palette = main.frameGeometry();
    ds.code = 0;  // EAN-13, with data it takes
    ds.showDia = 0;
    GetCodeText();
    platform::Control* code = platform::controls().field(255002);
    ASSERT_NE(code, nullptr);
    code->setText("501234567890");
    struct Opened {
        const char* name;
        std::function<QRect()> open;  // the window's frame once open
    };
    const std::vector<Opened> windows = {
        {"help",
         [&] {
             WebViewWindow& help = layout().helpWindow();
             help.showWindow();
             const QRect frame = help.frameGeometry();
             help.hide();
             return frame;
         }},
        {"verification",
         [&] {
             VerificationWindow& v = layout().verificationWindow();
             v.loadVerifierWindow(0);
             v.show();
             const QRect frame = v.frameGeometry();
             v.hide();
             return frame;
         }},
        {"progress",
         [&] {
             ProgressGauge& gauge = layout().gauge();
             gauge.showGauge("Importing codes", 10, 0);
             const QRect frame = gauge.frameGeometry();
             gauge.closeGauge();
             return frame;
         }},
        {"coupon form", [&] { return modalFrame([&] { layout().couponWindow().loadCouponCodeWindow(); }); }},
        {"output (the preview)",
         [&] {
             doOKButton();
             QApplication::processEvents();
             OutputWindow& output = layout().outputWindow();
             const QRect frame = output.isVisible() ? output.frameGeometry() : QRect();
             output.hide();
             return frame;
         }},
    };
    int clear = 0;
    for (const Opened& w : windows) {
        SCOPED_TRACE(w.name);
        const QRect frame = w.open();
        ASSERT_FALSE(frame.isEmpty()) << "the window did not open";
        EXPECT_TRUE(area().contains(frame));
        if (roomBeside(frame.size(), area(), palette)) {
            ++clear;
            EXPECT_FALSE(frame.intersects(palette)) << "frame (" << frame.x() << ", " << frame.y() << ") "
                                                    << frame.width() << " x " << frame.height();
        }
    }
    // This screen has room for some of them at least, or the test shows nothing.
    EXPECT_GT(clear, 0);
}

// The sheet still hangs from the main window's top, centred on it, where the
// screen leaves room.
TEST_F(ScreenPlace, ASheetWithRoomIsCentredOnTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(placeMain(area().center() - QPoint(100, 150)));
    const QRect main = layout().mainWindow().frameGeometry();
    AskerBox2& asker = *delegate().AskerWin();
    asker.beginSheet({});
    QApplication::processEvents();
    const QRect sheet = asker.frameGeometry();
    asker.CancelButtonClick();
    EXPECT_EQ(sheet.top(), main.top());
    EXPECT_LE(std::abs(sheet.center().x() - main.center().x()), 1);
}

}  // namespace
}  // namespace ludmark::windows::test
