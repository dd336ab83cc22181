#include "proofdesk/tests/support/fixtures.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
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
        // Fixtures need no protection from a power cut: no waits for the disk.
        check(sqlite3_exec(db, "pragma synchronous = off", nullptr, nullptr, nullptr), db, "synchronous");
    }
    ~Db() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

bool allDigits(std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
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
            // Bound in place (each row lives until its insert is done): a
            // report of hundreds of megabytes is not copied.
            sqlite3_bind_text(stmt, k + 2, texts[k]->c_str(), static_cast<int>(texts[k]->size()),
                              SQLITE_STATIC);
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

namespace {

// SQLite's variable-length integer, big-endian, seven bits a byte (values below 2^56).
std::string varint(std::uint64_t v) {
    std::string out(1, static_cast<char>(v & 0x7F));
    for (v >>= 7; v > 0; v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return out;
}

void putBigEndian(std::string& page, size_t at, std::uint64_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k, v >>= 8)
        page[at + static_cast<size_t>(k)] = static_cast<char>(v & 0xFF);
}

// A record: its header (its own size, then each value's serial type), the
// body as far as it is given, and its whole size with tailBytes more.
struct Record {
    std::string header, body;
    std::uint64_t size = 0;
};
Record record(const std::vector<std::uint64_t>& serialTypes, std::string_view body, std::uint64_t tailBytes) {
    std::string types;
    for (std::uint64_t t : serialTypes) types += varint(t);
    // The header's size counts its own varint, one byte for the few values here.
    if (types.size() + 1 > 127) throw std::runtime_error("record header too long");
    Record r{varint(types.size() + 1) + types, std::string(body), 0};
    r.size = r.header.size() + r.body.size() + tailBytes;
    return r;
}

std::uint64_t textType(std::uint64_t bytes) {
    return 13 + 2 * bytes;
}

// A leaf page of a table b-tree holding one cell at its end.  The page
// header sits at `at` (100 on page 1, after the file header).
void putLeafWithOneCell(std::string& page, size_t at, const std::string& cell) {
    const size_t cellStart = page.size() - cell.size();
    page[at] = 0x0D;                   // leaf table b-tree page
    putBigEndian(page, at + 3, 1, 2);  // one cell
    putBigEndian(page, at + 5, cellStart, 2);
    putBigEndian(page, at + 8, cellStart, 2);  // the cell pointer
    page.replace(cellStart, cell.size(), cell);
}

}  // namespace

void writeHugeRowDatabase(const fs::path& path, std::string_view document, std::string_view resultsStart,
                          std::uint64_t resultsSize) {
    constexpr std::uint64_t kPage = 65536;  // usable size too: no reserved bytes
    const std::string datetime = "2024-03-18 09:41:07", grade = "PASS";
    const std::string sql =
        "CREATE TABLE results_store (id INTEGER PRIMARY KEY, datetime TEXT, document TEXT, grade TEXT, "
        "results "
        "TEXT)";

    // Page 1: the file header and sqlite_master with the table's row.
    std::string page1(kPage, '\0');
    const Record schema = record({textType(5), textType(13), textType(13), 1, textType(sql.size())},
                                 "tableresults_storeresults_store\x02" + sql, 0);
    putLeafWithOneCell(page1, 100, varint(schema.size) + varint(1) + schema.header + schema.body);

    // Page 2: the row; its payload runs on into overflow pages 3, 4, ...
    // (local part and overflow sizes as the file format gives them for a
    // table leaf).
    const Record row = record({0, textType(datetime.size()), textType(document.size()),
                               textType(grade.size()), textType(resultsSize)},
                              datetime + std::string(document) + grade + std::string(resultsStart),
                              resultsSize - resultsStart.size());
    const std::uint64_t maxLocal = kPage - 35, minLocal = (kPage - 12) * 32 / 255 - 23;
    std::uint64_t local = row.size;
    if (row.size > maxLocal) {
        const std::uint64_t k = minLocal + (row.size - minLocal) % (kPage - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    const std::uint64_t overflowPages = (row.size - local + kPage - 5) / (kPage - 4);
    std::string written = row.header + row.body;
    if (written.size() > local) throw std::runtime_error("huge row: its start does not fit its page");
    std::string cell = varint(row.size) + varint(1) + written + std::string(local - written.size(), '\0');
    if (overflowPages > 0) {
        cell += std::string(4, '\0');
        putBigEndian(cell, cell.size() - 4, 3, 4);
    }
    std::string page2(kPage, '\0');
    putLeafWithOneCell(page2, 0, cell);

    // The page that holds the byte at 1 GiB is SQLite's lock page, never used
    // for data: the chain steps over it.
    const std::uint64_t lockPage = (std::uint64_t{1} << 30) / kPage + 1;
    const auto nextPage = [&](std::uint64_t n) { return n + 1 == lockPage ? n + 2 : n + 1; };
    std::uint64_t pages = 2;
    for (std::uint64_t k = 0; k < overflowPages; ++k) pages = nextPage(pages);
    const std::string magic("SQLite format 3\0", 16);
    page1.replace(0, 16, magic);
    putBigEndian(page1, 16, 1, 2);  // 1 stands for 65536
    page1[18] = page1[19] = 1;      // rollback journal
    page1[21] = 64, page1[22] = 32, page1[23] = 32;
    putBigEndian(page1, 24, 1, 4);      // change counter
    putBigEndian(page1, 28, pages, 4);  // size in pages, valid with the counter at 92
    putBigEndian(page1, 40, 1, 4);      // schema cookie
    putBigEndian(page1, 44, 4, 4);      // schema format
    putBigEndian(page1, 56, 1, 4);      // UTF-8
    putBigEndian(page1, 92, 1, 4);
    putBigEndian(page1, 96, 3040001, 4);

    fs::remove(path);
    std::ofstream out(path, std::ios::binary);
    out.write(page1.data(), static_cast<std::streamsize>(page1.size()));
    out.write(page2.data(), static_cast<std::streamsize>(page2.size()));
    // Each overflow page begins with the number of the next one (0 ends the
    // chain); the rest of it is the report's NUL bytes, left as holes.
    for (std::uint64_t n = 3; n <= pages; n = nextPage(n)) {
        std::string link(4, '\0');
        putBigEndian(link, 0, n < pages ? nextPage(n) : 0, 4);
        out.seekp(static_cast<std::streamoff>((n - 1) * kPage));
        out.write(link.data(), 4);
    }
    out.close();
    fs::resize_file(path, pages * kPage);
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {

// Puts at database (and beside it, under the same names) the files a writer
// had beside the live database, as the disk holds them when it dies.
void leaveAsWritten(const fs::path& live, const fs::path& database,
                    std::initializer_list<const char*> companions) {
    for (const char* companion : {"", "-journal", "-wal", "-shm"}) fs::remove(database.string() + companion);
    fs::copy_file(live, database);
    for (const char* companion : companions)
        fs::copy_file(live.string() + companion, database.string() + companion);
}

// A transaction a writer leaves unfinished: it changes record 1's document to
// "Uncommitted.pdf", adds "Uncommitted too.pdf", and fills a table of its own
// through a cache of two pages, so the changed pages spill to the disk (the
// database, or the log) before any commit.
constexpr const char* kUnfinishedTransaction =
    "pragma cache_size = 2; begin;"
    "update results_store set document = 'Uncommitted.pdf' where rowid = (select min(rowid) from "
    "results_store);"
    "insert into results_store (datetime, document, grade, results) values ('d', 'Uncommitted too.pdf', "
    "'PASS', 'Code is 39');"
    "insert into padding with recursive n(v) as (select 1 union all select v + 1 from n where v < 300) "
    "select hex(randomblob(2000)) from n;";

constexpr unsigned char kJournalMagic[8] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};

std::string bigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The record a writer of a transaction over several databases puts at the end
// of each journal: the super-journal's name, as SQLite writes it.
std::string superJournalRecord(const std::string& name) {
    std::uint32_t sum = 0;
    for (char ch : name) sum += static_cast<std::uint32_t>(static_cast<int>(ch));
    return bigEndian32(0x40000000 / 4096 + 1) + name + bigEndian32(static_cast<std::uint32_t>(name.size())) +
           bigEndian32(sum) + std::string(reinterpret_cast<const char*>(kJournalMagic), 8);
}

}  // namespace

void leaveInterruptedWrite(const fs::path& database, bool synced, const std::vector<FixtureRow>& rows) {
    TempDir writing;
    const fs::path live = writing / "results.db";
    writeResultsDatabase(live, rows);
    runSql(live, "create table padding (x)");
    Db writer(live);
    // Synced, the writer puts the journal's page count in its header before it
    // writes the database; unsynced, the header says "as many as there are".
    if (synced)
        check(sqlite3_exec(writer.db, "pragma synchronous = full", nullptr, nullptr, nullptr), writer.db,
              "synchronous");
    check(sqlite3_exec(writer.db, kUnfinishedTransaction, nullptr, nullptr, nullptr), writer.db,
          "unfinished transaction");
    leaveAsWritten(live, database, {"-journal"});
}

void leaveInterruptedWrite(const fs::path& database, bool synced) {
    leaveInterruptedWrite(database, synced, threeRows());
}

void leaveJournalOfATwoStoreTransaction(const fs::path& database, bool committed) {
    TempDir writing;
    const fs::path live = writing / "results.db";
    writeResultsDatabase(live, threeRows());
    runSql(live, "create table padding (x)");
    Db writer(live);
    check(sqlite3_exec(writer.db, "pragma synchronous = full", nullptr, nullptr, nullptr), writer.db,
          "synchronous");
    check(sqlite3_exec(writer.db, kUnfinishedTransaction, nullptr, nullptr, nullptr), writer.db,
          "unfinished transaction");
    const std::string journal = readFile(live.string() + "-journal");
    // Committed: every page of the transaction is in the database, and the
    // super-journal is gone.  Not yet: the database holds what spilled, and
    // the super-journal lists this journal.
    if (committed) check(sqlite3_exec(writer.db, "commit", nullptr, nullptr, nullptr), writer.db, "commit");
    leaveAsWritten(live, database, {});
    const std::string super = database.string() + "-mj0123ABCD";
    writeFile(database.string() + "-journal", journal + superJournalRecord(super));
    if (!committed) writeFile(super, database.string() + "-journal" + std::string(1, '\0'));
}

void leaveUnsyncedJournal(const fs::path& database) {
    TempDir writing;
    const fs::path live = writing / "results.db";
    writeResultsDatabase(live, threeRows());
    Db writer(live);
    check(sqlite3_exec(writer.db,
                       "pragma synchronous = full; begin;"
                       "update results_store set document = 'Uncommitted.pdf' where id = 1;",
                       nullptr, nullptr, nullptr),
          writer.db, "unfinished transaction");
    leaveAsWritten(live, database, {"-journal"});
}

void leaveLog(const fs::path& database, LogLeft left, bool withIndex, const std::vector<FixtureRow>& rows) {
    TempDir writing;
    const fs::path live = writing / "results.db";
    writeResultsDatabase(live, rows);
    runSql(live, "pragma journal_mode=wal; create table padding (x)");
    Db writer(live);
    check(sqlite3_exec(writer.db,
                       "pragma wal_autocheckpoint=0;"
                       "insert into results_store (datetime, document, grade, results) values ('d', "
                       "'Fourth.pdf', 'PASS', 'Code is 39');",
                       nullptr, nullptr, nullptr),
          writer.db, "insert into the log");
    if (left == LogLeft::Checkpointed) {
        check(sqlite3_exec(writer.db, "pragma wal_checkpoint(passive)", nullptr, nullptr, nullptr), writer.db,
              "checkpoint");
    } else if (left == LogLeft::Unfinished) {
        check(sqlite3_exec(writer.db, kUnfinishedTransaction, nullptr, nullptr, nullptr), writer.db,
              "unfinished transaction");
    }
    // Without its "-shm" unless asked: a clean-up, a copy of the folder.
    if (withIndex) {
        leaveAsWritten(live, database, {"-wal", "-shm"});
    } else {
        leaveAsWritten(live, database, {"-wal"});
    }
}

void leaveLog(const fs::path& database, LogLeft left, bool withIndex) {
    leaveLog(database, left, withIndex, threeRows());
}

void leaveLogWithoutIndex(const fs::path& database) {
    leaveLog(database, LogLeft::Committed, false);
}

int holdStoreWriting(const fs::path& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return 1;
    const std::string sql = std::string(
                                "pragma locking_mode = exclusive; pragma journal_mode = wal;"
                                "pragma wal_autocheckpoint = 0; create table padding (x);"
                                "insert into results_store (datetime, document, grade, results) values "
                                "('d', 'Fourth.pdf', 'PASS', 'Code is 39');") +
                            kUnfinishedTransaction;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    // Until the test closes the pipe; then gone as if killed, nothing finished.
    while (std::fgetc(stdin) != EOF) {
    }
    ::_exit(0);
}

StoreWriter::StoreWriter(const fs::path& database) {
    process_.setProgram(QCoreApplication::applicationFilePath());
    process_.setArguments({QStringLiteral("--hold-store"), QString::fromStdString(database.string())});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // Its word that the transaction is under way; it ends the line it writes.
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning) process_.waitForReadyRead(-1);
    if (process_.readLine() != "writing\n") throw std::runtime_error("the writer did not start writing");
}

StoreWriter::~StoreWriter() {
    stop();
}

void StoreWriter::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    process_.waitForFinished(-1);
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
