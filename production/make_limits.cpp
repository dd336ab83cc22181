#include "production/make_limits.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "dispatch/typed_check.h"
#include "platform/utf8.h"
#include "production/import_run.h"
#include "production/make_event.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

enum RangeId : std::size_t {
    kSize,
    kHeight,
    kReduction,
    kPercent,
    kExMarg,
    kInset,
    kFSize,
    kLine,
    kBaseline,
    kImportLength,
    kImportItem,
    kImportStartLine,
    kImportNameField,
    kImportCount,
};

// The ranges.  Sizes, margins and text sizes follow what the main window's
// fields take (an inset or margin of at most 50 points, three digits before
// the point); the size goes beyond the window's 300 % for signs and pallet
// labels; the height is the event's own 200 mm cap.  Every bound keeps the
// drawing far from the limits of its whole-number arithmetic and of the
// numbers PostScript and PDF readers accept.
constexpr MakeNumberRange kRanges[] = {
    {"--size (Psiz)", false, 10, 1000, "magnification in percent"},
    {"--height (bHEI)", false, 0.01, 200, "millimetres; negative for the bars alone"},
    {"--bwr (bBwr)", true, -999, 999, "micrometres"},
    {"--colour (COLR) percentages", true, 0, 100, "percent"},
    {"--options ExMarg", true, 0, 50, "points"},
    {"--options Inset", true, 0, 50, "points"},
    {"--options FSize", true, 0, 999, "points; 0 sizes the text from the magnification"},
    {"--options Line", false, 0, 100, "points"},
    {"--options Baseline", false, -100, 100, "points"},
    {"--import LENGTH", true, 0, kMainCodeSize - 1, "characters"},
    {"--import ITEM", true, 0, kImportSlots, "field number"},
    {"--import STARTLINE", true, 0, 999999999, "line number"},
    {"--import NAMEFIELD", true, 0, kImportSlots, "field number; 0 names files by their code"},
    {"--import COUNT", true, 1, 999999999, "records"},
};
static_assert(std::size(kRanges) == kImportCount + 1);

// Longest item an option list keeps (GetToChar cuts there).
constexpr std::int64_t kOptionItemMax = 254;

