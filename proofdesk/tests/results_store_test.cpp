// Reading the results database: read-only, never created, columns by name, every
// value as text, the record id always a bound parameter.
#include "proofdesk/results_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "proofdesk/tests/support/fixtures.h"

namespace proofdesk {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::threeRows;
using testing::writeFile;
using testing::writeResultsDatabase;

TEST(ResultsStore, ListsEveryRecordInDatabaseOrder) {
    TempDir dir;
    writeResultsDatabase(dir / "results.db", threeRows());
    const ResultsLoad load = loadResults(dir / "results.db");
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    ASSERT_EQ(load.records.size(), 3u);
    EXPECT_EQ(load.records[0].id, "1");
    EXPECT_EQ(load.records[0].datetime, "2024-03-18 09:41:07");
    EXPECT_EQ(load.records[0].document, "Carton 12x330ml.ai");
    EXPECT_EQ(load.records[0].grade, "PASS");
    EXPECT_EQ(load.records[0].results, testing::ean13PassReport());
    EXPECT_EQ(load.records[1].id, "2");
    EXPECT_EQ(load.records[2].results, testing::failureReport());
}

TEST(ResultsStore, MissingFileIsReportedAndNeverCreated) {
    TempDir dir;
    for (const fs::path& db : {dir / "results.db", dir / "TidewellVerifier" / "results.db"}) {
        SCOPED_TRACE(db.string());
        EXPECT_EQ(loadResults(db).status, StoreStatus::Missing);
        EXPECT_FALSE(findResult(db, "1"));
        EXPECT_FALSE(fs::exists(db));
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));  // neither the file nor its folder was made
}

// What cannot be read says why, in SQLite's words or ours: never in the words
// SQLite has for a call that went well ("not an error", "another row
// available", "no more rows available"), left over from an earlier call.
TEST(ResultsStore, FilesThatAreNoResultsDatabaseAreUnreadableAndLeftAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* sql;  // run on an empty file instead, when set
        const char* detail;
    };
    const Case cases[] = {
        {"text file", "Paths are not a valid barcode (FAIL)\r", nullptr, "file is not a database"},
        {"truncated database header", "SQLite format 3", nullptr, "file is not a database"},
        {"results_store a view of a table that is gone", "",
         "create table other (x); create view results_store as select * from other; drop table other",
         "no such table: main.other"},
        {"results_store of a module not built in", "",
         "pragma writable_schema = 1; insert into sqlite_master values ('table', 'results_store', "
         "'results_store', 0, 'create virtual table results_store using nowhere (id)')",
         "no such module: nowhere"},
        {"a column missing, with rows", "",
         "create table results_store (id, datetime, document, results); insert into results_store "
         "values (1, 'd', 'doc', 'r')",
         "no column \"grade\" in results_store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path db = dir / "results.db";
        if (c.sql) {
            testing::runSql(db, c.sql);
        } else {
            writeFile(db, c.bytes);
        }
        const std::string before = readFile(db);
        const ResultsLoad load = loadResults(db);
        EXPECT_EQ(load.status, StoreStatus::Unreadable);
        EXPECT_TRUE(load.records.empty());
        EXPECT_EQ(load.detail, c.detail);
        ResultsPager pager(db);
        const ResultsLoad page = pager.next(10);
        EXPECT_EQ(page.status, StoreStatus::Unreadable);
        EXPECT_EQ(page.detail, c.detail);
        EXPECT_FALSE(findResult(db, "1"));
        EXPECT_EQ(readFile(db), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                  1);  // no journal
    }
}

