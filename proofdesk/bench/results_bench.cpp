// How soon the results list shows its first rows over a large database:
// 300,000 results of some 2 KB each (600 MB), as years of verification runs
// leave it.  The window reads one page at start and the rest as it is
// scrolled to, so the first rows should come in well under a second whatever
// the size.  Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/proofdesk/bench/proofdesk_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "proofdesk/app.h"
#include "proofdesk/appearance.h"
#include "proofdesk/bench/bench_support.h"
#include "proofdesk/results_store.h"
#include "proofdesk/window1.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kRows = 300'000;

long long rowsIn(const fs::path& db) {
    sqlite3* c = nullptr;
    long long n = -1;
    // As immutable, the way proofdesk reads a write-ahead-log database no one
    // writes: a plain read-only connection would make "-wal" and "-shm" beside it.
    const std::string uri = "file:" + db.string() + "?mode=ro&immutable=1";
    if (fs::is_regular_file(db) &&
        sqlite3_open_v2(uri.c_str(), &c, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c, "select max(rowid) from results_store", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(c);
    return n;
}

// The database, made once: a report of about 2 KB per row (a measurement
// table, as the verifier writes), in a write-ahead-log database as the
// plug-ins leave it.
fs::path largeDatabase() {
    const char* env = std::getenv("PROOFDESK_BENCH_DB");
    const fs::path db =
        env && *env ? fs::path(env) : fs::temp_directory_path() / "proofdesk_bench_results.db";
    if (rowsIn(db) != kRows) proofdesk::bench::makeResultsDatabase(db, kRows, true);
    return db;
}

// From nothing to the window on screen with its first rows in the list.
void BM_WindowWithFirstRows(benchmark::State& state) {
    const fs::path db = largeDatabase();
    proofdesk::bench::LightAppearance appearance;
    const fs::path spare = fs::temp_directory_path();
    for (auto _ : state) {
        proofdesk::App app(appearance, proofdesk::Locations{db, spare, spare, spare},
                           [](QWidget*, const QString&) {});
        app.Open();
        QCoreApplication::processEvents();
        const int rows = app.window1().Listbox1->rowCount();
        if (rows == 0) state.SkipWithError("no rows shown");
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows_in_database"] = static_cast<double>(kRows);
}
BENCHMARK(BM_WindowWithFirstRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page of rows, at the top of the table and at its far end.
void BM_OnePage(benchmark::State& state) {
    const fs::path db = largeDatabase();
    const long long skip = state.range(0);
    for (auto _ : state) {
        proofdesk::ResultsPager pager(db);
        if (skip > 0) {
            state.PauseTiming();
            for (long long read = 0; read < skip;)
                read += static_cast<long long>(pager.next(20'000).records.size());
            state.ResumeTiming();
        }
        const proofdesk::ResultsLoad page = pager.next(proofdesk::Window1::kListPage);
        benchmark::DoNotOptimize(page.records.size());
    }
}
BENCHMARK(BM_OnePage)->Arg(0)->Arg(kRows - 1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // the window's, for the length of the run
    benchmark::Initialize(&argc, argv);
    const fs::path db = largeDatabase();
    const auto beside = [&db] {
        std::string names;
        for (const char* end : {"-wal", "-shm", "-journal"})
            if (fs::exists(db.string() + end)) names += " " + db.filename().string() + end;
        return names;
    };
    const std::string before = beside();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Reading made no file beside the database.
    if (const std::string after = beside(); after != before) {
        std::fprintf(stderr, "proofdesk_bench: files beside the database now:%s\n", after.c_str());
        return 1;
    }
    return 0;
}
