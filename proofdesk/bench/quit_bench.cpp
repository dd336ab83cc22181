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
#include "proofdesk/window1.h"

namespace {

namespace fs = std::filesystem;

class LightAppearance : public proofdesk::Appearance {
   public:
    bool isDarkMode() const override { return false; }
    QColor fillColor() const override { return Qt::white; }
};

// A database of `rows` results of some 2 KB each, made afresh in the
// temporary folder.
fs::path databaseOf(long long rows) {
    const fs::path db = fs::temp_directory_path() / ("proofdesk_quit_bench_" + std::to_string(rows) + ".db");
    fs::remove(db);
    sqlite3* c = nullptr;
    if (sqlite3_open(db.c_str(), &c) != SQLITE_OK) throw std::runtime_error("cannot make " + db.string());
    sqlite3_exec(
        c,
        "create table results_store (id INTEGER PRIMARY KEY, datetime TEXT, document TEXT, grade TEXT, "
        "results TEXT); begin;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(c, "insert into results_store values (?1, '2024-03-18 09:41:07', ?2, 'PASS', ?3)", -1,
                       &insert, nullptr);
    std::string table;
    while (table.size() < 1900) table += "         330      330      330      330      330\r";
    for (long long i = 1; i <= rows; ++i) {
        const std::string document = "Carton " + std::to_string(i) + ".ai";
        const std::string report = "Code is EAN-GS1 13\rCode reads 50123456" + std::to_string(i) +
                                   "\r\rSymbol length 37.29000 mm\rActual Measurements = +- mic 0\r" + table;
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, document.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, report.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(c, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(c);
    return db;
}

void BM_QuitWithResultsListed(benchmark::State& state) {
    const long long rows = state.range(0);
    const fs::path db = databaseOf(rows);
    LightAppearance appearance;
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