// A store no plug-in has written a result to yet: an empty file (SQLite's
// empty database), or a database with no results_store table (none at all,
// or only others).  It holds no results; it is no error, and it stays as it
// is.
TEST(ResultsStore, AStoreWithNoTableYetHoldsNoResults) {
    struct Case {
        const char* what;
        const char* sql;  // run on a new database; none: a file of 0 bytes
    };
    const Case cases[] = {
        {"file of 0 bytes", nullptr},
        {"database with no table", "pragma user_version = 7"},
        {"database holding only another table", "create table other (x); insert into other values (1)"},
        {"only an index and a trigger of that name",
         "create table other (x); create index results_store on other (x);"
         "create trigger results_store after insert on other begin select 1; end"},
        {"results_store lacking a column, with no rows", "create table results_store (id, results)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path db = dir / "results.db";
        if (c.sql) {
            testing::runSql(db, c.sql);
        } else {
            writeFile(db, "");
        }
        const std::string before = readFile(db);
        const ResultsLoad load = loadResults(db);
        EXPECT_EQ(load.status, StoreStatus::Read) << load.detail;
        EXPECT_TRUE(load.records.empty());
        EXPECT_EQ(load.detail, "");
        EXPECT_FALSE(load.writerInterrupted);
        ResultsPager pager(db);
        EXPECT_EQ(pager.next(10).status, StoreStatus::Read);
        EXPECT_TRUE(pager.done());
        EXPECT_FALSE(findResult(db, "1"));
        EXPECT_EQ(readFile(db), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

TEST(ResultsStore, FolderAtThePathIsUnreadable) {
    TempDir dir;
    fs::create_directory(dir / "results.db");
    EXPECT_EQ(loadResults(dir / "results.db").status, StoreStatus::Unreadable);
}

TEST(ResultsStore, EmptyTableHasNoRecords) {
    TempDir dir;
    writeResultsDatabase(dir / "results.db", {});
    const ResultsLoad load = loadResults(dir / "results.db");
    EXPECT_EQ(load.status, StoreStatus::Read);
    EXPECT_TRUE(load.records.empty());
}

TEST(ResultsStore, MissingColumnStopsAtTheFirstRecord) {
    TempDir dir;
    testing::runSql(dir / "results.db",
                    "create table results_store (id INTEGER PRIMARY KEY, datetime, document, results);"
                    "insert into results_store values (1, 'd', 'doc', 'Code reads 1');"
                    "insert into results_store values (2, 'd', 'doc', 'Code reads 2');");
    const ResultsLoad load = loadResults(dir / "results.db");
    EXPECT_EQ(load.status, StoreStatus::Unreadable);
    EXPECT_TRUE(load.records.empty());
    EXPECT_NE(load.detail.find("grade"), std::string::npos) << load.detail;
}

TEST(ResultsStore, ColumnsByNameAnyTypeAsText) {
    TempDir dir;
    // Columns in another order and letter case, an extra one, no declared types.
    testing::runSql(dir / "results.db",
                    "create table results_store (Results, extra, GRADE, Document, DateTime, ID);"
                    "insert into results_store values ('r', 'x', 1.5, NULL, 20240318, 7);"
                    "insert into results_store values (X'436F6465FF', 'x', 'A', 'doc', 'd', 'eight');");
    const ResultsLoad load = loadResults(dir / "results.db");
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    ASSERT_EQ(load.records.size(), 2u);
    EXPECT_EQ(load.records[0].id, "7");
    EXPECT_EQ(load.records[0].datetime, "20240318");
    EXPECT_EQ(load.records[0].document, "");
    EXPECT_EQ(load.records[0].grade, "1.5");
    EXPECT_EQ(load.records[0].results, "r");
    EXPECT_EQ(load.records[1].id, "eight");
    EXPECT_EQ(load.records[1].results, "Code\xFF");
}

// Values longer than the reader's bound come as their first bytes, with their
// whole size; shorter ones whole.  The same through both ways of reading: the
// plug-ins' table (rowids: read a slice at a time) and a table without rowids
// (cut by the statement).
TEST(ResultsStore, LongValuesComeAsTheirFirstBytes) {
    constexpr std::size_t kBound = 4096;  // kListBounds, for every value
    ASSERT_EQ(kListBounds.results, kBound);
    ASSERT_EQ(kListBounds.others, kBound);
    const std::string oneLine = "Code is 39\rCode reads " + std::string(100000, 'A');
    const std::string exact(kBound, 'B');
    // "\xC3\xA9" (e acute) straddles the bound: the cut goes before it.
    const std::string straddling = std::string(kBound - 1, 'x') + "\xC3\xA9yy";
    struct Case {
        const char* what;
        std::string id, document, results;  // the stored values
        std::string shownDocument, shownResults;
        std::uint64_t documentSize, resultsSize;  // whole sizes of cut values; 0 for whole ones
    };
    const Case cases[] = {
        {"a report on one line far beyond the bound", "1", "Carton.pdf", oneLine, "Carton.pdf",
         oneLine.substr(0, kBound), 0, oneLine.size()},
        {"values exactly as long as the bound", "2", exact, exact, exact, exact, 0, 0},
        {"a character across the bound", "3", straddling, "r", straddling.substr(0, kBound - 1), "r",
         straddling.size(), 0},
    };
    TempDir dir;
    const fs::path withRowids = dir / "results.db", withoutRowids = dir / "plain.db";
    std::vector<testing::FixtureRow> rows;
    for (const Case& c : cases) rows.push_back({c.id, "d", c.document, "PASS", c.results});
    writeResultsDatabase(withRowids, rows);
    testing::runSql(withoutRowids,
                    "create table results_store (id TEXT primary key, datetime, document, grade, results) "
                    "without rowid");
    testing::runSql(withoutRowids,
                    "attach '" + withRowids.string() +
                        "' as source; insert into results_store select * from source.results_store");
    for (const fs::path& db : {withRowids, withoutRowids}) {
        SCOPED_TRACE(db.filename().string());
        const ResultsLoad load = loadResults(db, kListBounds);
        ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
        ASSERT_EQ(load.records.size(), std::size(cases));
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            const ResultRecord& r = load.records[k];
            SCOPED_TRACE(c.what);
            EXPECT_EQ(r.id, c.id);
            EXPECT_EQ(r.document, c.shownDocument);
            EXPECT_EQ(r.results, c.shownResults);
            EXPECT_EQ(r.wholeSize, (std::array<std::uint64_t, 5>{0, 0, c.documentSize, 0, c.resultsSize}));
        }
        // The result page reads more of the report: the whole of this one.
        const std::optional<ResultRecord> one = findResult(db, "1");
        ASSERT_TRUE(one);
        EXPECT_EQ(one->results, oneLine.substr(0, kPageBounds.results));
        EXPECT_EQ(one->wholeSize[4], oneLine.size());
    }
}

// A row larger than this SQLite lets a statement load (2 GB of report, as a
// plug-in built with a higher limit stores it) is listed, its report cut, and
// opens.
TEST(ResultsStore, ARowBeyondSqlitesLimitIsListedCut) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    constexpr std::uint64_t kReport = 2'000'000'000;
    testing::writeHugeRowDatabase(db, "Huge.pdf", "Code is 39\rCode reads ABC\r", kReport);
    ResultsPager pager(db);
    const ResultsLoad load = pager.next(200);
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    ASSERT_EQ(load.records.size(), 1u);
    EXPECT_EQ(load.records[0].document, "Huge.pdf");
    EXPECT_EQ(load.records[0].grade, "PASS");
    EXPECT_EQ(load.records[0].results.size(), kListBounds.results);
    EXPECT_TRUE(load.records[0].results.starts_with("Code is 39\rCode reads ABC\r\0\0"));
    EXPECT_EQ(load.records[0].wholeSize[4], kReport);
    const std::optional<ResultRecord> page = findResult(db, "1");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->results.size(), kPageBounds.results);
    EXPECT_EQ(page->wholeSize[4], kReport);
}

// A database kept in UTF-16 gives its texts as UTF-8 like any other, a long
// one cut too.
TEST(ResultsStore, AUtf16DatabaseGivesUtf8Text) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    testing::runSql(db,
                    "pragma encoding = 'UTF-16le';"
                    "create table results_store (id INTEGER PRIMARY KEY, datetime, document, grade, results);"
                    "insert into results_store values (1, 'd', 'Gr\xC3\xBC\xC3\x9F"
                    "e.pdf', 'PASS', "
                    "'Code reads ' || replace(hex(zeroblob(5000)), '0', 'A'));");
    const ResultsLoad load = loadResults(db, kListBounds);
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    ASSERT_EQ(load.records.size(), 1u);
    EXPECT_EQ(load.records[0].document,
              "Gr\xC3\xBC\xC3\x9F"
              "e.pdf");
    EXPECT_EQ(load.records[0].results, "Code reads " + std::string(kListBounds.results - 11, 'A'));
    EXPECT_NE(load.records[0].wholeSize[4], 0u);
}

