// The proofdesk test program: GoogleTest inside an offscreen QApplication, with
// the user's folders pointed at a temporary folder so no test reads or writes
// the real ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>
#include <string_view>

#include "proofdesk/tests/support/fixtures.h"

int main(int argc, char** argv) {
    // A writer at work on a store, for the tests that need another process to hold one.
    if (argc == 3 && std::string_view(argv[1]) == "--hold-store")
        return proofdesk::testing::holdStoreWriting(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    // Offscreen, unless an X server is asked for by name (a run of the window
    // tests on a real server, with a window manager).
    if (const char* platform = std::getenv("QT_QPA_PLATFORM");
        !platform || std::string_view(platform) != "xcb")
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_SCALE_FACTOR", "1", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    for (const char* v :
         {"PROOFDESK_DB", "PROOFDESK_APPDATA", "PROOFDESK_HOST_ROOT", "PROOFDESK_RESOURCES"}) {
        ::unsetenv(v);
    }
    proofdesk::testing::TempDir home;
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);

    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setQuitOnLastWindowClosed(false);  // tests close windows and go on
    return RUN_ALL_TESTS();
}
