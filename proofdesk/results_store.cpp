#include "proofdesk/results_store.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

namespace proofdesk {

namespace fs = std::filesystem;

// A private copy of a database and of the log or journal beside it, in a
// folder of this process's own under the system's temporary folder (mode
// 0700), removed with what it holds when the copy goes; and what the
// originals were when it was made (their sizes and times): while they stay
// so, the copy serves.
struct PrivateCopy {
    PrivateCopy() = default;
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    ~PrivateCopy() {
        if (folder.empty()) return;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    fs::path database;      // the copied database
    std::string companion;  // "-wal" or "-journal"
    std::string source;     // the originals' sizes and times
    // The log or journal copied holds a transaction its writer never
    // finished (judged before SQLite reads the copy: a rollback empties the
    // journal).
    bool unfinishedWork = false;
};

// What a pager keeps from one page to the next: the private copy it reads,
// and what a log read in place was found to hold, with the sizes and times
// of the files it was judged from.
struct KeptRead {
    std::shared_ptr<PrivateCopy> copy;
    std::string logSource;
    bool logUnfinished = false;
};

namespace {

// A plug-in may be writing when we read; wait briefly for its lock.
constexpr int kBusyTimeoutMs = 1000;

constexpr std::array<const char*, 5> kColumns = {"id", "datetime", "document", "grade", "results"};

std::string signature(const fs::path& database, std::string_view companion) {
    std::string out = database.string();
    for (const fs::path& p : {database, fs::path(database.string() + std::string(companion))}) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        const auto time = fs::last_write_time(p, ec).time_since_epoch().count();
        out += '|' + std::to_string(size) + ':' + std::to_string(time);
    }
    return out;
}

// Copies the database and its companion file into a new private folder.  The
// originals may change while they are copied (a writer coming back); a copy
// that does not match them as they are afterwards is taken again.
std::shared_ptr<PrivateCopy> makeCopy(const fs::path& database, std::string_view companion,
                                      std::string& detail) {
    auto copy = std::make_shared<PrivateCopy>();
    copy->companion = companion;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "proofdesk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        detail = std::string("no private copy could be made: ") + std::strerror(errno);
        return nullptr;
    }
    copy->folder = pattern;
    copy->database = copy->folder / "results.db";
    const fs::path companionCopy = copy->database.string() + std::string(companion);
    for (int attempt = 0; attempt < 3; ++attempt) {
        copy->source = signature(database, companion);
        const auto options = fs::copy_options::overwrite_existing;
        fs::copy_file(database, copy->database, options, ec);
        if (!ec) fs::copy_file(database.string() + std::string(companion), companionCopy, options, ec);
        if (ec) {
            detail = "no private copy could be made: " + ec.message();
            return nullptr;
        }
        if (signature(database, companion) == copy->source) return copy;
    }
    detail = "it kept changing while it was copied";
    return nullptr;
}

class Connection {
   public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db_); }  // before the copy it may read goes
    void close() {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    std::shared_ptr<PrivateCopy> copy_;
    sqlite3* db_ = nullptr;
    // A writer stopped part way through a transaction, and none is at work
    // now: what it was writing is not in what this connection reads.
    bool writerInterrupted = false;
};

class Statement {
   public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* stmt_ = nullptr;
};

// What went wrong in the call that answered rc, in SQLite's words.  A call
// can fail without leaving its message on the connection (SQLite then still
// holds the last one, "not an error" after a success): the code's own text
// stands in for it.
std::string failure(sqlite3* db, int rc) {
    const auto isError = [](int code) {
        const int primary = code & 0xFF;
        return primary != SQLITE_OK && primary != SQLITE_ROW && primary != SQLITE_DONE;
    };
    if (db && isError(sqlite3_errcode(db))) return sqlite3_errmsg(db);
    return sqlite3_errstr(isError(rc) ? rc : SQLITE_ERROR);
}

bool sameIgnoringCase(const char* a, const char* b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

// A "file:" URI for a path: everything but unreserved characters and '/' is
// percent-encoded, so '?', '#' and '%' in a folder name stay part of the path.
std::string fileUri(const fs::path& path, std::string_view query) {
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
    return uri + "?" + std::string(query);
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

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t littleEndian32(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

bool validPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// Reads exactly size bytes at offset; false when the file is shorter.
bool readAt(std::ifstream& in, std::uint64_t offset, unsigned char* into, std::size_t size) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size)));
}

