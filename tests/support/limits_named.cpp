#include "tests/support/limits_named.h"

#include <regex>

namespace ludmark::test {

std::vector<NamedWay> waysNamed(const std::string& message) {
    // The verb, what is bounded, the bound, the number and its unit.
    static const std::regex kLimit(
        R"(((?:[Rr]aise|[Ll]ower) )?(the text size|the size|the bars' own height|the height) )"
        R"((to|can be) (at least|at most|no less than) ([0-9]+(?:\.[0-9]+)?) (points?|%|mm))");
    std::vector<NamedWay> ways;
    std::size_t wayStart = 0, lastEnd = 0;
    for (auto it = std::sregex_iterator(message.begin(), message.end(), kLimit); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const std::string subject = m[2].str(), unit = m[6].str();
        NamedLimit limit;
        if (subject == "the text size" && unit.starts_with("point"))
            limit.what = Limited::kTextSize;
        else if (subject == "the size" && unit == "%")
            limit.what = Limited::kSize;
        else if (subject == "the height" && unit == "mm")
            limit.what = Limited::kHeight;
        else if (subject == "the bars' own height" && unit == "mm")
            limit.what = Limited::kBarsHeight;
        else
            continue;  // a number in another unit: no limit of it
        limit.atLeast = m[4].str() != "at most";
        limit.value = m[5].str();
        const auto at = static_cast<std::size_t>(m.position(0));
        // Named with the one before: "... and the size ...", "... and raise
        // the height ...", or a comma with no verb of its own ("raise the
        // text size to at least 9 points, the size to at least 40 % and the
        // height ...").  A comma with a verb, an "or" or anything else
        // between them starts a way of its own.
        const std::string between = ways.empty() ? std::string() : message.substr(lastEnd, at - lastEnd);
        const bool together = !ways.empty() && (between == " and " || (between == ", " && !m[1].matched));
        if (together) {
            ways.back().limits.push_back(limit);
        } else {
            ways.push_back({{limit}, ""});
            wayStart = at;
        }
        lastEnd = at + static_cast<std::size_t>(m.length(0));
        ways.back().words = message.substr(wayStart, lastEnd - wayStart);
    }
    return ways;
}

}  // namespace ludmark::test