TEST(ResultsStore, PathCharactersThatMeanSomethingInAUri) {
    TempDir dir;
    const fs::path folder = dir / "a?b#c%41 d";
    fs::create_directory(folder);
    writeResultsDatabase(folder / "results.db", threeRows());
    const ResultsLoad load = loadResults(folder / "results.db");
    EXPECT_EQ(load.status, StoreStatus::Read) << load.detail;
    EXPECT_EQ(load.records.size(), 3u);
    EXPECT_FALSE(fs::exists(dir / "a"));
}

TEST(ResultsStore, ReadsWithoutWriting) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    writeResultsDatabase(db, threeRows());
    ::chmod(db.c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    const std::string before = readFile(db);
    EXPECT_EQ(loadResults(db).records.size(), 3u);
    EXPECT_TRUE(findResult(db, "2"));
    EXPECT_EQ(readFile(db), before);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ResultsStore, FindsOneRecordByBoundId) {
    TempDir dir;
    // The plug-ins' table keys records by an integer id; a text id matches it by
    // the column's affinity. A table keyed by text shows that the id is matched as
    // the text it is, never read as SQL.
    const fs::path byNumber = dir / "results.db";
    writeResultsDatabase(byNumber, threeRows());
    const fs::path byText = dir / "text-ids.db";
    testing::runSql(byText,
                    "create table results_store (id TEXT, datetime, document, grade, results);"
                    "insert into results_store values ('1'' OR ''1''=''1', 'd', 'odd id', 'A', 'Code is 39');"
                    "insert into results_store values ('a', 'd', 'first a', 'A', 'Code is 39');"
                    "insert into results_store values ('a', 'd', 'second a', 'A', 'Code is 39');");

    struct Case {
        const fs::path* db;
        std::string id;
        const char* document;  // null: no record
    };
    const Case cases[] = {
        {&byNumber, "2", "Pharmacy leaflet v3.pdf"},
        {&byNumber, "1", "Carton 12x330ml.ai"},
        {&byNumber, "1 OR 1=1", nullptr},
        {&byNumber, "1' OR '1'='1", nullptr},
        {&byNumber, "2; drop table results_store", nullptr},
        {&byNumber, "99", nullptr},
        {&byNumber, "", nullptr},
        {&byText, "1' OR '1'='1", "odd id"},
        {&byText, "a", "first a"},  // several match: the first one returned
        {&byText, "A", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db->filename().string() + " id " + c.id);
        const std::optional<ResultRecord> r = findResult(*c.db, c.id);
        if (c.document) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->document, c.document);
        } else {
            EXPECT_FALSE(r);
        }
    }
    EXPECT_EQ(loadResults(byNumber).records.size(), 3u);
}

