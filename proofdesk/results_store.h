// The verification-results database "results.db" that the host plug-ins write:
// table results_store (id, datetime, document, grade, results). proofdesk only
// reads it: the file is opened read-only, never created, and every statement is
// a constant text with bound parameters.
#pragma once

#include <filesystem>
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

// The first record whose id equals the given text, passed as a bound parameter.
// Empty when the database is missing or unreadable or holds no such record.
std::optional<ResultRecord> findResult(const std::filesystem::path& database, std::string_view id);

}  // namespace proofdesk