// Whether a write-ahead log ends in a transaction its writer never
// committed: frames after the last commit frame.  Read as SQLite reads a log:
// a header with its checksum, then frames while each carries the header's
// salts and the running checksum; the first that does not ends the log.
// Committed frames that no checkpoint has carried into the database yet are
// no unfinished work: every reader sees them, so every row they hold is
// listed.  A log of garbage or of a header alone holds none either.
bool logEndsInUnfinishedTransaction(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    unsigned char header[32];
    if (!readAt(in, 0, header, sizeof header)) return false;
    const std::uint32_t magic = bigEndian32(header);
    if ((magic & ~1u) != 0x377F0682u || bigEndian32(header + 4) != 3007000u) return false;
    const std::uint32_t pageSize = bigEndian32(header + 8);
    if (!validPageSize(pageSize)) return false;
    // The checksums add up the log's 32-bit words in the byte order its magic names.
    const bool bigEndianSums = (magic & 1u) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    const auto add = [&](const unsigned char* data, std::size_t size) {
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            s0 += (bigEndianSums ? bigEndian32(data + i) : littleEndian32(data + i)) + s1;
            s1 += (bigEndianSums ? bigEndian32(data + i + 4) : littleEndian32(data + i + 4)) + s0;
        }
    };
    add(header, 24);
    if (s0 != bigEndian32(header + 24) || s1 != bigEndian32(header + 28)) return false;

    bool pending = false;  // frames written since the last commit
    std::vector<unsigned char> frame(24 + pageSize);
    for (std::uint64_t at = 32; readAt(in, at, frame.data(), frame.size()); at += frame.size()) {
        if (bigEndian32(frame.data()) == 0 || std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
        add(frame.data(), 8);
        add(frame.data() + 24, pageSize);
        if (s0 != bigEndian32(frame.data() + 16) || s1 != bigEndian32(frame.data() + 20)) break;
        pending = bigEndian32(frame.data() + 4) == 0;  // a commit frame ends a transaction
    }
    return pending;
}

// The name of the super-journal a rollback journal points to, as SQLite reads
// it from the journal's end (its length, checksum and the journal magic after
// it); empty when there is none.  A transaction over several databases writes
// one in each journal: it commits when that super-journal is deleted.
std::string superJournalName(std::ifstream& in, std::uintmax_t size) {
    static constexpr unsigned char kMagic[8] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
    constexpr std::uint32_t kLongestPath = 512;  // what SQLite's file system layer allows
    unsigned char tail[16];
    if (size < 16 || !readAt(in, size - 16, tail, sizeof tail) || std::memcmp(tail + 8, kMagic, 8) != 0)
        return {};
    const std::uint32_t length = bigEndian32(tail);
    if (length == 0 || length > kLongestPath || length > size - 16) return {};
    std::string name(length, '\0');
    if (!readAt(in, size - 16 - length, reinterpret_cast<unsigned char*>(name.data()), length)) return {};
    // The checksum adds the name's bytes as chars, as SQLite does.
    std::uint32_t sum = bigEndian32(tail + 4);
    for (char ch : name) sum -= static_cast<std::uint32_t>(static_cast<int>(ch));
    if (sum != 0) return {};
    return std::string(name.c_str());  // up to its first NUL, as SQLite uses it
}