// The names in a folder.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Every way of reading, once each.
void readEveryWay(const fs::path& db, std::size_t rows) {
    EXPECT_EQ(loadResults(db).records.size(), rows);
    EXPECT_TRUE(findResult(db, "1"));
    ResultsPager pager(db);
    EXPECT_EQ(pager.next(1000).records.size(), rows);
}

// A database in write-ahead-log mode, as the plug-ins may leave it: reading it
// leaves no "-wal" or "-shm" file beside it.
TEST(ResultsStore, AWalModeDatabaseIsReadWithNoFileMadeBesideIt) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    writeResultsDatabase(db, threeRows());
    testing::runSql(db, "pragma journal_mode=wal");
    ASSERT_EQ(namesIn(dir.path()), std::set<std::string>{"results.db"});
    const std::string before = readFile(db);
    readEveryWay(db, 3);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"results.db"});
    EXPECT_EQ(readFile(db), before);
}

// While a plug-in writes, its log holds rows the main file does not have yet:
// they are read through its own "-wal" and "-shm", and nothing else is made.
// Frames of the transaction it is writing may be in the log too (spilled
// from its cache): it is at work, not said to have stopped.
TEST(ResultsStore, ADatabaseBeingWrittenShowsEveryCommittedRow) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    writeResultsDatabase(db, threeRows());
    testing::runSql(db, "pragma journal_mode=wal");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "pragma wal_autocheckpoint=0;"
                           "insert into results_store values (4, 'd', 'Fourth.pdf', 'PASS', 'Code is 39');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::set<std::string> writing = namesIn(dir.path());
    EXPECT_EQ(writing, (std::set<std::string>{"results.db", "results.db-shm", "results.db-wal"}));
    readEveryWay(db, 4);
    EXPECT_EQ(findResult(db, "4")->document, "Fourth.pdf");
    EXPECT_FALSE(loadResults(db).writerInterrupted);
    ASSERT_EQ(sqlite3_exec(writer,
                           "create table padding (x); pragma cache_size = 2; begin;"
                           "insert into results_store values (5, 'd', 'Fifth.pdf', 'PASS', 'Code is 39');"
                           "insert into padding with recursive n(v) as (select 1 union all select v + 1 "
                           "from n where v < 300) select hex(randomblob(2000)) from n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const ResultsLoad load = loadResults(db);
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    EXPECT_EQ(load.records.size(), 4u);
    EXPECT_FALSE(load.writerInterrupted);
    EXPECT_EQ(namesIn(dir.path()), writing);
    ASSERT_EQ(sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"results.db"});
}

// A plug-in killed while writing leaves its "-wal" and "-shm" as they were;
// the "-shm" may then go too (a clean-up, a copy of the folder).  The log's
// committed rows are read all the same, with a word that a writer was
// interrupted in a transaction, and nothing is made beside the database: it
// is read from a private copy, which is gone once each read ends.
TEST(ResultsStore, ALogLeftByAKilledWriterIsReadWithNoFileMadeBesideIt) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    testing::leaveLog(db, testing::LogLeft::Unfinished, false);
    const std::set<std::string> left = namesIn(dir.path());
    const std::string before = readFile(db), logBefore = readFile(dir / "results.db-wal");

    // The private copies go under TMPDIR: one of the test's own, to see them go.
    TempDir temporary;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keptTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    readEveryWay(db, 4);
    EXPECT_EQ(findResult(db, "4")->document, "Fourth.pdf");
    EXPECT_TRUE(loadResults(db).writerInterrupted);
    EXPECT_TRUE(namesIn(temporary.path()).empty());
    // A pager keeps its one copy from page to page, lets it go with the
    // table's end, and says on each page that a writer was interrupted.
    ResultsPager pager(db);
    const ResultsLoad first = pager.next(3);
    EXPECT_EQ(first.records.size(), 3u);
    EXPECT_TRUE(first.writerInterrupted);
    const std::set<std::string> copies = namesIn(temporary.path());
    EXPECT_EQ(copies.size(), 1u);
    const ResultsLoad second = pager.next(1);
    EXPECT_EQ(second.records.at(0).id, "4");
    EXPECT_TRUE(second.writerInterrupted);
    EXPECT_EQ(namesIn(temporary.path()), copies);
    EXPECT_TRUE(pager.next(3).records.empty());
    EXPECT_TRUE(pager.done());
    if (oldTmp) {
        ::setenv("TMPDIR", keptTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(namesIn(dir.path()), left);
    EXPECT_EQ(readFile(db), before);
    EXPECT_EQ(readFile(dir / "results.db-wal"), logBefore);
    EXPECT_TRUE(namesIn(temporary.path()).empty());
}

// A log without its index that holds no transaction (empty, or its header
// alone) left nothing part way: the database's rows, and no word of a writer.
TEST(ResultsStore, AnEmptyLogWithoutItsIndexTellsOfNoWriter) {
    for (std::size_t keep : {0u, 32u}) {
        SCOPED_TRACE(keep);
        TempDir dir;
        const fs::path db = dir / "results.db";
        testing::leaveLogWithoutIndex(db);
        const std::string log = readFile(dir / "results.db-wal");
        ASSERT_GT(log.size(), 32u);
        testing::writeFile(dir / "results.db-wal", log.substr(0, keep));
        const ResultsLoad load = loadResults(db);
        ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
        EXPECT_EQ(load.records.size(), 3u);
        EXPECT_FALSE(load.writerInterrupted);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"results.db", "results.db-wal"}));
    }
}

