// The verification-results database "results.db" that the host plug-ins write:
// table results_store (id, datetime, document, grade, results). proofdesk only
// reads it: the file is opened read-only, never created, nothing is made beside
// it (see open in the source for how a database being written is read), and
// every statement is a constant text with bound parameters.  Only regular files
// are opened.
#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace proofdesk {

// One stored result, every value as the database gives it as text (NULL is empty).
struct ResultRecord {
    std::string id;
    std::string datetime;
    std::string document;
    std::string grade;
    std::string results;
};

enum class StoreStatus {
    Read,        // every record was read (there may be none)
    Missing,     // no file at the path
    Unreadable,  // the file could not be opened or read; records holds those read before the error
};

struct ResultsLoad {
    StoreStatus status = StoreStatus::Read;
    std::vector<ResultRecord> records;  // in the order the database returns them
    std::string detail;                 // what went wrong, for the message
};

// Every record of results_store ("select * from results_store").
ResultsLoad loadResults(const std::filesystem::path& database);

struct LogCopy;

// results_store a page at a time, in the order of its rows (rowid order, as
// "select *" gives them).  Each page is read through a connection of its own:
// nothing is held between pages, so a plug-in can go on writing, and rows it
// adds at the end come with later pages.  The first page of a table of any
// size comes as fast as a small one.  The one thing kept between pages is the
// private copy of a log a killed writer left (see open in the source), while
// the files it was made from stay as they were; it goes when the table ends
// or the pager does.
class ResultsPager {
   public:
    explicit ResultsPager(std::filesystem::path database);
    // Up to count more records.  Fewer than count (or a status other than
    // Read) ends the table: done() from then on, and next gives nothing.
    ResultsLoad next(std::size_t count);
    bool done() const { return done_; }

   private:
    std::filesystem::path database_;
    long long lastRowid_ = std::numeric_limits<long long>::min();
    std::size_t read_ = 0;
    bool byRowid_ = true;
    bool done_ = false;
    std::shared_ptr<LogCopy> logCopy_;
};

// The first record whose id equals the given text, passed as a bound parameter.
// Empty when the database is missing or unreadable or holds no such record.
std::optional<ResultRecord> findResult(const std::filesystem::path& database, std::string_view id);

}  // namespace proofdesk
