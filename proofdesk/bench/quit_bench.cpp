// How long quitting takes with the results listed: from File > Quit to the
// window and the application's objects gone, with 300 results in the list
// (every one read, as after moving to the end), and with ten times as many.
// Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/proofdesk/bench/proofdesk_bench --benchmark_filter=Quit
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "proofdesk/app.h"
#include "proofdesk/appearance.h"
#include "proofdesk/bench/bench_support.h"
#include "proofdesk/window1.h"

namespace {

namespace fs = std::filesystem;

// A database of `rows` results of some 2 KB each, made afresh in the
// temporary folder.
fs::path databaseOf(long long rows) {
    const fs::path db = fs::temp_directory_path() / ("proofdesk_quit_bench_" + std::to_string(rows) + ".db");
    proofdesk::bench::makeResultsDatabase(db, rows, false);
    return db;
}

void BM_QuitWithResultsListed(benchmark::State& state) {
    const long long rows = state.range(0);
    const fs::path db = databaseOf(rows);
    proofdesk::bench::LightAppearance appearance;
    const fs::path spare = fs::temp_directory_path();
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<proofdesk::App>(appearance, proofdesk::Locations{db, spare, spare, spare},
                                                    [](QWidget*, const QString&) {});
        app->Open();
        QCoreApplication::processEvents();
        proofdesk::Window1& w = app->window1();
        for (int k = 0; k < 100 && !w.listComplete(); ++k) {
            w.Listbox1->verticalScrollBar()->setValue(w.Listbox1->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        if (w.Listbox1->rowCount() != rows) state.SkipWithError("not every row listed");
        QAction* quit = w.findChild<QAction*>(QStringLiteral("FileQuit"));
        state.ResumeTiming();

        quit->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
    }
    fs::remove(db);
}
BENCHMARK(BM_QuitWithResultsListed)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
