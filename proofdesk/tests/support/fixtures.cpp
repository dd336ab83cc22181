#include "proofdesk/tests/support/fixtures.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace proofdesk::testing {

namespace fs = std::filesystem;

namespace {

// Element widths in modules of EAN-13 5012345678900 (GS1 General Specifications,
// number sets A, B and C): guard, 0 A, 1 B, 2 B, 3 A, 4 A, 5 B (first digit 5),
// centre guard, 6 7 8 9 0 0 in set C, guard.
constexpr int kEan13Modules[] = {
    1, 1, 1,                                                                 //
    3, 2, 1, 1, 1, 2, 2, 2, 2, 2, 1, 2, 1, 4, 1, 1, 1, 1, 3, 2, 1, 3, 2, 1,  // left half
    1, 1, 1, 1, 1,                                                           //
    1, 1, 1, 4, 1, 3, 1, 2, 1, 2, 1, 3, 3, 1, 1, 2, 3, 2, 1, 1, 3, 2, 1, 1,  // right half
    1, 1, 1,
};
constexpr int kModuleMicrometres = 330;

// One table value of a path-list run: a blank and whole micrometres, padded to nine.
std::string cell(int micrometres) {
    std::string s = " " + std::to_string(micrometres);
    s.resize(9, ' ');
    return s;
}

// The EAN-13 family's table: line 0 pad and 3 values, lines 1-6 four, line 7 five,
// lines 8-13 pad and four, later lines pad and three; entries 1 .. current-1.
std::string ean13Table(const std::vector<int>& entries) {
    const size_t current = entries.size() + 1;
    const std::string pad(9, ' ');
    std::string out = "    S       B        S        B        S\r";
    size_t i = 0;
    for (int k = 0; i < current; ++k) {
        int count = 3;
        bool padded = true;
        if (k >= 1 && k <= 6) count = 4, padded = false;
        if (k == 7) count = 5, padded = false;
        if (k >= 8 && k <= 13) count = 4;
        if (padded) out += pad;
        for (int v = 0; v < count; ++v) {
            if (++i >= current) break;
            out += cell(entries[i - 1]);
        }
        out += '\r';
    }
    return out;
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

struct Db {
    explicit Db(const fs::path& path) {
        check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db,
              "open");
    }
    ~Db() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string ean13PassReport() {
    std::vector<int> widths, deviances;
    for (int m : kEan13Modules) {
        widths.push_back(m * kModuleMicrometres);
        deviances.push_back(0);
    }
    return std::string("Code is EAN-GS1 13\r") + "Code reads 5012345678900\r" +
           "\rSymbol length 37.29000 mm" + "\rCode is Sized at 100.000000%" +
           "\rBWR Measured As   0 microns" + "\rMax Bar Deviance Within Specification\r" +
           "Within readable specification - PASS\r\r" + "\rActual Measurements = +- mic 0\r" +
           ean13Table(widths) + "\rBar/Space Deviances = +- mic 0\r" + ean13Table(deviances);
}

std::string codabarReport() {
    return std::string("Code is Codabar\r") + "Code reads A40156B\r" + "\rSymbol length 29.87000 mm" +
           "\rBWR Measured As   0 microns" + "\rMax Bar Deviance Within Specification\r" +
           "Within readable specification - PASS\r\r" + "\rActual Measurements = +- mic 0\r" +
           "\rBar/Space Deviances = +- mic 0\r";
}

std::string failureReport() {
    return "Paths are not a valid barcode (FAIL)\r";
}

std::vector<FixtureRow> threeRows() {
    return {
        {"1", "2024-03-18 09:41:07", "Carton 12x330ml.ai", "PASS", ean13PassReport()},
        {"2", "2024-03-18 10:02:55", "Pharmacy leaflet v3.pdf", "PASS", codabarReport()},
        {"3", "2024-03-19 14:17:30", "Shelf label.pdf", "FAIL", failureReport()},
    };
}

void runSql(const fs::path& path, std::string_view sql) {
    Db d(path);
    char* error = nullptr;
    int rc = sqlite3_exec(d.db, std::string(sql).c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    if (rc != SQLITE_OK) throw std::runtime_error("sql: " + message);
}

void writeResultsDatabase(const fs::path& path, const std::vector<FixtureRow>& rows) {
    fs::remove(path);
    Db d(path);
    check(sqlite3_exec(d.db,
                       "create table results_store (id INTEGER PRIMARY KEY, datetime TEXT, document TEXT, "
                       "grade TEXT, results TEXT)",
                       nullptr, nullptr, nullptr),
          d.db, "create");
    // One transaction: a table of many rows is written in a moment.
    check(sqlite3_exec(d.db, "begin", nullptr, nullptr, nullptr), d.db, "begin");
    sqlite3_stmt* stmt = nullptr;
    check(
        sqlite3_prepare_v2(d.db, "insert into results_store values (?1, ?2, ?3, ?4, ?5)", -1, &stmt, nullptr),
        d.db, "prepare");
    for (const FixtureRow& r : rows) {
        sqlite3_reset(stmt);
        if (allDigits(r.id)) {
            sqlite3_bind_int64(stmt, 1, std::stoll(r.id));
        } else {
            sqlite3_bind_text(stmt, 1, r.id.c_str(), static_cast<int>(r.id.size()), SQLITE_TRANSIENT);
        }
        const std::string* texts[] = {&r.datetime, &r.document, &r.grade, &r.results};
        for (int k = 0; k < 4; ++k) {
            sqlite3_bind_text(stmt, k + 2, texts[k]->c_str(), static_cast<int>(texts[k]->size()),
                              SQLITE_TRANSIENT);
        }
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            check(rc, d.db, "insert");
        }
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(d.db, "commit", nullptr, nullptr, nullptr), d.db, "commit");
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "proofdesk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make folders read-only; give write access back so everything goes.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

}  // namespace proofdesk::testing
