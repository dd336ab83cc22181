// ludmark_shots FOLDER [THEME...]: a test tool.  Writes a PNG of every window
// of the application (main window open on each page and folded, help, splash,
// progress gauge as a bar and as text, verification, output window with an
// EAN-13 preview, the coupon form) and of the main menu and its
// columns, in each built-in theme (or the themes named), for people to look
// at.  Files are named THEME-WINDOW.png.  Runs without a display (the
// offscreen platform) unless QT_QPA_PLATFORM says otherwise, in temporary
// settings and data folders: nothing of the user's is read or written.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "production/screen_mirror.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "theme/theme_manager.h"
#include "windows/application.h"
#include "windows/window_layout.h"

using namespace ludmark;
using namespace ludmark::windows;

namespace {

bool save(const QPixmap& picture, const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = !picture.isNull() && picture.save(path, "PNG");
    std::printf("%s%s\n", qPrintable(path), ok ? "" : " (not written)");
    return ok;
}

QPixmap shotOf(QWidget& window) {
    QCoreApplication::processEvents();
    return window.grab();
}

QPixmap shotOf(QMenu* menu) {
    if (!menu) return {};
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    return menu->grab();
}

// A report in the verifier's layout, so the results page has something to show.
void writeSampleReport() {
    platform::ensureFolder(platform::verifierFolder());
    std::ofstream out(platform::verifierFolder() / "NewVerifierLog", std::ios::binary);
    out << "Sample report for the picture\r"
           "Code Type: EAN 13\rCode Reads: 5012345678900\rSymbol Length: 37.29mm\r"
           "Magnification: 100%\rBar Deviance: within 1 micrometre\rPASS\r";
}

// An EAN-13 built into the preview, as Generate leaves it.
void buildSamplePreview() {
    ds.code = 0;
    ds.variation1 = 0;
    GetCodeText();
    copyText(ds.chMainCode, "501234567890");
    copyText(ds.chMainCode2, "501234567890");
    ds.len1 = ds.len11 = 12;
    ds.showDia = 0;
    addNewCode();
    setItemDataSelItems(2);
    buildCodes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: ludmark_shots FOLDER [THEME...]\n", stderr);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    ::setenv("XDG_CONFIG_HOME", qPrintable(home.path() + QStringLiteral("/config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(home.path() + QStringLiteral("/data")), 1);
    ::setenv("XDG_CACHE_HOME", qPrintable(home.path() + QStringLiteral("/cache")), 1);

    QApplication app(argc, argv);
    initialiseApplication(app);
    app.setQuitOnLastWindowClosed(false);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "ludmark_shots: cannot make the folder %s\n", argv[1]);
        return 2;
    }
    std::vector<std::string> themes;
    for (int i = 2; i < argc; ++i) themes.emplace_back(argv[i]);
    if (themes.empty()) themes = {"Dark", "Light"};
    writeSampleReport();

    WindowLayout layout;
    AppDelegate& d = layout.delegate();
    d.setTerminate([] {});
    d.setUrlOpener([](const QUrl&) { return true; });
    StartUpSteps steps;
    d.awakeFromNib(steps);
    // A design to show: data, a spot colour on the bars, too light a cyan for
    // the hints, and the serial page filled in.
    TESetText("501234567890", 12, 255002);
    ds.cyan2 = 40, ds.black2 = 30;
    ds.customColour = 1;
    pstrSet(ds.customCol, "PANTONE Reflex Blue C");
    screenLoadDefaults(0);
    TESetText("5012345678", 10, 255016);
    TESetText("01", 2, 255010);
    TESetText("99", 2, 255011);
    TESetText("1", 1, 255012);

    bool ok = true;
    for (const std::string& theme : themes) {
        ThemeManager::sharedManager().setTheme(theme);
        TESetText("501234567890", 12, 255002);  // the last theme's sample preview chose the type again
        const QString t = QString::fromStdString(theme) + QLatin1Char('-');
        MainWindow& main = layout.mainWindow();
        main.unCollapseWindow();
        main.show();
        ok = save(shotOf(main), folder, t + QStringLiteral("main")) && ok;
        // Every page of the main window, with a sample design shown in it.
        MainView& view = *main.mainView();
        const struct {
            int tab, subTab;
            const char* name;
        } pages[] = {{0, 0, "pane-entry"},   {0, 1, "pane-serial"}, {0, 2, "pane-import"},
                     {1, 0, "pane-options"}, {2, 0, "pane-colour"}, {3, 0, "pane-lines"},
                     {4, 0, "pane-text"}};
        for (const auto& page : pages) {
            view.BarcodeOptionsTabs()->setSelectedSegment(page.subTab);
            view.InspectorTabChanged(page.subTab);
            view.selectTab(page.tab);
            ok = save(shotOf(main), folder, t + QString::fromUtf8(page.name)) && ok;
        }
        view.BarcodeOptionsTabs()->setSelectedSegment(0);
        view.InspectorTabChanged(0);
        view.selectTab(0);
        view.collapseWindow();
        ok = save(shotOf(main), folder, t + QStringLiteral("main-collapsed")) && ok;
        view.unCollapseWindow();

        d.loadWebWindow();
        ok = save(shotOf(layout.helpWindow()), folder, t + QStringLiteral("help")) && ok;
        layout.helpWindow().close();

        layout.splashWindow().showSplash();
        ok = save(shotOf(layout.splashWindow()), folder, t + QStringLiteral("splash")) && ok;
        layout.splashWindow().close();

        windows::ProgressGauge& gauge = layout.gauge();
        gauge.showGauge("Importing codes", 120, 0);
        gauge.setGauge(45);
        ok = save(shotOf(gauge), folder, t + QStringLiteral("gauge-bar")) && ok;
        gauge.showGauge("Making Serial codes", 0, 2);
        gauge.setGaugeText("5012345678900");
        ok = save(shotOf(gauge), folder, t + QStringLiteral("gauge-text")) && ok;
        gauge.closeGauge();

        d.loadVerificationWindow(1);
        layout.verificationWindow().showReport();
        ok = save(shotOf(layout.verificationWindow()), folder, t + QStringLiteral("verification")) && ok;
        layout.verificationWindow().close();

        d.loadVerificationWindow(0);
        ok = save(shotOf(layout.verificationWindow()), folder, t + QStringLiteral("verification-verify")) &&
             ok;
        layout.verificationWindow().close();

        buildSamplePreview();
        ok = save(shotOf(layout.outputWindow()), folder, t + QStringLiteral("output")) && ok;
        layout.outputWindow().close();

        // Shown without its modal run, for the picture.
        layout.couponWindow().show();
        ok = save(shotOf(layout.couponWindow()), folder, t + QStringLiteral("coupon")) && ok;
        layout.couponWindow().close();

        ok = save(shotOf(d.menus().topMenu()), folder, t + QStringLiteral("menu")) && ok;
        ok = save(shotOf(d.menus().barcodeMenu()), folder, t + QStringLiteral("menu-barcodes")) && ok;
        ok = save(shotOf(d.menus().columnMenu(5)), folder, t + QStringLiteral("menu-help")) && ok;
        main.hide();
    }
    return ok ? 0 : 1;
}
