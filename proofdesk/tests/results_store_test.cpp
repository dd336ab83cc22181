// Reading the results database: read-only, never created, columns by name, every
// value as text, the record id always a bound parameter.
#include "proofdesk/results_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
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

TEST(ResultsStore, FilesThatAreNoResultsDatabaseAreUnreadableAndLeftAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* sql;  // run on an empty file instead, when set
    };
    const Case cases[] = {
        {"text file", "Paths are not a valid barcode (FAIL)\r", nullptr},
        {"empty file", "", nullptr},
        {"database without the table", "", "create table other (x)"},
        {"truncated database header", "SQLite format 3", nullptr},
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
        EXPECT_FALSE(load.detail.empty());
        EXPECT_FALSE(findResult(db, "1"));
        EXPECT_EQ(readFile(db), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                  1);  // no journal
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
    EXPECT_EQ(namesIn(dir.path()), writing);
    sqlite3_close(writer);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"results.db"});
}

// A plug-in killed while writing leaves its "-wal" and "-shm" as they were;
// the "-shm" may then go too (a clean-up, a copy of the folder).  The log's
// rows are read all the same, and nothing is made beside the database: it is
// read from a private copy, which is gone once each read ends.
TEST(ResultsStore, ALogLeftByAKilledWriterIsReadWithNoFileMadeBesideIt) {
    TempDir writing, dir;
    writeResultsDatabase(writing / "results.db", threeRows());
    testing::runSql(writing / "results.db", "pragma journal_mode=wal");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open((writing / "results.db").c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "pragma wal_autocheckpoint=0;"
                           "insert into results_store values (4, 'd', 'Fourth.pdf', 'PASS', 'Code is 39');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // What the disk holds at the moment the writer dies, without its "-shm".
    for (const char* name : {"results.db", "results.db-wal"}) fs::copy_file(writing / name, dir / name);
    sqlite3_close(writer);
    const fs::path db = dir / "results.db";
    const std::set<std::string> left = namesIn(dir.path());
    const std::string before = readFile(db), logBefore = readFile(dir / "results.db-wal");

    // The private copies go under TMPDIR: one of the test's own, to see them go.
    TempDir temporary;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keptTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    readEveryWay(db, 4);
    EXPECT_EQ(findResult(db, "4")->document, "Fourth.pdf");
    EXPECT_TRUE(namesIn(temporary.path()).empty());
    // A pager keeps its one copy from page to page, and lets it go with the table's end.
    ResultsPager pager(db);
    EXPECT_EQ(pager.next(3).records.size(), 3u);
    const std::set<std::string> copies = namesIn(temporary.path());
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(pager.next(1).records.at(0).id, "4");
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

}  // namespace
}  // namespace proofdesk
