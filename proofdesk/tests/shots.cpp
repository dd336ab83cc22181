// proofdesk_shots OUTDIR: PNGs of the window's pages over the fixture database
// (results list light and dark, with the note of an interrupted writer, both
// tabs of a result, the installer page), for people to look at; on a display,
// also the screen as it shows the list with its note.  A test tool; the
// program itself has no such feature.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "proofdesk/app.h"
#include "proofdesk/segmented_control.h"
#include "proofdesk/tests/support/fixtures.h"

namespace fs = std::filesystem;
using namespace proofdesk;

namespace {

bool save(Window1& w, const fs::path& file) {
    QCoreApplication::processEvents();
    const bool ok = w.grab().save(QString::fromStdString(file.string()), "PNG");
    std::printf("%s%s\n", file.c_str(), ok ? "" : " (not written)");
    return ok;
}

QPalette darkPalette() {
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    return p;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: proofdesk_shots OUTDIR\n", stderr);
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::TempDir dir;
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);

    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setQuitOnLastWindowClosed(false);
    testing::writeResultsDatabase(dir / "results.db", testing::threeRows());

    testing::FixedAppearance appearance;
    appearance.fill = QColor(0x32, 0x32, 0x32);
    App app(appearance, Locations{dir / "results.db", PROOFDESK_SOURCE_RESOURCES, dir / "data", dir / "host"},
            [](QWidget*, const QString&) {});
    app.Open();
    Window1& w = app.window1();
    bool ok = save(w, out / "results-list.png");

    w.Listbox1->selectRow(0);
    w.Listbox1_DoubleClick();
    ok = save(w, out / "result-measurements.png") && ok;
    w.TabPanel1->setCurrentIndex(1);
    ok = save(w, out / "result-deviances.png") && ok;
    w.PushButton2_Action();

    // A report of no barcode: its text, whole.
    w.Listbox1->selectRow(2);
    w.Listbox1_DoubleClick();
    ok = save(w, out / "result-no-barcode.png") && ok;
    w.PushButton2_Action();

    // A list long enough for its scroll bar: every column beside it whole.
    auto rows = testing::threeRows();
    for (int i = 4; i <= 60; ++i)
        rows.push_back({std::to_string(i), "2024-03-20 08:00:00", "Label " + std::to_string(i) + ".pdf",
                        "PASS", "Code is 39\rCode reads ABC" + std::to_string(i) + "\r"});
    testing::writeResultsDatabase(dir / "results.db", rows);
    w.MainTabs_Action(0);
    w.MainTabs_Action(1);
    ok = save(w, out / "results-list-long.png") && ok;

    // A plug-in killed while it wrote, under 1,000 results: the note below
    // the list, and the list at its end (End), its last row whole above it.
    std::vector<testing::FixtureRow> many;
    for (int i = 1; i <= 1000; ++i)
        many.push_back({std::to_string(i), "2024-03-20 08:00:00", "Label " + std::to_string(i) + ".pdf",
                        "PASS", "Code is 39\rCode reads ABC" + std::to_string(i) + "\r"});
    testing::leaveInterruptedWrite(dir / "results.db", false, many);
    w.MainTabs_Action(0);
    w.MainTabs_Action(1);
    ok = save(w, out / "results-list-note.png") && ok;
    w.Listbox1->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(w.Listbox1, &end);
    ok = save(w, out / "results-list-note-end.png") && ok;
    // On a display (not offscreen): the screen as it shows the window, frame and all.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        w.raise();
        w.activateWindow();
        if (!QTest::qWaitForWindowExposed(&w)) std::fputs("the window was not shown\n", stderr);
        QCoreApplication::processEvents();
        const QRect frame = w.frameGeometry();
        const QPixmap screen = w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const fs::path file = out / "screen-results-list-note-end.png";
        const bool saved = screen.save(QString::fromStdString(file.string()), "PNG");
        std::printf("%s%s\n", file.c_str(), saved ? "" : " (not written)");
        ok = saved && ok;
    }
    for (const char* companion : {"-journal", "-wal", "-shm"})
        fs::remove((dir / "results.db").string() + companion);
    testing::writeResultsDatabase(dir / "results.db", rows);

    w.MainTabs->setSelected(0, true);
    w.MainTabs_Action(0);
    ok = save(w, out / "installer.png") && ok;

    appearance.dark = true;
    QApplication::setPalette(darkPalette());
    w.MainTabs->setSelected(1, true);
    w.MainTabs_Action(1);
    ok = save(w, out / "results-list-dark.png") && ok;
    return ok ? 0 : 1;
}