// Whether the whole text is a number written in decimal: a '-' if negative,
// then digits, with a point and more digits where `fraction` (".5" and "5."
// too), leading zeros and all.  No blank, '+', exponent ("1e2"), hexadecimal
// ("0x10"), "inf" or "nan": every option reads its number one way.
bool decimalForm(std::string_view text, bool fraction) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    bool digit = false, point = false;
    for (const char c : text) {
        if (isDigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == '.' && fraction && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The whole text as a decimal number.
bool wholeDecimal(std::string_view text, double& out) {
    if (!decimalForm(text, true)) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

// The whole text as a decimal integer (no fraction).
bool wholeInteger(std::string_view text, long long& out) {
    if (!decimalForm(text, false)) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string formatBound(double v) {
    return v == std::trunc(v) ? formatInt(static_cast<long long>(v)) : formatGeneral(v);
}

// What a refused value looked like, short enough for one line (and never
// a part of a character).
std::string shown(std::string_view value) {
    constexpr std::size_t kShown = 40;
    return "\"" + platform::messageExcerpt(value, kShown) + "\"";
}

std::string outOfRange(RangeId id, std::string_view value) {
    return std::string(kRanges[id].name) + " must be " + rangeText(kRanges[id]) + ", not " + shown(value);
}

bool inRange(RangeId id, double v) {
    return v >= kRanges[id].low && v <= kRanges[id].high;
}

// A number of the range id, decimal (a whole number where the range takes
// one): "010" is ten, and "0x10" no number.
std::string checkNumber(RangeId id, std::string_view value) {
    double v = 0.0;
    if (kRanges[id].whole) {
        long long n = 0;
        if (!wholeInteger(value, n)) return outOfRange(id, value);
        v = static_cast<double>(n);
    } else if (!wholeDecimal(value, v)) {
        return outOfRange(id, value);
    }
    return inRange(id, v) ? std::string() : outOfRange(id, value);
}

std::string checkHeight(std::string_view value) {
    double v = 0.0;
    if (!wholeDecimal(value, v) || !inRange(kHeight, std::fabs(v))) return outOfRange(kHeight, value);
    return {};
}

// Up to four blank-separated percentages.
std::string checkPercentages(std::string_view text, std::string_view whole) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isSpace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && !isSpace(static_cast<unsigned char>(text[end]))) ++end;
        if (++count > 4 || !checkNumber(kPercent, text.substr(pos, end - pos)).empty())
            return outOfRange(kPercent, whole) + "; up to four: cyan, magenta, yellow, black";
        pos = end;
    }
    if (count == 0) return outOfRange(kPercent, whole);
    return {};
}

std::string checkColour(std::string_view value) {
    if (value.empty() || value.front() == '"') return {};
    if (colourGivesPercentages(value)) return checkPercentages(value, value);
    const auto colon = value.find(':');
    if (colon == std::string_view::npos) return {};  // a spot colour by name
    return checkPercentages(value.substr(colon + 1), value);
}

std::string optionWordList() {
    return "box, thinBox, noHumans, HGauges, parallels, thinParallels, flushBars, LineAboveHumans, EndBars, "
           "Trans, LightInd, noMargins, StripCodeType, StripFileType, CutMarks, OneLine, def, ExMarg=N, "
           "Inset=N, "
           "Font=NAME, FSize=N, Fold=PATH, Line=W, Baseline=D";
}

// The name of an option word that takes a value, as the list spells it.
std::string_view valuedWordName(OptionWord word) {
    switch (word) {
        case OptionWord::ExMarg:
            return "ExMarg";
        case OptionWord::Inset:
            return "Inset";
        case OptionWord::Font:
            return "Font";
        case OptionWord::FSize:
            return "FSize";
        case OptionWord::Fold:
            return "Fold";
        case OptionWord::Line:
            return "Line";
        case OptionWord::Baseline:
            return "Baseline";
        default:
            return {};
    }
}

// Whether two values of an option word are the same setting: numbers by
// their value ("Line=1" and "Line=1.0"), names as they stand.
bool sameOptionValue(OptionWord word, std::string_view a, std::string_view b) {
    if (word == OptionWord::Line || word == OptionWord::Baseline) {
        double x = 0.0, y = 0.0;
        if (wholeDecimal(a, x) && wholeDecimal(b, y)) return x == y;
    } else if (word != OptionWord::Font && word != OptionWord::Fold) {
        long long x = 0, y = 0;
        if (wholeInteger(a, x) && wholeInteger(b, y)) return x == y;
    }
    return a == b;
}

std::string checkOptions(std::string_view text) {
    if (!text.empty() && text.front() == '"') return {};  // only resets the options
    std::string refusal;
    // The items with a value seen so far: a second one of another value would
    // leave one of the two unused without a word.  (Fold has its own rule.)
    std::vector<std::string> seen;
    forEachOptionItem(text, [&](const unsigned char* pitem, std::int64_t rawLength) {
        if (!refusal.empty()) return;
        const std::string_view item = pstrView({pitem, kTextSize});
        // An item that starts with its separator stands for an empty one
        // (the list cuts at a comma only after an item's first character).
        if (!item.empty() && item.front() == ',') {
            refusal = "--options has an empty item in " + shown(text) + "; leave out the extra comma.";
            return;
        }
        if (rawLength > kOptionItemMax) {
            refusal = "The option " + shown(item) + " is longer than " + formatInt(kOptionItemMax) + " bytes";
            return;
        }
        const OptionItem o = classifyOption(item);
        if (const std::string_view word = valuedWordName(o.word);
            !word.empty() && o.word != OptionWord::Fold) {
            for (const std::string& earlier : seen) {
                const OptionItem e = classifyOption(earlier);
                if (e.word != o.word || sameOptionValue(o.word, e.value, o.value)) continue;
                refusal = "--options gives " + std::string(word) + " twice, as " + shown(earlier) + " and " +
                          shown(item) + "; give it once.";
                return;
            }
            seen.emplace_back(item);
        }
        switch (o.word) {
            case OptionWord::Unknown:
                refusal = "Unknown option " + shown(item) + " (--options takes " + optionWordList() + ")";
                break;
            case OptionWord::ExMarg:
                refusal = checkNumber(kExMarg, o.value);
                break;
            case OptionWord::Inset:
                refusal = checkNumber(kInset, o.value);
                break;
            case OptionWord::FSize:
                refusal = checkNumber(kFSize, o.value);
                break;
            case OptionWord::Line:
                refusal = checkNumber(kLine, o.value);
                break;
            case OptionWord::Baseline:
                refusal = checkNumber(kBaseline, o.value);
                break;
            case OptionWord::Font:
                if (o.value.empty()) refusal = "--options Font needs a font name";
                break;
            case OptionWord::Fold:
                if (o.value.empty()) refusal = "--options Fold needs a folder path";
                break;
            default:
                break;
        }
    });
    return refusal;
}

std::string checkImport(std::string_view value) {
    static constexpr std::string_view kForm =
        "--import takes WORD,PATH,LENGTH,ITEM,STARTLINE,NAMEFIELD,COUNT with WORD one of tabs, commas, "
        "quoted, merge, basic";
    const ImportParts parts = splitImport(value);
    if (parts.prefix.empty()) return std::string(kForm) + ", not " + shown(value);
    if (parts.path.empty()) return std::string(kForm) + ": the PATH is missing";
    if (parts.path.size() >= kPathSize)
        return "The import file path is longer than " + formatInt(kPathSize - 1) + " bytes";
    std::string_view numbers = parts.numbers;
    static constexpr RangeId kSlots[] = {kImportLength, kImportItem, kImportStartLine, kImportNameField,
                                         kImportCount};
    for (std::size_t i = 0; i < std::size(kSlots); ++i) {
        if (numbers.empty() && i > 0) return std::string(kForm) + ": five numbers follow the PATH";
        const auto c = numbers.find(',');
        if (std::string e = checkNumber(kSlots[i], numbers.substr(0, c)); !e.empty()) return e;
        numbers = c == std::string_view::npos ? std::string_view{} : numbers.substr(c + 1);
    }
    return {};
}

std::string checkFileType(std::string_view word) {
    std::string list;
    for (std::string_view w : fileTypeWordList()) {
        if (w == word) return {};
        list += list.empty() ? "" : ", ";
        list += w;
    }
    std::string near;
    for (std::string_view w : fileTypeWordList())
        if (w.size() == word.size() && std::equal(w.begin(), w.end(), word.begin(), [](char a, char b) {
                return toUpper(static_cast<unsigned char>(a)) == toUpper(static_cast<unsigned char>(b));
            }))
            near = w;
    std::string text = "Unknown export word " + shown(word) + " for --save (bSav)";
    text += near.empty() ? std::string(".") : "; did you mean \"" + near + "\"?";
    return text + " The words are: " + list;
}

std::string checkCodeType(std::string_view name) {
    if (findScriptCodeType(name) != nullptr) return {};
    std::string text = "Unknown code type " + shown(name) + " for --type";
    const std::string near = nearCodeTypeName(name);
    text += near.empty() ? std::string(".") : "; did you mean \"" + near + "\"?";
    return text + " The names are listed in README.md under \"Code-type names and export words\"";
}

// The letters and digits of a name, upper case (a stray control byte is no
// part of it either).
std::string nameKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (static_cast<unsigned char>(c) > ' ' && c != 127 && c != '-' && c != '_')
            key += static_cast<char>(toUpper(static_cast<unsigned char>(c)));
    return key;
}

