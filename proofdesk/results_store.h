// The verification-results database "results.db" that the host plug-ins write:
// table results_store (id, datetime, document, grade, results). proofdesk only
// reads it: the file is opened read-only, never created, nothing is made beside
// it (see open in the source for how a database being written is read), and
// every statement is a constant text with bound parameters.  Only regular files
// are opened; an empty file is a store that holds no results yet.
//
// A value can be of any size (a plug-in may store a report of hundreds of
// megabytes, more than SQLite lets a statement load): each value is read only
// up to a bound, its first bytes, and a value longer than that says so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace proofdesk {

// One stored result, every value as the database gives it as text (NULL is
// empty), each at most as long as the reader's bounds.
struct ResultRecord {
    std::string id;
    std::string datetime;
    std::string document;
    std::string grade;
    std::string results;
    // For each value above, in that order, that was longer than its bound: its
    // whole size in bytes (the value holds its first bytes, ending on a whole
    // UTF-8 character).  0 for a value read whole.
    std::array<std::uint64_t, 5> wholeSize{};

    bool cut() const {
        for (std::uint64_t size : wholeSize)
            if (size != 0) return true;
        return false;
    }
};

// How many bytes of a value are read: the report and every other value.
struct ValueBounds {
    std::size_t results;
    std::size_t others;
};
// The list derives its "Read Value" from the report's first two lines.
inline constexpr ValueBounds kListBounds{4096, 4096};
// The result page shows the report's tables: far more than any report holds
// (a few kilobytes), far less than a text control can lay out on one line.
inline constexpr ValueBounds kPageBounds{64 * 1024, 4096};

enum class StoreStatus {
    Read,        // every record was read (there may be none)
    Missing,     // no file at the path
    Unreadable,  // the file could not be opened or read; records holds those read before the error
};

struct ResultsLoad {
    StoreStatus status = StoreStatus::Read;
    std::vector<ResultRecord> records;  // in the order the database returns them
    std::string detail;                 // what went wrong, for the message
    // A plug-in stopped in the middle of writing, and what it was writing is
    // not among the records, which are those it had committed: the rollback
    // journal left beside the database holds a transaction it never finished,
    // or the write-ahead log ends in frames of a transaction it never
    // committed while no process is connected to the store.  A journal or log
    // that holds no such work says nothing: garbage, a header alone, or a log
    // whose frames are all committed (read whole, every row is listed, whether
    // or not the database holds its pages yet).
    bool writerInterrupted = false;
};

// Every record of results_store, in table order ("select * from results_store").
ResultsLoad loadResults(const std::filesystem::path& database, ValueBounds bounds = kPageBounds);

struct KeptRead;

// results_store a page at a time, in the order of its rows (rowid order, as
// "select *" gives them).  Each page is read through a connection of its own:
// nothing is held between pages, so a plug-in can go on writing, and rows it
// adds at the end come with later pages.  The first page of a table of any
// size comes as fast as a small one.  What is kept between pages, while the
// files it comes from stay as they were: the private copy of a database whose
// writer was killed (see open in the source), and what its log was found to
// hold; it goes when the table ends or the pager does.
class ResultsPager {
   public:
    explicit ResultsPager(std::filesystem::path database, ValueBounds bounds = kListBounds);
    // Up to count more records.  Fewer than count (or a status other than
    // Read) ends the table: done() from then on, and next gives nothing.
    ResultsLoad next(std::size_t count);
    bool done() const { return done_; }

   private:
    std::filesystem::path database_;
    ValueBounds bounds_;
    std::optional<long long> lastRowid_;  // none before the first page
    std::size_t read_ = 0;
    bool done_ = false;
    std::shared_ptr<KeptRead> kept_;
};

// The first record whose id equals the given text, passed as a bound parameter.
// Empty when the database is missing or unreadable or holds no such record.
std::optional<ResultRecord> findResult(const std::filesystem::path& database, std::string_view id,
                                       ValueBounds bounds = kPageBounds);

}  // namespace proofdesk
