/*
 * Fills a results table through one insert statement, prepared once and bound anew for each row.
 * Row i carries its number as id, in the document name and in the code read, which keeps rows
 * distinct.
 */
#include "proofdesk/bench/bench_support.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace proofdesk::bench {

void makeResultsDatabase(const std::filesystem::path& db, long long rows, bool wal) {
    std::filesystem::remove(db);
    sqlite3* c = nullptr;
    if (sqlite3_open(db.c_str(), &c) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(c);
        throw std::runtime_error("cannot make " + db.string());
    }
    const std::string schema =
        std::string(wal ? "pragma journal_mode=wal; " : "") +
        "create table results_store (id INTEGER PRIMARY KEY, datetime TEXT, document TEXT, grade TEXT, "
        "results TEXT); begin;";
    sqlite3_exec(c, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(c, "insert into results_store values (?1, ?2, ?3, 'PASS', ?4)", -1, &insert, nullptr);
    // Each line is 49 bytes, so 39 of them make 1911, the first length not below 1900.
    std::string table;
    while (table.size() < 1900) table += "         330      330      330      330      330\r";
    for (long long i = 1; i <= rows; ++i) {
        const std::string when = "2024-03-18 09:41:" + std::to_string(i % 60);
        const std::string document = "Carton " + std::to_string(i) + ".ai";
        const std::string report = "Code is EAN-GS1 13\rCode reads 50123456" + std::to_string(i) +
                                   "\r\rSymbol length 37.29000 mm\rActual Measurements = +- mic 0\r" + table;
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, when.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, document.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, report.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
    }
    // An unfinalized statement would make sqlite3_close() fail as busy.
    sqlite3_finalize(insert);
    sqlite3_exec(c, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(c);
}

}  // namespace proofdesk::bench