// Whether a rollback journal that SQLite takes for a hot one holds the pages
// of a transaction its writer never finished: SQLite's journal header (its
// magic, a page count other than 0, sizes it can hold) and at least one page
// record after it.  A writer syncs that header before it changes the
// database, so a journal without it (garbage, or one whose header is still
// blank) left the database as it was committed.  One whose super-journal is
// gone belongs to a transaction over several databases that committed (its
// writer stopped before it deleted this journal): SQLite keeps its changes.
bool journalHoldsUnfinishedWork(const fs::path& journal) {
    static constexpr unsigned char kMagic[8] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
    std::ifstream in(journal, std::ios::binary);
    unsigned char header[28];
    if (!readAt(in, 0, header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false;
    const std::uint32_t records = bigEndian32(header + 8);
    const std::uint32_t sectorSize = bigEndian32(header + 20);
    const std::uint32_t pageSize = bigEndian32(header + 24);
    if (records == 0 || !validPageSize(pageSize) || sectorSize < 32 || sectorSize > 65536 ||
        (sectorSize & (sectorSize - 1)) != 0)
        return false;
    // A page record: its number, the page, a checksum.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(journal, ec);
    if (ec || size < std::uintmax_t{sectorSize} + pageSize + 8) return false;
    const std::string super = superJournalName(in, size);
    if (super.empty()) return true;
    // SQLite's test: a file of something in it, or anything that is no regular file.
    struct stat st {};
    return ::stat(super.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Whether any process, this one too, may be connected to the store: holds a
// lock on the database file or on its index ("-shm"), or a lock folder
// ("results.db.lock") stands beside it.  Every open connection to a database
// in write-ahead-log mode holds a shared lock on its file, one in exclusive
// locking mode holds its lock for as long as it is open, and a writer of the
// default mode holds one while it writes.  Read from the kernel's table of
// locks by the files' inode numbers (a lock on another file system's inode
// of the same number counts too), so that no descriptor of the database is
// opened here: closing one would drop the locks this process holds on it.
// When the table cannot be read, the store is taken to be in use.
bool storeInUse(const fs::path& database) {
    if (present(database.string() + ".lock")) return true;
    std::vector<std::uint64_t> inodes;
    for (const std::string& file : {database.string(), database.string() + "-shm"}) {
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0) inodes.push_back(static_cast<std::uint64_t>(st.st_ino));
    }
    std::ifstream table("/proc/locks");
    if (!table) return true;
    // "1: POSIX  ADVISORY  READ 28389 fe:00:10952777 1073741826 1073742335"; a
    // lock someone waits for has "->" before its kind.
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        for (std::string field; fields >> field;) {
            if (std::count(field.begin(), field.end(), ':') != 2) continue;
            const std::string inode = field.substr(field.rfind(':') + 1);
            std::uint64_t number = 0;
            const auto [end, ec] = std::from_chars(inode.data(), inode.data() + inode.size(), number);
            if (ec == std::errc() && end == inode.data() + inode.size() &&
                std::find(inodes.begin(), inodes.end(), number) != inodes.end())
                return true;
            break;
        }
    }
    return !table.eof();  // a table that could not be read to its end
}

// The first read of a connection: it takes the shared lock, and so meets a
// rollback journal that a writer left behind.
int firstRead(sqlite3* db) {
    return sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
}

StoreStatus connect(Connection& c, const fs::path& file, std::string_view query, int flags,
                    std::string& detail) {
    const int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &c.db_, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        detail = failure(c.db_, rc);
        return StoreStatus::Unreadable;
    }
    sqlite3_extended_result_codes(c.db_, 1);
    sqlite3_busy_timeout(c.db_, kBusyTimeoutMs);
    return StoreStatus::Read;
}

// Opens an existing database read-only. Never creates the file: no
// SQLITE_OPEN_CREATE, and the URI says mode=ro as well.  Nothing is made beside
// it either.
//
// A database in write-ahead-log mode whose "-wal" file is absent has every
// committed transaction in its main file, but any connection to it, a
// read-only one too, would make "-wal" and "-shm" next to it: it is read as
// immutable (no locks, no log).  While a plug-in writes, its "-wal" (and
// "-shm") are there: the connection reads through them, taking the usual
// shared locks, and sees every committed transaction; it makes no file of its
// own.
//
// A "-wal" without its "-shm" (a plug-in killed while it wrote, and the index
// cleaned up since; or a log of no use at all) is read from a private copy,
// whatever the log holds and whatever mode the header names: SQLite takes up
// any "-wal" beside a database, and reading it in place would make "-shm"
// beside it (or, beside an empty file, delete the log).  In the default
// (rollback) mode, a "-journal" that SQLite takes for a hot one holds, when a
// writer was killed in its transaction, the pages as they were before it,
// whose changes may already be in the main file: only rolling that journal
// back gives the committed rows (the main file alone may show rows never
// committed, or be inconsistent), and a rollback is a write.  Either way the
// database and that file are copied into a private temporary folder and the
// copy is read (the log replayed, the journal rolled back, there); the copy
// goes with the connection or, for a pager, when the table ends.  Each read
// opens afresh, so a writer that starts later is seen then.
//
// A writer is said to be interrupted only where what it was writing is left
// out of what is read: a hot journal that holds its unfinished transaction
// (SQLite takes a journal for hot only when no writer holds the store), or a
// log, read in place or from a copy, that ends in frames of a transaction
// never committed while no process is connected to the store (a writer in
// exclusive locking mode keeps no "-shm" and may be writing still).  A log
// whose every frame is committed is read whole: nothing is left out.
StoreStatus open(const fs::path& database, Connection& c, std::string& detail, KeptRead* kept = nullptr) {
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

    // A copy kept from an earlier read serves while its originals stay as they were.
    const auto reuse = [&](std::string_view companion) {
        if (!kept || !kept->copy || kept->copy->companion != companion ||
            kept->copy->source != signature(absolute, companion))
            return false;
        c.copy_ = kept->copy;
        return true;
    };
    const auto readCopy = [&](std::string_view companion, int flags) {
        if (!reuse(companion)) {
            c.copy_ = makeCopy(absolute, companion, detail);
            if (!c.copy_) return StoreStatus::Unreadable;
            const fs::path companionCopy = c.copy_->database.string() + std::string(companion);
            c.copy_->unfinishedWork = companion == "-wal" ? logEndsInUnfinishedTransaction(companionCopy)
                                                          : journalHoldsUnfinishedWork(companionCopy);
            if (kept) kept->copy = c.copy_;
        }
        return connect(c, c.copy_->database, (flags & SQLITE_OPEN_READWRITE) ? "mode=rw" : "mode=ro", flags,
                       detail);
    };

    const bool walMode = walModeFile(absolute);
    const std::string log = absolute.string() + "-wal";
    const bool hasLog = present(log);
    const bool emptyFile = fs::file_size(absolute, ec) == 0 && !ec;
    if (hasLog && (!present(absolute.string() + "-shm") || emptyFile)) {
        // Judged before the copy is connected to; the copy holds no lock on the store.
        const bool inUse = storeInUse(absolute);
        const StoreStatus status = readCopy("-wal", SQLITE_OPEN_READONLY);
        c.writerInterrupted = status == StoreStatus::Read && c.copy_->unfinishedWork && !inUse;
        return status;
    }
    if (reuse("-journal")) {
        c.writerInterrupted = c.copy_->unfinishedWork;
        return connect(c, c.copy_->database, "mode=rw", SQLITE_OPEN_READWRITE, detail);
    }
    if (kept) kept->copy.reset();

    // A log with its index, read in place: judged before this connection takes its own locks.
    if (hasLog && !storeInUse(absolute)) {
        const std::string source = signature(absolute, "-wal");
        bool unfinished = false;
        if (kept && kept->logSource == source) {
            unfinished = kept->logUnfinished;
        } else {
            unfinished = logEndsInUnfinishedTransaction(log);
            if (kept) {
                kept->logSource = source;
                kept->logUnfinished = unfinished;
            }
        }
        c.writerInterrupted = unfinished;
    }
    const bool immutable = walMode && !hasLog;
    StoreStatus status =
        connect(c, absolute, immutable ? "mode=ro&immutable=1" : "mode=ro", SQLITE_OPEN_READONLY, detail);
    if (status != StoreStatus::Read || firstRead(c.db_) != SQLITE_READONLY_ROLLBACK) return status;

    // A journal that only a rollback can settle; the copy is read-write so
    // that the first read rolls it back there.
    c.close();
    status = readCopy("-journal", SQLITE_OPEN_READWRITE);
    if (status != StoreStatus::Read) return status;
    c.writerInterrupted = c.copy_->unfinishedWork;
    if (const int rc = firstRead(c.db_); rc != SQLITE_OK) {
        detail = failure(c.db_, rc);
        return StoreStatus::Unreadable;
    }
    return StoreStatus::Read;
}

// An SQL identifier, quoted.
std::string sqlName(std::string_view name) {
    std::string out = "\"";
    for (char ch : name) {
        out += ch;
        if (ch == '"') out += '"';
    }
    return out + "\"";
}

// Whether a query answers without a row (false also when it fails).
bool answersNothing(sqlite3* db, const char* sql) {
    Statement s;
    return sqlite3_prepare_v2(db, sql, -1, &s.stmt_, nullptr) == SQLITE_OK &&
           sqlite3_step(s.stmt_) == SQLITE_DONE;
}

// How the five values of results_store are read from a connection.
//
// A table with rowids in a UTF-8 database (the plug-ins' own table) is read a
// slice at a time: the rows' statement gives each value's type, and numbers
// (a few bytes) as they are; text and blobs are read through SQLite's blob
// handles, which read the bytes asked for and never load the rest of a value,
// however long (SQLite refuses to load a value of more than a gigabyte, which
// a plug-in built with another limit can store).  Any other table (without
// rowids, or a UTF-16 database) is read by the statement itself, each value
// cut there to its first characters: SQLite loads such a value whole to cut it.
class ValueReader {
   public:
    ValueReader(sqlite3* db, ValueBounds bounds) : db_(db), bounds_(bounds) {}
    ValueReader(const ValueReader&) = delete;
    ValueReader& operator=(const ValueReader&) = delete;
    ~ValueReader() {
        for (sqlite3_blob* b : blobs_) sqlite3_blob_close(b);
    }

    // Finds the five columns by name.  Read with storeEmpty() when the store
    // holds no results: a database with no results_store table (an empty file
    // is one: a store no plug-in has written to yet; so is one that holds
    // only tables of its own), or a results_store of no rows that lacks a
    // column.
    StoreStatus find(std::string& detail) {
        Statement s;
        if (const int rc = sqlite3_prepare_v2(db_, "select * from results_store", -1, &s.stmt_, nullptr);
            rc != SQLITE_OK) {
            detail = failure(db_, rc);
            // The schema was read and names no such table or view; a schema
            // that cannot be read, or a table that cannot be, is an error.
            if (answersNothing(db_,
                               "select 1 from sqlite_master where type in ('table', 'view') and "
                               "name = 'results_store' collate nocase")) {
                detail.clear();
                storeEmpty_ = true;
                return StoreStatus::Read;
            }
            return StoreStatus::Unreadable;
        }
        const int count = sqlite3_column_count(s.stmt_);
        for (size_t k = 0; k < kColumns.size(); ++k) {
            for (int i = 0; i < count && names_[k].empty(); ++i) {
                const char* name = sqlite3_column_name(s.stmt_, i);
                if (name && sameIgnoringCase(name, kColumns[k])) names_[k] = name;
            }
            if (names_[k].empty()) {
                if (answersNothing(db_, "select 1 from results_store limit 1")) {
                    storeEmpty_ = true;
                    return StoreStatus::Read;
                }
                detail = std::string("no column \"") + kColumns[k] + "\" in results_store";
                return StoreStatus::Unreadable;
            }
        }
        Statement e;
        const bool utf8 =
            sqlite3_prepare_v2(db_, "pragma encoding", -1, &e.stmt_, nullptr) == SQLITE_OK &&
            sqlite3_step(e.stmt_) == SQLITE_ROW &&
            sameIgnoringCase(reinterpret_cast<const char*>(sqlite3_column_text(e.stmt_, 0)), "UTF-8");
        // The rowid by one of its names that no column of the table takes
        // for its own (a column named "rowid" is not the rowid).
        for (const char* alias : {"rowid", "_rowid_", "oid"}) {
            bool taken = false;
            for (int i = 0; i < count && !taken; ++i) {
                const char* name = sqlite3_column_name(s.stmt_, i);
                taken = name && sameIgnoringCase(name, alias);
            }
            if (!taken) {
                rowid_ = alias;
                break;
            }
        }
        Statement r;
        const std::string probe = "select " + rowid_ + " from results_store limit 0";
        slices_ = utf8 && !rowid_.empty() &&
                  sqlite3_prepare_v2(db_, probe.c_str(), -1, &r.stmt_, nullptr) == SQLITE_OK;
        return StoreStatus::Read;
    }
    bool storeEmpty() const { return storeEmpty_; }
    bool byRowid() const { return slices_; }
    // The name the rowid goes by in this table's statements.
    const std::string& rowid() const { return rowid_; }

    // The select list of the rows' statement: the rowid first when the values
    // are read in slices.
    std::string columns() const {
        std::string sql = slices_ ? rowid_ : "";
        for (size_t k = 0; k < names_.size(); ++k) {
            const std::string q = sqlName(names_[k]);
            const std::string isText = "typeof(" + q + ") in ('text','blob')";
            if (!sql.empty()) sql += ", ";
            sql += "typeof(" + q + ")";
            if (slices_) {
                sql += ", case when typeof(" + q + ") in ('integer','real') then " + q + " end";
            } else {
                const std::string n = std::to_string(bound(k));
                sql += ", case when " + isText + " then substr(" + q + ", 1, " + n + ") else " + q + " end";
                sql += ", case when " + isText + " then length(" + q + ") end";
                sql += ", case when " + isText + " then length(cast(" + q + " as blob)) end";
            }
        }
        return sql;
    }
    std::string idColumn() const { return sqlName(names_[0]); }

    // The record of the statement's current row; false (with detail) when a value cannot be read.
    bool read(sqlite3_stmt* stmt, ResultRecord& r, std::string& detail) {
        std::string* values[] = {&r.id, &r.datetime, &r.document, &r.grade, &r.results};
        const int per = slices_ ? 2 : 4;
        const int first = slices_ ? 1 : 0;
        const sqlite3_int64 rowid = slices_ ? sqlite3_column_int64(stmt, 0) : 0;
        for (size_t k = 0; k < names_.size(); ++k) {
            const int at = first + per * static_cast<int>(k);
            const std::string_view type = text(stmt, at);
            std::string& value = *values[k];
            value.clear();
            if (type == "null") continue;
            if (!slices_ || (type != "text" && type != "blob")) {
                value = text(stmt, at + 1);
                if (!slices_ && (type == "text" || type == "blob")) {
                    const bool longer =
                        sqlite3_column_int64(stmt, at + 2) > static_cast<sqlite3_int64>(bound(k));
                    if (longer || value.size() > bound(k)) {
                        r.wholeSize[k] = static_cast<std::uint64_t>(sqlite3_column_int64(stmt, at + 3));
                        cut(value, bound(k));
                    }
                }
                continue;
            }
            if (!slice(k, rowid, value, r.wholeSize[k], detail)) return false;
        }
        return true;
    }

   private:
    std::size_t bound(size_t k) const { return k == 4 ? bounds_.results : bounds_.others; }

    static std::string_view text(sqlite3_stmt* stmt, int column) {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        if (!t) return {};
        return {reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
    }

    // Keeps the first bytes of a value that was longer than its bound: at most
    // bound bytes, ending before a UTF-8 character the cut left incomplete.
    static void cut(std::string& value, std::size_t bound) {
        if (value.size() > bound) value.resize(bound);
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(value[i]); };
        for (size_t back = 1; back <= 3 && back <= value.size(); ++back) {
            const unsigned char b = byte(value.size() - back);
            if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
            const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (length > back) value.resize(value.size() - back);
            break;
        }
    }

    // The first bytes of value k of the row through its blob handle.
    bool slice(size_t k, sqlite3_int64 rowid, std::string& value, std::uint64_t& whole, std::string& detail) {
        sqlite3_blob*& blob = blobs_[k];
        const int rc =
            blob ? sqlite3_blob_reopen(blob, rowid)
                 : sqlite3_blob_open(db_, "main", "results_store", names_[k].c_str(), rowid, 0, &blob);
        if (rc != SQLITE_OK) {
            detail = failure(db_, rc);
            sqlite3_blob_close(blob);
            blob = nullptr;
            return false;
        }
        // The size is kept as 32 bits unsigned in the file; the handle gives it as an int.
        const std::uint64_t size = static_cast<std::uint32_t>(sqlite3_blob_bytes(blob));
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, bound(k)));
        value.resize(wanted);
        if (wanted > 0) {
            if (const int read = sqlite3_blob_read(blob, value.data(), static_cast<int>(wanted), 0);
                read != SQLITE_OK) {
                detail = failure(db_, read);
                return false;
            }
        }
        if (size > bound(k)) {
            whole = size;
            cut(value, bound(k));
        }
        return true;
    }

    sqlite3* db_;
    ValueBounds bounds_;
    std::array<std::string, 5> names_;
    std::array<sqlite3_blob*, 5> blobs_{};
    std::string rowid_;
    bool slices_ = false;
    bool storeEmpty_ = false;
};

}  // namespace

