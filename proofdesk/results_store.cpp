#include "proofdesk/results_store.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

namespace proofdesk {

namespace fs = std::filesystem;

namespace {

// A plug-in may be writing when we read; wait briefly for its lock.
constexpr int kBusyTimeoutMs = 1000;

constexpr std::array<const char*, 5> kColumns = {"id", "datetime", "document", "grade", "results"};

// A folder of this process's own under the system's temporary folder (mode
// 0700), removed with what it holds when the copy goes.
class PrivateCopy {
   public:
    PrivateCopy() = default;
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    ~PrivateCopy() {
        if (folder_.empty()) return;
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Copies the database and its "-wal" into a new private folder; the path
    // of the copied database, or empty (with detail) when it could not be made.
    fs::path make(const fs::path& database, std::string& detail) {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "proofdesk-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            detail = std::string("no private copy could be made: ") + std::strerror(errno);
            return {};
        }
        folder_ = pattern;
        const fs::path copy = folder_ / "results.db";
        fs::copy_file(database, copy, ec);
        if (!ec) fs::copy_file(database.string() + "-wal", copy.string() + "-wal", ec);
        if (ec) {
            detail = "no private copy could be made: " + ec.message();
            return {};
        }
        return copy;
    }

   private:
    fs::path folder_;
};

}  // namespace

// A private copy of a database and its log, and what the originals were when
// it was made (their sizes and times): while they stay so, the copy serves.
struct LogCopy {
    PrivateCopy copy;
    fs::path database;  // the copied database
    std::string source;
};

namespace {

std::string logSignature(const fs::path& database) {
    std::string out = database.string();
    for (const fs::path& p : {database, fs::path(database.string() + "-wal")}) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        const auto time = fs::last_write_time(p, ec).time_since_epoch().count();
        out += '|' + std::to_string(size) + ':' + std::to_string(time);
    }
    return out;
}

class Connection {
   public:
    ~Connection() { sqlite3_close_v2(db_); }  // before the copy it may read goes
    std::shared_ptr<LogCopy> copy_;
    sqlite3* db_ = nullptr;
};

class Statement {
   public:
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* stmt_ = nullptr;
};

bool sameIgnoringCase(const char* a, const char* b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

// A "file:" URI for a path: everything but unreserved characters and '/' is
// percent-encoded, so '?', '#' and '%' in a folder name stay part of the path.
std::string fileUri(const fs::path& path, bool immutable) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path.string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Whether the database file's header says write-ahead logging (its read and
// write versions, bytes 18 and 19, are 2).
bool walModeFile(const fs::path& database) {
    std::ifstream in(database, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::string_view(header, 16) == std::string_view("SQLite format 3\0", 16) && header[18] == 2 &&
           header[19] == 2;
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Opens an existing database read-only. Never creates the file: no
// SQLITE_OPEN_CREATE, and the URI says mode=ro as well.  Nothing is made beside
// it either.  A database in write-ahead-log mode whose "-wal" file is absent
// has every committed transaction in its main file, but any connection to it,
// a read-only one too, would make "-wal" and "-shm" next to it: it is read as
// immutable (no locks, no log).  While a plug-in writes, its "-wal" (and
// "-shm") are there: the connection reads through them, taking the usual
// shared locks, and sees every committed transaction; it makes no file of its
// own.  A "-wal" without its "-shm" is what a writer that was killed leaves:
// the log holds committed transactions the main file lacks, and reading it in
// place would make "-shm" beside it.  The database and its log are then
// copied into a private temporary folder and the copy is read (the log
// replayed there); the copy goes with the connection.  Each read opens afresh,
// so a writer that starts later is seen then.
StoreStatus open(const fs::path& database, Connection& c, std::string& detail,
                 std::shared_ptr<LogCopy>* kept = nullptr) {
    std::error_code ec;
    fs::file_status st = fs::status(database, ec);
    if (!fs::exists(st)) {
        detail = "no such file";
        return StoreStatus::Missing;
    }
    if (fs::is_directory(st)) {
        detail = "it is a folder";
        return StoreStatus::Unreadable;
    }
    // Not a pipe or a device: reading one may never end.
    if (!fs::is_regular_file(st)) {
        detail = "it is not a regular file";
        return StoreStatus::Unreadable;
    }
    fs::path absolute = fs::absolute(database, ec);
    if (ec) absolute = database;
    absolute = absolute.lexically_normal();
    const bool walMode = walModeFile(absolute);
    const bool hasLog = present(absolute.string() + "-wal");
    const bool immutable = walMode && !hasLog;
    if (walMode && hasLog && !present(absolute.string() + "-shm")) {
        const std::string source = logSignature(absolute);
        if (kept && *kept && (*kept)->source == source) {
            c.copy_ = *kept;
        } else {
            c.copy_ = std::make_shared<LogCopy>();
            c.copy_->source = source;
            c.copy_->database = c.copy_->copy.make(absolute, detail);
            if (c.copy_->database.empty()) return StoreStatus::Unreadable;
            if (kept) *kept = c.copy_;
        }
        absolute = c.copy_->database;
    } else if (kept) {
        kept->reset();
    }
    int rc = sqlite3_open_v2(fileUri(absolute, immutable).c_str(), &c.db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        detail = c.db_ ? sqlite3_errmsg(c.db_) : sqlite3_errstr(rc);
        return StoreStatus::Unreadable;
    }
    sqlite3_busy_timeout(c.db_, kBusyTimeoutMs);
    return StoreStatus::Read;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Finds the five columns by name; false (with the missing name) when one is absent.
bool findColumns(sqlite3_stmt* stmt, std::array<int, 5>& index, std::string& detail) {
    const int count = sqlite3_column_count(stmt);
    for (size_t k = 0; k < kColumns.size(); ++k) {
        index[k] = -1;
        for (int i = 0; i < count && index[k] < 0; ++i) {
            const char* name = sqlite3_column_name(stmt, i);
            if (name && sameIgnoringCase(name, kColumns[k])) index[k] = i;
        }
        if (index[k] < 0) {
            detail = std::string("no column \"") + kColumns[k] + "\" in results_store";
            return false;
        }
    }
    return true;
}

ResultRecord readRecord(sqlite3_stmt* stmt, const std::array<int, 5>& index) {
    return {columnText(stmt, index[0]), columnText(stmt, index[1]), columnText(stmt, index[2]),
            columnText(stmt, index[3]), columnText(stmt, index[4])};
}

// Steps through a prepared statement, appending one record a row to out; onRow
// sees each row first.  A step that fails or a missing column ends it as unreadable.
template <class OnRow>
void readRows(sqlite3* db, sqlite3_stmt* stmt, ResultsLoad& out, OnRow onRow) {
    std::array<int, 5> index{};
    bool columnsKnown = false;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            out.status = StoreStatus::Unreadable;
            out.detail = sqlite3_errmsg(db);
            break;
        }
        if (!columnsKnown && !(columnsKnown = findColumns(stmt, index, out.detail))) {
            out.status = StoreStatus::Unreadable;
            break;
        }
        onRow(stmt);
        out.records.push_back(readRecord(stmt, index));
    }
}

}  // namespace

ResultsLoad loadResults(const fs::path& database) {
    ResultsLoad out;
    Connection c;
    out.status = open(database, c, out.detail);
    if (out.status != StoreStatus::Read) return out;

    Statement s;
    if (sqlite3_prepare_v2(c.db_, "select * from results_store", -1, &s.stmt_, nullptr) != SQLITE_OK) {
        out.status = StoreStatus::Unreadable;
        out.detail = sqlite3_errmsg(c.db_);
        return out;
    }
    readRows(c.db_, s.stmt_, out, [](sqlite3_stmt*) {});
    return out;
}

ResultsPager::ResultsPager(fs::path database) : database_(std::move(database)) {}

ResultsLoad ResultsPager::next(std::size_t count) {
    ResultsLoad out;
    if (done_ || count == 0) return out;
    Connection c;
    out.status = open(database_, c, out.detail, &logCopy_);
    if (out.status != StoreStatus::Read) {
        done_ = true;
        logCopy_.reset();
        return out;
    }
    // Rows after the last one read, by rowid: each page is a seek, however far
    // down the table.  A table without rowids is paged by its position.
    Statement s;
    if (byRowid_ && sqlite3_prepare_v2(
                        c.db_, "select rowid, * from results_store where rowid > ?1 order by rowid limit ?2",
                        -1, &s.stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s.stmt_);
        s.stmt_ = nullptr;
        byRowid_ = false;
    }
    if (!byRowid_ && sqlite3_prepare_v2(c.db_, "select * from results_store limit ?2 offset ?1", -1, &s.stmt_,
                                        nullptr) != SQLITE_OK) {
        out.status = StoreStatus::Unreadable;
        out.detail = sqlite3_errmsg(c.db_);
        done_ = true;
        return out;
    }
    sqlite3_bind_int64(s.stmt_, 1, byRowid_ ? lastRowid_ : static_cast<sqlite3_int64>(read_));
    sqlite3_bind_int64(s.stmt_, 2, static_cast<sqlite3_int64>(count));
    readRows(c.db_, s.stmt_, out, [this](sqlite3_stmt* row) {
        if (byRowid_) lastRowid_ = sqlite3_column_int64(row, 0);
        ++read_;
    });
    if (out.status != StoreStatus::Read || out.records.size() < count) {
        done_ = true;
        logCopy_.reset();  // the copy goes with the connection
    }
    return out;
}

std::optional<ResultRecord> findResult(const fs::path& database, std::string_view id) {
    Connection c;
    std::string detail;
    if (open(database, c, detail) != StoreStatus::Read) return std::nullopt;
    Statement s;
    if (sqlite3_prepare_v2(c.db_, "select * from results_store where id = ?1", -1, &s.stmt_, nullptr) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    // A row tag is never longer than this; the bound length is an int.
    if (id.size() > 1000000) return std::nullopt;
    const char* text = id.empty() ? "" : id.data();  // a null pointer would bind NULL, not ''
    if (sqlite3_bind_text(s.stmt_, 1, text, static_cast<int>(id.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        return std::nullopt;
    }
    if (sqlite3_step(s.stmt_) != SQLITE_ROW) return std::nullopt;
    std::array<int, 5> index{};
    if (!findColumns(s.stmt_, index, detail)) return std::nullopt;
    return readRecord(s.stmt_, index);
}

}  // namespace proofdesk
