// The windows' tests run in one QApplication on the offscreen platform, with
// their own configuration, data and cache folders, so no user setting is read or written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "windows/application.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_SCALE_FACTOR", "1", 0);
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
    ::setenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ludmark::windows::initialiseApplication(app);
    app.setQuitOnLastWindowClosed(false);  // a test closing a window must not end the program
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
