// Test fixtures: verification reports written by hand in the verifier's line
// layout (CR-separated, most pieces beginning with CR), result databases built
// with the sqlite3 C API, and temporary folders.
#pragma once

#include <QColor>
#include <QProcess>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "proofdesk/appearance.h"

namespace proofdesk::testing {

// An appearance the test sets: light or dark, and the fill colour of dark mode.
class FixedAppearance : public Appearance {
   public:
    bool dark = false;
    QColor fill{0x28, 0x2A, 0x2E};
    bool isDarkMode() const override { return dark; }
    QColor fillColor() const override { return fill; }
};

// A decoded EAN-13 symbol that passed, as a path-list run reports it (with both tables).
std::string ean13PassReport();
// A decoded Codabar symbol: no sizing line and no tables after the two "+- mic" lines.
std::string codabarReport();
// A run that found no barcode: one line.
std::string failureReport();

struct FixtureRow {
    std::string id;  // bound as an integer when it is all digits (a '-' may lead)
    std::string datetime;
    std::string document;
    std::string grade;
    std::string results;
};

// The three rows: EAN-13 PASS, Codabar, a failure line.
std::vector<FixtureRow> threeRows();

// Makes a results database at path (replacing any file there) with table
// results_store (id INTEGER PRIMARY KEY, datetime, document, grade, results).
void writeResultsDatabase(const std::filesystem::path& path, const std::vector<FixtureRow>& rows);

// Writes, byte by byte in SQLite's file format, a database of 64 KiB pages
// whose table results_store (id INTEGER PRIMARY KEY, datetime, document,
// grade, results) holds one row, id 1: its report is resultsStart followed by
// NUL bytes up to resultsSize bytes, so the row can be larger than this
// SQLite lets any statement load (1,000,000,000 bytes), as a plug-in built
// with a higher limit stores it.  The report's long tail lies in overflow
// pages that hold only their link, so the file is sparse: 2 GB of report
// takes some 120 MB of disk.
void writeHugeRowDatabase(const std::filesystem::path& path, std::string_view document,
                          std::string_view resultsStart, std::uint64_t resultsSize);

// Leaves at database (and its "-journal") the threeRows() database (or rows)
// as a plug-in killed in the middle of a transaction leaves it, in the
// default (rollback journal) mode: the transaction changes the first
// record's document to "Uncommitted.pdf" and adds "Uncommitted too.pdf", and
// its change to the first record is already in the main file.  Synced, the
// journal's header counts its pages; unsynced (as a writer with synchronous
// off leaves it), it says "up to the end".
void leaveInterruptedWrite(const std::filesystem::path& database, bool synced = false);
void leaveInterruptedWrite(const std::filesystem::path& database, bool synced,
                           const std::vector<FixtureRow>& rows);

// Leaves at database (and its "-journal") the threeRows() database as a
// plug-in writing one transaction over two databases leaves it, killed after
// each journal named the transaction's super-journal ("results.db-mj0123ABCD"
// beside it).  Committed: the super-journal is gone and the database holds
// the whole transaction (the changes of leaveInterruptedWrite), which
// stands.  Not committed: the super-journal lists this journal, and the
// database holds what spilled; a rollback undoes it.
void leaveJournalOfATwoStoreTransaction(const std::filesystem::path& database, bool committed);

// Leaves at database (and its "-journal") the threeRows() database as a
// plug-in killed early in a transaction leaves it: its journal holds the page
// it was about to change, under a header still blank (it syncs the header
// only before it writes the database), and the main file is as committed.
void leaveUnsyncedJournal(const std::filesystem::path& database);

// What a plug-in in write-ahead-log mode, killed after committing a record
// "Fourth.pdf", leaves in its log: the record only there, no checkpoint has
// carried it into the database (Committed); the record in the database too,
// the log kept (Checkpointed); or, after it, frames of a transaction it never
// committed, as leaveInterruptedWrite's (Unfinished).
enum class LogLeft { Committed, Checkpointed, Unfinished };
// Leaves at database (and its "-wal", and its "-shm" when withIndex) the
// threeRows() database (or rows) so.
void leaveLog(const std::filesystem::path& database, LogLeft left, bool withIndex);
void leaveLog(const std::filesystem::path& database, LogLeft left, bool withIndex,
              const std::vector<FixtureRow>& rows);

// Leaves at database (and its "-wal") the threeRows() database in write-ahead-log
// mode as a plug-in killed after committing record 4 ("Fourth.pdf") leaves it,
// once its "-shm" is gone too (a clean-up, a copy of the folder): record 4 is
// only in the log.
void leaveLogWithoutIndex(const std::filesystem::path& database);

// A plug-in at work on the results database at database (a results store in
// rollback mode), in another process: in exclusive locking mode and
// write-ahead-log mode (so it keeps no "-shm"), it has committed "Fourth.pdf"
// and is in the middle of leaveInterruptedWrite's transaction, whose frames
// have spilled into its log.  It goes, as if killed, with stop() or with the
// object.  The process is this test program, started with
// "--hold-store DATABASE" (holdStoreWriting).
class StoreWriter {
   public:
    explicit StoreWriter(const std::filesystem::path& database);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;
    void stop();

   private:
    QProcess process_;
};
// The writer's side: writes, says "writing", waits for its input to end and
// leaves at once.  Returns only when it could not write.
int holdStoreWriting(const std::filesystem::path& database);

// Runs SQL on the database at path, creating it when missing.
void runSql(const std::filesystem::path& path, std::string_view sql);

void writeFile(const std::filesystem::path& path, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
   public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

   private:
    std::filesystem::path path_;
};

}  // namespace proofdesk::testing