// A plug-in killed in the middle of a transaction, in the default (rollback
// journal) mode, leaves its "-journal", and its main file may already hold
// pages of the unfinished transaction.  Exactly the committed rows are read,
// with a word that a writer was interrupted; nothing is written beside the
// database (the journal is rolled back in a private copy, gone after the read).
TEST(ResultsStore, AnInterruptedWriterLeavesExactlyTheCommittedRows) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    testing::leaveInterruptedWrite(db);
    const std::set<std::string> left = namesIn(dir.path());
    const std::string before = readFile(db), journalBefore = readFile(dir / "results.db-journal");
    // The fixture shows the fault: the main file alone has the unfinished change.
    {
        sqlite3* alone = nullptr;
        ASSERT_EQ(sqlite3_open_v2(("file:" + db.string() + "?immutable=1").c_str(), &alone,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(alone, "select document from results_store where id = 1", -1, &s, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "Uncommitted.pdf");
        sqlite3_finalize(s);
        sqlite3_close(alone);
    }

    TempDir temporary;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keptTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    const ResultsLoad load = loadResults(db);
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    EXPECT_TRUE(load.writerInterrupted);
    std::vector<std::string> documents;
    for (const ResultRecord& r : load.records) documents.push_back(r.document);
    const std::vector<std::string> committed = {"Carton 12x330ml.ai", "Pharmacy leaflet v3.pdf",
                                                "Shelf label.pdf"};
    EXPECT_EQ(documents, committed);
    EXPECT_EQ(findResult(db, "1")->document, committed[0]);
    EXPECT_FALSE(findResult(db, "4"));
    EXPECT_TRUE(namesIn(temporary.path()).empty());
    // A pager keeps its one copy from page to page, and says it on each.
    ResultsPager pager(db);
    EXPECT_TRUE(pager.next(2).writerInterrupted);
    EXPECT_EQ(namesIn(temporary.path()).size(), 1u);
    const ResultsLoad rest = pager.next(2);
    EXPECT_TRUE(rest.writerInterrupted);
    ASSERT_EQ(rest.records.size(), 1u);
    EXPECT_EQ(rest.records[0].document, committed[2]);
    EXPECT_TRUE(pager.done());
    EXPECT_TRUE(namesIn(temporary.path()).empty());
    if (oldTmp) {
        ::setenv("TMPDIR", keptTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(namesIn(dir.path()), left);
    EXPECT_EQ(readFile(db), before);
    EXPECT_EQ(readFile(dir / "results.db-journal"), journalBefore);
}

// Every file in a folder by name, with its size and a hash of its bytes; an
// index ("-shm") by its name alone: SQLite keeps it up from every reader.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : namesIn(folder)) {
        const std::string bytes = readFile(folder / name);
        files[name] = name.ends_with("-shm") ? std::string("(index)")
                                             : std::to_string(bytes.size()) + " bytes, hash " +
                                                   std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Points TMPDIR, where the private copies go, at a folder of the test's own
// while it lives.
class PrivateTemporaryFolder {
   public:
    PrivateTemporaryFolder() {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder.path().c_str(), 1);
    }
    ~PrivateTemporaryFolder() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    TempDir folder;

   private:
    std::optional<std::string> old_;
};

// What a writer may leave beside the store, or what a tool put there: the
// committed rows are read every way, a writer is said to be interrupted only
// where a journal or log holds work it never finished, and the folder holds
// exactly what it held (nothing made, removed or written beside the store).
TEST(ResultsStore, WhatLiesBesideTheStoreIsReadAndLeftAsItIs) {
    using testing::LogLeft;
    const std::vector<std::string> three = {"Carton 12x330ml.ai", "Pharmacy leaflet v3.pdf",
                                            "Shelf label.pdf"};
    std::vector<std::string> four = three;
    four.push_back("Fourth.pdf");
    const std::string garbage = "Not a log or a journal: bytes some tool left here.\n";
    const auto store = [](const fs::path& db, bool walMode) {
        writeResultsDatabase(db, threeRows());
        if (walMode) testing::runSql(db, "pragma journal_mode=wal");
    };
    const auto beside = [](const fs::path& db, const char* companion, const std::string& bytes) {
        writeFile(db.string() + companion, bytes);
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> documents;
        bool interrupted;
    };
    const Case cases[] = {
        {"garbage log beside a store in rollback mode",
         [&](const fs::path& db) {
             store(db, false);
             beside(db, "-wal", garbage);
         },
         three, false},
        {"garbage log beside a store in write-ahead-log mode",
         [&](const fs::path& db) {
             store(db, true);
             beside(db, "-wal", garbage);
         },
         three, false},
        {"garbage log beside an empty file",
         [&](const fs::path& db) {
             writeFile(db, "");
             beside(db, "-wal", garbage);
         },
         {},
         false},
        {"garbage log and index beside an empty file",
         [&](const fs::path& db) {
             writeFile(db, "");
             beside(db, "-wal", garbage);
             beside(db, "-shm", garbage);
         },
         {},
         false},
        {"log header cut short",
         [&](const fs::path& db) {
             testing::leaveLog(db, LogLeft::Committed, false);
             beside(db, "-wal", readFile(db.string() + "-wal").substr(0, 20));
         },
         three, false},
        {"log whose first frame is damaged",
         [&](const fs::path& db) {
             testing::leaveLog(db, LogLeft::Committed, false);
             std::string log = readFile(db.string() + "-wal");
             log.at(32 + 24 + 100) ^= 0x55;
             beside(db, "-wal", log);
         },
         three, false},
        // Committed frames are read whole, whether or not the store holds their pages yet.
        {"log with committed frames the store lacks",
         [](const fs::path& db) { testing::leaveLog(db, LogLeft::Committed, false); }, four, false},
        {"log whose frames the store already holds",
         [](const fs::path& db) { testing::leaveLog(db, LogLeft::Checkpointed, false); }, four, false},
        {"log with frames after its last commit",
         [](const fs::path& db) { testing::leaveLog(db, LogLeft::Unfinished, false); }, four, true},
        {"log and index of a writer killed after its commit, read in place",
         [](const fs::path& db) { testing::leaveLog(db, LogLeft::Committed, true); }, four, false},
        {"log and index of a writer killed in a transaction, read in place",
         [](const fs::path& db) { testing::leaveLog(db, LogLeft::Unfinished, true); }, four, true},
        {"garbage journal",
         [&](const fs::path& db) {
             store(db, false);
             beside(db, "-journal", garbage);
         },
         three, false},
        {"journal whose header is still blank", [](const fs::path& db) { testing::leaveUnsyncedJournal(db); },
         three, false},
        {"hot journal counting up to its end",
         [](const fs::path& db) { testing::leaveInterruptedWrite(db, false); }, three, true},
        {"hot journal counting its pages",
         [](const fs::path& db) { testing::leaveInterruptedWrite(db, true); }, three, true},
        // A transaction over two stores commits when its super-journal goes:
        // SQLite keeps its changes, and nothing was left out.
        {"journal of a two-store transaction that committed",
         [](const fs::path& db) { testing::leaveJournalOfATwoStoreTransaction(db, true); },
         {"Uncommitted.pdf", "Pharmacy leaflet v3.pdf", "Shelf label.pdf", "Uncommitted too.pdf"},
         false},
        {"journal of a two-store transaction not yet committed",
         [](const fs::path& db) { testing::leaveJournalOfATwoStoreTransaction(db, false); }, three, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path db = dir / "results.db";
        c.make(db);
        const std::map<std::string, std::string> before = filesIn(dir.path());
        PrivateTemporaryFolder temporary;

        const auto documents = [](const std::vector<ResultRecord>& records) {
            std::vector<std::string> out;
            for (const ResultRecord& r : records) out.push_back(r.document);
            return out;
        };
        const ResultsLoad load = loadResults(db);
        ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
        EXPECT_EQ(documents(load.records), c.documents);
        EXPECT_EQ(load.writerInterrupted, c.interrupted);

        ResultsPager pager(db);
        std::vector<ResultRecord> paged;
        for (int page = 0; page < 10 && !pager.done(); ++page) {
            ResultsLoad next = pager.next(2);
            EXPECT_EQ(next.status, StoreStatus::Read) << next.detail;
            EXPECT_EQ(next.writerInterrupted, c.interrupted);
            for (ResultRecord& r : next.records) paged.push_back(std::move(r));
        }
        EXPECT_EQ(documents(paged), c.documents);

        const std::optional<ResultRecord> first = findResult(db, "1");
        EXPECT_EQ(first.has_value(), !c.documents.empty());
        if (first) {
            EXPECT_EQ(first->document, c.documents.front());
        }

        EXPECT_EQ(filesIn(dir.path()), before);
        EXPECT_TRUE(namesIn(temporary.folder.path()).empty());  // each private copy went with its read
    }
}

// A plug-in still at work, in exclusive locking mode (no "-shm"), with frames
// of its unfinished transaction in its log: its committed rows are read, and
// it is not said to have stopped until it has.
TEST(ResultsStore, AWriterStillAtWorkIsNotSaidToHaveStopped) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    writeResultsDatabase(db, threeRows());
    PrivateTemporaryFolder temporary;
    const std::vector<std::string> four = {"Carton 12x330ml.ai", "Pharmacy leaflet v3.pdf", "Shelf label.pdf",
                                           "Fourth.pdf"};
    const auto documents = [](const ResultsLoad& load) {
        std::vector<std::string> out;
        for (const ResultRecord& r : load.records) out.push_back(r.document);
        return out;
    };
    testing::StoreWriter writer(db);
    ASSERT_EQ(namesIn(dir.path()), (std::set<std::string>{"results.db", "results.db-wal"}));
    ResultsLoad load = loadResults(db);
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    EXPECT_EQ(documents(load), four);
    EXPECT_FALSE(load.writerInterrupted);

    writer.stop();  // killed in the middle of its transaction
    ASSERT_EQ(namesIn(dir.path()), (std::set<std::string>{"results.db", "results.db-wal"}));
    load = loadResults(db);
    ASSERT_EQ(load.status, StoreStatus::Read) << load.detail;
    EXPECT_EQ(documents(load), four);
    EXPECT_TRUE(load.writerInterrupted);
}

// A pipe, or anything else that is not a regular file, is refused at once
// (opening a pipe waits for a writer that never comes).
TEST(ResultsStore, OnlyRegularFilesAreOpened) {
    TempDir dir;
    const fs::path fifo = dir / "results.db";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ResultsLoad load = loadResults(fifo);
    EXPECT_EQ(load.status, StoreStatus::Unreadable);
    EXPECT_EQ(load.detail, "it is not a regular file");
    EXPECT_FALSE(findResult(fifo, "1"));
    ResultsPager pager(fifo);
    EXPECT_EQ(pager.next(10).status, StoreStatus::Unreadable);
    EXPECT_TRUE(pager.done());
    EXPECT_EQ(loadResults("/dev/null").status, StoreStatus::Unreadable);
}

TEST(ResultsStore, PagesFollowOneAnotherInTableOrder) {
    TempDir dir;
    const fs::path db = dir / "results.db";
    auto rows = threeRows();
    rows.push_back({"7", "d7", "Seventh.pdf", "PASS", "Code is 39"});
    rows.push_back({"5", "d5", "Fifth.pdf", "PASS", "Code is 39"});
    writeResultsDatabase(db, rows);
    // The same order whether the table has rowids or not.
    testing::runSql(dir / "plain.db",
                    "create table results_store (id TEXT primary key, datetime, document, grade, results) "
                    "without rowid;"
                    "insert into results_store values ('b', 'd', 'B', 'A', ''), ('a', 'd', 'A', 'A', ''),"
                    "('c', 'd', 'C', 'A', ''), ('d', 'd', 'D', 'A', ''), ('e', 'd', 'E', 'A', '');");
    for (const fs::path& file : {db, dir / "plain.db"}) {
        SCOPED_TRACE(file.filename().string());
        const ResultsLoad whole = loadResults(file);
        ASSERT_EQ(whole.records.size(), 5u);
        ResultsPager pager(file);
        std::vector<std::string> ids;
        for (std::size_t size : {2u, 2u, 2u}) {
            const ResultsLoad page = pager.next(size);
            EXPECT_EQ(page.status, StoreStatus::Read) << page.detail;
            for (const ResultRecord& r : page.records) ids.push_back(r.id);
        }
        EXPECT_TRUE(pager.done());
        EXPECT_TRUE(pager.next(2).records.empty());
        std::vector<std::string> wholeIds;
        for (const ResultRecord& r : whole.records) wholeIds.push_back(r.id);
        EXPECT_EQ(ids, wholeIds);
    }

    // Rows written between pages come with the later ones.
    ResultsPager pager(db);
    EXPECT_EQ(pager.next(5).records.size(), 5u);
    EXPECT_FALSE(pager.done());
    testing::runSql(db, "insert into results_store values (9, 'd9', 'Ninth.pdf', 'PASS', 'Code is 39')");
    const ResultsLoad later = pager.next(5);
    ASSERT_EQ(later.records.size(), 1u);
    EXPECT_EQ(later.records[0].document, "Ninth.pdf");
    EXPECT_TRUE(pager.done());
}

// Every row is listed, once, in rowid order, whatever its rowid (the least a
// table can hold too) and whatever its id (negative, repeated, NULL): read
// whole and a page at a time.  A column named like the rowid is not taken for
// it; a table whose columns take all the rowid's names is read in table order.
TEST(ResultsStore, EveryRowIsListedWhateverItsRowidOrId) {
    using Listed = std::vector<std::pair<std::string, std::string>>;  // id and document
    struct Case {
        const char* what;
        std::vector<std::string> sql;  // run on a new database
        Listed listed;
    };
    const std::string least = "-9223372036854775808";
    const std::string five = "id, datetime, document, grade, results";
    const Case cases[] = {
        {"the plug-ins' table, ids down to the least",
         {"create table results_store (id INTEGER PRIMARY KEY, datetime, document, grade, results)",
          "insert into results_store values (0, 'd', 'zero', 'A', 'Code is 39')",
          "insert into results_store values (" + least + ", 'd', 'least', 'A', 'Code is 39')",
          "insert into results_store values (-1, 'd', 'minus one', 'A', 'Code is 39')",
          "insert into results_store values (-5, 'd', 'minus five', 'A', 'Code is 39')",
          "insert into results_store values (9223372036854775807, 'd', 'most', 'A', 'Code is 39')"},
         {{least, "least"},
          {"-5", "minus five"},
          {"-1", "minus one"},
          {"0", "zero"},
          {"9223372036854775807", "most"}}},
        {"ids repeated and NULL, rowids down to the least",
         {"create table results_store (id, datetime, document, grade, results)",
          "insert into results_store (rowid, " + five + ") values (5, 'a', 'd', 'a at 5', 'A', '')",
          "insert into results_store (rowid, " + five + ") values (" + least +
              ", NULL, 'd', 'null at least', 'A', '')",
          "insert into results_store (rowid, " + five + ") values (-3, 'a', 'd', 'a at -3', 'A', '')",
          "insert into results_store (rowid, " + five + ") values (0, NULL, 'd', 'null at 0', 'A', '')"},
         {{"", "null at least"}, {"a", "a at -3"}, {"", "null at 0"}, {"a", "a at 5"}}},
        {"a column named rowid",
         {"create table results_store (rowid, id, datetime, document, grade, results)",
          "insert into results_store (_rowid_, rowid, " + five + ") values (" + least +
              ", 7, 'x', 'd', 'first', 'A', 'Code is 39')",
          "insert into results_store (_rowid_, rowid, " + five +
              ")"
              " values (2, 7, 'y', 'd', 'second', 'A', 'Code is 39')",
          "insert into results_store (_rowid_, rowid, " + five +
              ")"
              " values (1, NULL, 'z', 'd', 'middle', 'A', 'Code is 39')"},
         {{"x", "first"}, {"z", "middle"}, {"y", "second"}}},
        {"columns named rowid, _rowid_ and oid",
         {"create table results_store (rowid, _rowid_, oid, id, datetime, document, grade, results)",
          "insert into results_store values (1, 1, 1, 'p', 'd', 'first', 'A', 'Code is 39')",
          "insert into results_store values (1, 1, 1, 'q', 'd', 'second', 'A', 'Code is 39')",
          "insert into results_store values (NULL, NULL, NULL, 'r', 'd', 'third', 'A', 'Code is 39')"},
         {{"p", "first"}, {"q", "second"}, {"r", "third"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path db = dir / "results.db";
        for (const std::string& sql : c.sql) testing::runSql(db, sql);
        const auto listed = [](const std::vector<ResultRecord>& records) {
            Listed out;
            for (const ResultRecord& r : records) out.emplace_back(r.id, r.document);
            return out;
        };
        const ResultsLoad whole = loadResults(db);
        ASSERT_EQ(whole.status, StoreStatus::Read) << whole.detail;
        EXPECT_EQ(listed(whole.records), c.listed);
        for (std::size_t size : {1u, 2u, 3u}) {
            SCOPED_TRACE(size);
            ResultsPager pager(db);
            std::vector<ResultRecord> records;
            for (int page = 0; page < 10 && !pager.done(); ++page) {
                ResultsLoad load = pager.next(size);
                EXPECT_EQ(load.status, StoreStatus::Read) << load.detail;
                for (ResultRecord& r : load.records) records.push_back(std::move(r));
            }
            EXPECT_TRUE(pager.done());
            EXPECT_EQ(listed(records), c.listed);
        }
    }
    // The row of the least id opens by its id.
    TempDir dir;
    testing::runSql(dir / "results.db", cases[0].sql[0] + ";" + cases[0].sql[2]);
    const std::optional<ResultRecord> r = findResult(dir / "results.db", least);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->document, "least");
}

}  // namespace
}  // namespace proofdesk
