// A theme change reaches everything at once: the colour hints of the bars'
// colour page, the pop-up menus and lists, and the coupon window's scroll bar,
// before any colour is edited or any menu rebuilt.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <functional>

#include "symbology/core/design_state.h"
#include "tests/windows/windows_fixture.h"
#include "theme/qt_prompter.h"
#include "theme/theme_manager.h"
#include "windows/colour_panes.h"
#include "windows/coupon_window.h"
#include "windows/main_view.h"
#include "windows/main_window.h"
#include "windows/pane_mirror.h"

namespace ludmark::windows::test {
namespace {

class ThemeChange : public StartedWindowsFixture {
   protected:
    LinesView& lines() { return *layout().mainWindow().mainView()->lines(); }

    // The mean lightness (0 to 255) of what a widget paints (its opaque pixels).
    static int lightness(QWidget& w) {
        if (w.width() < 8 || w.height() < 8) w.resize(120, 120);
        const QImage image = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        long long sum = 0, n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                if (qAlpha(px) < 200) continue;
                sum += QColor::fromRgb(px).lightness();
                ++n;
            }
        return n == 0 ? -1 : static_cast<int>(sum / n);
    }
};

TEST_F(ThemeChange, TheColourHintsTakeTheNewThemesColourAtOnce) {
    ThemeManager::sharedManager().setTheme("Light");
    ds.cyan2 = 100, ds.black2 = 0;
    paneSetColourBox(0);
    ASSERT_EQ(lines().CyanLineVerifierLabel()->textColor(), QColor(0, 0, 0));
    ASSERT_FALSE(lines().CyanLineVerifierLabel()->text().isEmpty());

    // No colour edited in between: the hints follow the dark window at once.
    ThemeManager::sharedManager().setTheme("Dark");
    EXPECT_EQ(lines().CyanLineVerifierLabel()->textColor(), QColor(255, 255, 255));
    EXPECT_EQ(lines().KeyLineVerifierLabel()->textColor(), QColor(255, 255, 255));
    ThemeManager::sharedManager().setTheme("Light");
    EXPECT_EQ(lines().CyanLineVerifierLabel()->textColor(), QColor(0, 0, 0));

    // A hint saying the bars do not read stays red in every theme.
    ds.cyan2 = 0, ds.black2 = 20;
    paneSetColourBox(0);
    ThemeManager::sharedManager().setTheme("Dark");
    EXPECT_EQ(lines().CyanLineVerifierLabel()->textColor(), QColor(255, 0, 0));
}

TEST_F(ThemeChange, MenusListsAndScrollBarsFollowTheTheme) {
    QMenu* barcodes = delegate().menus().barcodeMenu();
    ASSERT_NE(barcodes, nullptr);
    PanePopUp* colourPopup = lines().ColourPopup();
    QScrollBar* couponBar = layout().couponWindow().ScrollerView()->verticalScrollBar();
    couponBar->resize(15, 200);

    struct Row {
        const char* theme;
        bool dark;
    } rows[] = {{"Light", false}, {"Dark", true}, {"Light", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.theme);
        ThemeManager::sharedManager().setTheme(r.theme);
        QApplication::processEvents();  // as the event loop does: the change reaches hidden windows
        const int menu = lightness(*barcodes);
        // The pop-up list is drawn only while open: its palette says how.
        const int list = colourPopup->view()->palette().color(QPalette::Base).lightness();
        const int bar = lightness(*couponBar);
        if (r.dark) {
            EXPECT_LT(menu, 90);
            EXPECT_LT(list, 90);
            EXPECT_LT(bar, 90);
        } else {
            EXPECT_GT(menu, 170);
            EXPECT_GT(list, 170);
            EXPECT_GT(bar, 150);
        }
        // The menu's text is the theme's text colour, readable on its background.
        const QColor text = barcodes->palette().color(QPalette::WindowText);
        EXPECT_EQ(text.lightness() > 128, r.dark);
    }
}

// The open, folder and save panels opened after a theme change are drawn in
// the theme then in use: their window, their file list and their fields.
TEST_F(ThemeChange, TheFilePanelsFollowTheTheme) {
    QtPrompter prompter(&layout().mainWindow());
    layout().mainWindow().show();
    struct Panel {
        const char* name;
        std::function<void()> open;
    };
    const Panel panels[] = {
        {"open panel", [&] { prompter.chooseOpenPath("Choose a file", false); }},
        {"folder panel", [&] { prompter.chooseOpenPath("Choose a folder", true); }},
        {"save panel", [&] { prompter.chooseSavePath("Save as", "code.eps"); }},
    };
    struct Row {
        const char* theme;
        bool dark;
    } rows[] = {{"Light", false}, {"Dark", true}, {"Light", false}, {"Dark", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.theme);
        ThemeManager::sharedManager().setTheme(r.theme);
        QApplication::processEvents();
        for (const Panel& p : panels) {
            SCOPED_TRACE(p.name);
            int window = -1, list = -1, drawn = -1;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                window = dialog->palette().color(QPalette::Window).lightness();
                if (auto* view = dialog->findChild<QAbstractItemView*>())
                    list = view->palette().color(QPalette::Base).lightness();
                drawn = lightness(*dialog);
                dialog->reject();
            });
            p.open();
            ASSERT_GE(drawn, 0) << "no file panel came up";
            if (r.dark) {
                EXPECT_LT(window, 90);
                EXPECT_LT(list, 90);
                EXPECT_LT(drawn, 110);
            } else {
                EXPECT_GT(window, 170);
                EXPECT_GT(list, 170);
                EXPECT_GT(drawn, 150);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark::windows::test
