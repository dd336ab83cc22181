/*
 * Splits a stored report into labelled values and two tables, then prepares the values for
 * display. parseResultDetail selects lines with reportLine, takes what follows a phrase with
 * textAfter and copies the pieces into a ResultDetail, which shownValues later formats with the
 * help of tidyNumbers. The returned string_views point into the caller's text, which must outlive
 * them; ResultDetail owns its strings.
 */
#include "proofdesk/report_text.h"

namespace proofdesk {

namespace {

constexpr char kCr = '\r';

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t findIgnoringCase(std::string_view text, std::string_view phrase, size_t from) {
    // An empty phrase counts as not found.
    if (phrase.empty() || phrase.size() > text.size()) return std::string_view::npos;
    for (size_t i = from; i + phrase.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < phrase.size() && lowerAscii(text[i + k]) == lowerAscii(phrase[k])) ++k;
        if (k == phrase.size()) return i;
    }
    return std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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
    d.lines[1] = reads.empty() ? 2 : 1;
    std::string_view type = textAfter(line2, kCodeIs);
    d.values[0] = type.empty() ? textAfter(line1, kCodeIs) : type;
    d.lines[0] = type.empty() ? 1 : 2;
    d.values[2] = textAfter(reportLine(results, 4), "Symbol Length");
    d.values[3] = textAfter(reportLine(results, 5), "Code is Sized at");
    d.values[4] = textAfter(reportLine(results, 6), "BWR Measured As");
    d.values[5] = textAfter(reportLine(results, 7), "Bar Deviance");
    d.values[6] = reportLine(results, 8);

    // The tables are searched for in the whole report, not at a fixed line. The measurements would
    // run on into the deviances, so they are cut at that heading; a missing heading leaves just
    // the four blanks.
    std::string_view table = textAfter(results, kMeasurements);
    if (size_t cut = findIgnoringCase(table, kDeviances, 0); cut != std::string_view::npos) {
        table = table.substr(0, cut);
    }
    d.measurements = std::string(kTablePrefix) + std::string(trimmed(table));
    d.deviances = std::string(kTablePrefix) + std::string(trimmed(textAfter(results, kDeviances)));
    return d;
}

std::string tidyNumbers(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // A number starts at a digit that follows no letter, digit or point.
        const bool starts =
            isDigit(text[i]) && (i == 0 || (!isLetterOrDigit(text[i - 1]) && text[i - 1] != '.'));
        // Digits inside a word or after a point are copied one by one, so "A10.500" passes through
        // unchanged.
        if (!starts) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && isDigit(text[end])) ++end;
        std::string number(text.substr(i, end - i));
        // A point belongs to the number only when a digit follows, so the full stop in "12." stays
        // in the text.
        if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
            size_t fractionEnd = end + 1;
            while (fractionEnd < text.size() && isDigit(text[fractionEnd])) ++fractionEnd;
            std::string_view fraction = text.substr(end + 1, fractionEnd - end - 1);
            while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
            // "0.0500" keeps "05" and becomes "0.05"; "3.000" has no fraction left and becomes
            // "3".
            if (!fraction.empty()) number += "." + std::string(fraction);
            end = fractionEnd;
        }
        // The minus was already copied to out as ordinary text, so it has to be taken back.
        // "-0.50" keeps its sign, because the point in "0.5" is not a zero.
        if (!out.empty() && out.back() == '-' && number.find_first_not_of('0') == std::string::npos) {
            out.pop_back();  // -0.00 is 0
            number = "0";
        }
        out += number;
        if (end < text.size() && text[end] == '%') {
            out += " %";
            ++end;
        }
        i = end;
    }
    return out;
}

std::array<std::string, 7> shownValues(const ResultDetail& detail) {
    std::array<std::string, 7> out;
    out[0] = trimmed(detail.values[0]);
    std::string_view data = detail.values[1];
    if (!data.empty() && data.front() == ' ') data.remove_prefix(1);
    out[1] = data;
    // Trimming comes first, so the padding around these four values goes before their numbers are
    // tidied.
    for (size_t k = 2; k <= 5; ++k) out[k] = tidyNumbers(trimmed(detail.values[k]));
    out[6] = detail.values[6];
    return out;
}

}  // namespace proofdesk
