#include "proofdesk/report_text.h"

namespace proofdesk {

namespace {

constexpr char kCr = '\r';

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t findIgnoringCase(std::string_view text, std::string_view phrase, size_t from) {
    if (phrase.empty() || phrase.size() > text.size()) return std::string_view::npos;
    for (size_t i = from; i + phrase.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < phrase.size() && lowerAscii(text[i + k]) == lowerAscii(phrase[k])) ++k;
        if (k == phrase.size()) return i;
    }
    return std::string_view::npos;
}

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

bool contains(std::string_view text, std::string_view phrase) {
    return findIgnoringCase(text, phrase, 0) != std::string_view::npos;
}

constexpr std::string_view kCodeReads = "Code reads";
constexpr std::string_view kCodeIs = "Code is";
constexpr std::string_view kMeasurements = "Actual Measurements = +- mic 0";
constexpr std::string_view kDeviances = "Bar/Space Deviances = +- mic 0";
constexpr std::string_view kTablePrefix = "    ";

}  // namespace

std::string_view reportLine(std::string_view text, int n) {
    if (n < 1) return {};
    size_t start = 0;
    for (int line = 1; line < n; ++line) {
        size_t cr = text.find(kCr, start);
        if (cr == std::string_view::npos) return {};
        start = cr + 1;
    }
    size_t end = text.find(kCr, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view textAfter(std::string_view text, std::string_view phrase) {
    size_t at = findIgnoringCase(text, phrase, 0);
    if (at == std::string_view::npos) return {};
    size_t start = at + phrase.size();
    size_t next = findIgnoringCase(text, phrase, start);
    return text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
}

std::string_view readValue(std::string_view results) {
    std::string_view line1 = reportLine(results, 1);
    if (contains(line1, kCodeReads)) return textAfter(line1, kCodeReads);
    return textAfter(reportLine(results, 2), kCodeReads);
}

std::optional<ResultDetail> parseResultDetail(std::string_view results) {
    const std::string_view line1 = reportLine(results, 1);
    if (!contains(line1, kCodeReads) && !contains(line1, kCodeIs)) return std::nullopt;
    const std::string_view line2 = reportLine(results, 2);

    ResultDetail d;
    std::string_view reads = textAfter(line1, kCodeReads);
    d.values[1] = reads.empty() ? textAfter(line2, kCodeReads) : reads;
    std::string_view type = textAfter(line2, kCodeIs);
    d.values[0] = type.empty() ? textAfter(line1, kCodeIs) : type;
    d.values[2] = textAfter(reportLine(results, 4), "Symbol Length");
    d.values[3] = textAfter(reportLine(results, 5), "Code is Sized at");
    d.values[4] = textAfter(reportLine(results, 6), "BWR Measured As");
    d.values[5] = textAfter(reportLine(results, 7), "Bar Deviance");
    d.values[6] = reportLine(results, 8);

    std::string_view table = textAfter(results, kMeasurements);
    if (size_t cut = findIgnoringCase(table, kDeviances, 0); cut != std::string_view::npos) {
        table = table.substr(0, cut);
    }
    d.measurements = std::string(kTablePrefix) + std::string(trimmed(table));
    d.deviances = std::string(kTablePrefix) + std::string(trimmed(textAfter(results, kDeviances)));
    return d;
}

}  // namespace proofdesk
