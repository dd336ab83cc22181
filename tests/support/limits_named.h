// The ways out a refusal names with a number, read as a user reads them:
// "Raise the height to at least 30.5 mm or lower the size to at most 370 %",
// "so the text size can be no less than 8 points", and those that hold only
// together, "raise the size to at least 40 % and the height to at least
// 12 mm (neither alone builds it)".
#pragma once

#include <string>
#include <vector>

namespace ludmark::test {

// What a limit bounds, and in what: the text size in points, the size in
// percent, the height in millimetres, the bars' own height in millimetres
// (typed as a negative height).
enum class Limited { kTextSize, kSize, kHeight, kBarsHeight };

struct NamedLimit {
    Limited what = Limited::kSize;
    bool atLeast = false;  // "at least" or "no less than"; false: "at most"
    std::string value;     // the number as written
};

// One way out: a limit, or the limits the message names together (a
// comma or an "and" between them, no other way between).
struct NamedWay {
    std::vector<NamedLimit> limits;
    std::string words;  // as written, from its verb (where it has one) to its last unit
};

// Every way the message names, in the order it names them.
std::vector<NamedWay> waysNamed(const std::string& message);

}  // namespace ludmark::test