ResultsLoad loadResults(const fs::path& database, ValueBounds bounds) {
    ResultsPager pager(database, bounds);
    return pager.next(std::numeric_limits<std::size_t>::max());
}

ResultsPager::ResultsPager(fs::path database, ValueBounds bounds)
    : database_(std::move(database)), bounds_(bounds) {}

ResultsLoad ResultsPager::next(std::size_t count) {
    ResultsLoad out;
    if (done_ || count == 0) return out;
    Connection c;
    if (!kept_) kept_ = std::make_shared<KeptRead>();
    out.status = open(database_, c, out.detail, kept_.get());
    out.writerInterrupted = c.writerInterrupted;
    ValueReader reader(c.db_, bounds_);
    if (out.status == StoreStatus::Read) out.status = reader.find(out.detail);
    if (out.status != StoreStatus::Read || reader.storeEmpty()) {
        done_ = true;
        kept_.reset();
        return out;
    }
    // Rows after the last one read, by rowid: each page is a seek, however far
    // down the table.  A table without rowids is paged by its position.
    // The first page starts at the table's start, not after some least
    // rowid: every rowid, the least one a table can hold too, is a row's.
    Statement s;
    std::string sql = "select " + reader.columns() + " from results_store";
    if (reader.byRowid()) {
        if (lastRowid_) sql += " where " + reader.rowid() + " > ?1";
        sql += " order by " + reader.rowid() + " limit ?2";
    } else {
        sql += " limit ?2 offset ?1";
    }
    if (const int rc = sqlite3_prepare_v2(c.db_, sql.c_str(), -1, &s.stmt_, nullptr); rc != SQLITE_OK) {
        out.status = StoreStatus::Unreadable;
        out.detail = failure(c.db_, rc);
        done_ = true;
        kept_.reset();
        return out;
    }
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<sqlite3_int64>::max());
    if (!reader.byRowid()) {
        sqlite3_bind_int64(s.stmt_, 1, static_cast<sqlite3_int64>(read_));
    } else if (lastRowid_) {
        sqlite3_bind_int64(s.stmt_, 1, *lastRowid_);
    }
    sqlite3_bind_int64(s.stmt_, 2, count >= kMax ? -1 : static_cast<sqlite3_int64>(count));
    for (;;) {
        const int rc = sqlite3_step(s.stmt_);
        if (rc == SQLITE_DONE) break;
        ResultRecord r;
        if (rc != SQLITE_ROW || !reader.read(s.stmt_, r, out.detail)) {
            out.status = StoreStatus::Unreadable;
            if (rc != SQLITE_ROW) out.detail = failure(c.db_, rc);
            break;
        }
        if (reader.byRowid()) lastRowid_ = sqlite3_column_int64(s.stmt_, 0);
        ++read_;
        out.records.push_back(std::move(r));
    }
    if (out.status != StoreStatus::Read || out.records.size() < count) {
        done_ = true;
        kept_.reset();  // the copy goes with the connection
    }
    return out;
}

std::optional<ResultRecord> findResult(const fs::path& database, std::string_view id, ValueBounds bounds) {
    // A row tag is never longer than this; the bound length is an int.
    if (id.size() > 1000000) return std::nullopt;
    Connection c;
    std::string detail;
    if (open(database, c, detail) != StoreStatus::Read) return std::nullopt;
    ValueReader reader(c.db_, bounds);
    if (reader.find(detail) != StoreStatus::Read || reader.storeEmpty()) return std::nullopt;
    Statement s;
    const std::string sql =
        "select " + reader.columns() + " from results_store where " + reader.idColumn() + " = ?1 limit 1";
    if (sqlite3_prepare_v2(c.db_, sql.c_str(), -1, &s.stmt_, nullptr) != SQLITE_OK) return std::nullopt;
    const char* text = id.empty() ? "" : id.data();  // a null pointer would bind NULL, not ''
    if (sqlite3_bind_text(s.stmt_, 1, text, static_cast<int>(id.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        return std::nullopt;
    }
    if (sqlite3_step(s.stmt_) != SQLITE_ROW) return std::nullopt;
    ResultRecord r;
    if (!reader.read(s.stmt_, r, detail)) return std::nullopt;
    return r;
}

}  // namespace proofdesk