// Code types whose build adds no check character to their fixed-length data,
// or whose fixed length already holds it, take no typed check character; the
// others take one more, which the build compares with the one it computes.
bool takesTypedCheckCharacter() {
    if (ds.nCheck == 1) return false;
    switch (ds.code) {
        case CodeType::kBook:  // ISBN-13: the 13 digits hold the check digit
            return ds.variation1 != BookVariation::kIsbn13;
        case CodeType::kItf:  // Accessorize: ten digits, its "0" and check digit added
            return ds.variation1 != ItfVariation::kAccessorize10 &&
                   ds.variation1 != ItfVariation::kAccessorize12;
        case CodeType::kSickPharmacode:
        case CodeType::kItf6:  // without check digit
        case CodeType::kLaetusPharmacode:
        case CodeType::kItfEthelAustin:
        case CodeType::kFim:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::span<const MakeNumberRange> makeNumberRanges() {
    return kRanges;
}

std::string rangeText(const MakeNumberRange& r) {
    std::string text = std::string(r.whole ? "a whole number" : "a number") + " from " + formatBound(r.low) +
                       " to " + formatBound(r.high);
    if (!r.unit.empty()) text += " (" + std::string(r.unit) + ")";
    return text;
}

std::string refusePropertyValue(std::string_view key, std::string_view value) {
    if (key == "type" || key == "PBTK") return checkCodeType(value);
    if (key == "Psiz") return checkNumber(kSize, value);
    if (key == "bHEI") return checkHeight(value);
    if (key == "bBwr") return checkNumber(kReduction, value);
    if (key == "COLR") return checkColour(value);
    if (key == "bOpt") return checkOptions(value);
    if (key == "bImp") return checkImport(value);
    if (key == "bSav") return checkFileType(value);
    return {};
}

std::string typedCheckRefusal(bool& taken) {
    taken = false;
    if (ds.gglen <= 0 || !takesTypedCheckCharacter()) return {};
    const std::string_view data(ds.chMainCode, ::strnlen(ds.chMainCode, kMainCodeSize));
    if (data.size() != static_cast<std::size_t>(ds.gglen) + 1) return {};
    // The forms that put a prefix in front of what is typed check the whole number in the build.
    if (ds.code == CodeType::kEan13 &&
        (ds.variation1 == Ean13Variation::kHalfords || ds.variation1 == Ean13Variation::kPeacocks))
        return {};
    if (typedCheckCharacter(ds.code, ds.variation1, data, ds.gglen) == 0) return {};
    std::string name;
    std::int32_t need = 0;
    if (!dataLengthRule(ds.code, ds.variation1, name, need) || need != ds.gglen) name = textOf(ds.TeF);
    std::string refusal = longerDataRefusal(name, ds.code, ds.variation1, data, ds.gglen);
    taken = refusal.empty();
    return refusal;
}

std::string visibleControls(std::string_view text) {
    return platform::visibleText(text);
}

std::string nearCodeTypeName(std::string_view name) {
    const std::string key = nameKey(name);
    if (key.empty()) return {};
    for (const ScriptCodeType& row : scriptCodeTypes())
        for (const char* n : row.names)
            if (n != nullptr && nameKey(n) == key) return n;
    return {};
}

}  // namespace ludmark
