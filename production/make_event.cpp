#include "production/make_event.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/utf8.h"
#include "production/import_run.h"
#include "production/script_names.h"
#include "production/serial.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "shell/utilities.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr std::size_t kNameMax = 254;

struct FileTypeWord {
    std::string_view word;
    std::int32_t tool, outToFile, ill, purePost;  // ill -1: unchanged
};

// The export words of the make event, with the export kind each one selects.
constexpr FileTypeWord kFileTypeWords[] = {
    {"eps1.1PC", 3, 1, 1, 0},    {"eps88PC", 3, 1, 88, 0},      {"epsPC", 3, 1, 95, 0},
    {"eps3PC", 3, 1, 93, 0},     {"eps5PC", 3, 1, 95, 0},       {"eps1.1", 2, 1, 1, 0},
    {"eps", 2, 1, 95, 0},        {"eps3", 2, 1, 93, 0},         {"eps5", 2, 1, 95, 0},
    {"eps88", 2, 1, 88, 0},      {"ps", 2, 1, 95, 1},           {"pjl", 2, 1, 95, 2},
    {"pictclip", 0, 0, -1, 0},   {"pictfile", 0, 1, -1, 0},     {"text", 1, 0, 0, 0},
    {"textfile", 1, 1, 2048, 0}, {"textfileascii", 1, 1, 0, 0}, {"pdf", 8, 1, 95, 0},
};

constexpr std::string_view kFileTypeWordList[] = {
    "eps1.1PC", "eps88PC", "epsPC", "eps3PC",   "eps5PC",   "eps1.1", "eps",      "eps3",          "eps5",
    "eps88",    "ps",      "pjl",   "pictclip", "pictfile", "text",   "textfile", "textfileascii", "pdf",
};
static_assert(std::size(kFileTypeWordList) == std::size(kFileTypeWords));

struct ImportWord {
    std::string_view prefix;
    std::int32_t mode;
};
// "quoted" reaches the layout whose quoted fields may hold commas (the
// import page's Quoted CSV), which no other word does.
constexpr ImportWord kImportWords[] = {
    {"tabs", 1}, {"comm", 0}, {"merg", 2}, {"basi", 3}, {"quot", kQuotedImportMode},
};

// A decimal number at the start of text (after blanks); 0 when there is none.
double decimalValue(std::string_view text) {
    double v = 0.0;
    return parseDouble(text, v) && std::isfinite(v) ? v : 0.0;
}

std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A decimal integer at the start of text (after blanks); 0 when there is none.
std::int32_t integerValue(std::string_view text) {
    long long v = 0;
    return parseInt(text, v) ? clamp32(v) : 0;
}

// The same for the option and import numbers, a number past 32 bits taken at its bound.
std::int32_t boundedWholeNumber(std::string_view text) {
    return clamp32(scanWholeNumber(text));
}

// Sets a folder buffer (256 bytes) from a path; a path that does not fit is
// not cut into another folder: the buffer is emptied and the user told.
void setFolder(char (&folder)[kTextSize], std::string_view path) {
    const std::string posix = folderPathOf(path);
    if (!copyText(folder, posix)) {
        folder[0] = 0;
        showText("The export folder path is too long");
    }
}

// Up to four blank-separated integers into the bar colour; missing ones stay.
void setProcessColours(std::string_view text) {
    std::int32_t* const slots[] = {&ds.cyan2, &ds.magenta2, &ds.yellow2, &ds.black2};
    std::size_t pos = 0;
    for (std::int32_t* slot : slots) {
        while (pos < text.size() && isSpace(static_cast<unsigned char>(text[pos]))) ++pos;
        long long v = 0;
        if (pos >= text.size() || !parseInt(text.substr(pos), v)) return;
        *slot = clamp32(v);
        if (text[pos] == '+' || text[pos] == '-') ++pos;
        while (pos < text.size() && isDigit(static_cast<unsigned char>(text[pos]))) ++pos;
    }
}

// The add-on (or option) text as it stands, at most kAddOnMax bytes.
void setAddOn(std::string_view addOn) {
    copyText({ds.chAddCode, kAddOnMax + 1}, addOn);
    copyText({ds.chAddCode2, kAddOnMax + 1}, addOn);
    ds.len2 = ds.len22 = static_cast<std::int64_t>(std::strlen(ds.chAddCode));
}

}  // namespace

std::string folderPathOf(std::string_view path) {
    std::string posix(path);
    if (path.find(':') != std::string_view::npos && !path.empty() && path.front() != '/') {
        unsigned char classic[kTextSize] = {};
        if (pstrSet(classic, path)) posix = getPosix(classic);
    }
    return posix;
}

std::span<const std::string_view> fileTypeWordList() {
    return kFileTypeWordList;
}

ImportParts splitImport(std::string_view text) {
    ImportParts parts;
    for (const ImportWord& w : kImportWords)
        if (text.substr(0, 4) == w.prefix) parts.prefix = w.prefix;
    const auto comma = text.find(',');
    if (parts.prefix.empty() || comma == std::string_view::npos) return parts;
    const std::string_view rest = text.substr(comma + 1);

    // The path may itself hold commas: the five numbers are the last five items.
    std::vector<std::size_t> commas;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == ',') commas.push_back(i);
    if (commas.size() >= 5) {
        const std::size_t cut = commas[commas.size() - 5];
        parts.path = rest.substr(0, cut);
        parts.numbers = rest.substr(cut + 1);
    } else {
        const auto c = rest.find(',');
        parts.path = rest.substr(0, c);
        parts.numbers = c == std::string_view::npos ? std::string_view{} : rest.substr(c + 1);
    }
    return parts;
}

int ConvertDescription(const MakeEvent& event) {
    for (auto it = event.parameters.rbegin(); it != event.parameters.rend(); ++it)
        ConvertDescriptionInternal(*it);
    return 0;
}

int ConvertDescriptionInternal(const MakeRecord& record) {
    for (auto it = record.rbegin(); it != record.rend(); ++it) {
        ds.local = 0;
        if (it->value.size() > kPropertyValueMax) continue;  // no text form within the limit
        SetProperty(it->key, it->value);
    }
    return 0;
}

int SetProperty(std::string_view key, std::string_view text) {
    if (key == "type" || key == "PBTK") {
        parseCodeType(text);
    } else if (key == "COLR") {
        parseColour(text, 0);
    } else if (key == "Psiz") {
        ds.Siz = decimalValue(text);
        ds.cLength = static_cast<std::int32_t>(std::clamp(std::trunc(ds.Siz), -2147483648.0, 2147483647.0));
    } else if (key == "bHEI") {
        double h = decimalValue(text);
        if (h < 0) {
            ds.lMode ^= 4;
            h = -h;
        }
        ds.Hei = std::min(h, 200.0);
        ds.cuHei = ds.Hei;
    } else if (key == "bBwr") {
        ds.BWidthRed = integerValue(text);
        ds.BW = 0;
    } else if (key == "bImp") {
        parseImport(text);
    } else if (key == "bOpt") {
        parseOptions(text);
    } else if (key == "bSav") {
        parseFileType(text);
    } else if (key == "bTat") {
        parseSaveType(text);
    } else if (key == "pnam") {
        // The data keeps its escapes (\| a bar of the data): the build resolves them.
        const DataParts parts = splitData(text);
        copyText({ds.chMainCode, kMainCodeSize}, parts.data);
        copyText({ds.chMainCode2, kMainCodeSize}, parts.data);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
        if (parts.addOn) setAddOn(*parts.addOn);
    } else if (key == kAddOnKey) {
        setAddOn(text);
    }
    return 0;
}

DataParts splitData(std::string_view text) {
    const std::size_t bar = addOnBarPosition(text);
    if (bar == std::string_view::npos) return {text, std::nullopt};
    return {text.substr(0, bar), text.substr(bar + 1)};
}

void parseFileType(std::string_view word) {
    ds.purePost = 0;
    for (const FileTypeWord& w : kFileTypeWords) {
        if (w.word != word) continue;
        ds.tool = w.tool;
        ds.outToFile = w.outToFile;
        if (w.ill >= 0) ds.ill = w.ill;
        ds.purePost = w.purePost;
        return;
    }
}

void parseSaveType(std::string_view path) {
    setFolder(ds.globFolS, path);
    ds.fileDia = 3;
}

void parseImport(std::string_view text) {
    const ImportParts parts = splitImport(text);
    const ImportWord* word = nullptr;
    for (const ImportWord& w : kImportWords)
        if (w.prefix == parts.prefix) word = &w;
    if (word == nullptr || text.find(',') == std::string_view::npos) return;
    const std::string_view path = parts.path;
    std::string_view numbers = parts.numbers;
    ExternalImport record;
    if (!copyText(record.path, path)) return;  // a cut path would name another file
    std::int32_t* const slots[] = {&record.dataLength, &record.item, &record.startLine, &record.nameField,
                                   &record.countPlusOne};
    for (std::int32_t* slot : slots) {
        const auto c = numbers.find(',');
        *slot = boundedWholeNumber(numbers.substr(0, c));
        numbers = c == std::string_view::npos ? std::string_view{} : numbers.substr(c + 1);
    }
    record.countPlusOne = clamp32(static_cast<std::int64_t>(std::max(record.countPlusOne, 0)) + 1);
    ds.impoMode = word->mode;
    ds.background = 2;
    ps.externalImport = record;
}

std::int64_t GetToChar(unsigned char* out, std::string_view text, std::int64_t start, char stop) {
    std::string item;
    auto i = static_cast<std::size_t>(std::max<std::int64_t>(start, 0));
    if (i < text.size()) item += text[i++];
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == stop || c == '\r' || c == '\0' || c == '>') break;
        item += c;
    }
    pstrSet({out, kTextSize}, std::string_view(item).substr(0, kNameMax));
    return static_cast<std::int64_t>(i);
}

int compareNstr(std::string_view word, std::string_view text, std::int64_t n) {
    if (n <= 0) return 0;
    const auto count = static_cast<std::size_t>(n);
    if (word.size() < count || text.size() < count) return 1;
    return word.substr(1, count - 1) == text.substr(1, count - 1) ? 0 : 1;
}

void forEachOptionItem(std::string_view text,
                       const std::function<void(const unsigned char* item, std::int64_t rawLength)>& each) {
    std::int64_t pos = 0;
    const auto end = static_cast<std::int64_t>(text.size());
    while (pos < end) {
        unsigned char item[kTextSize] = {};
        const std::int64_t stop = GetToChar(item, text, pos, ',');
        each(item, stop - pos);
        pos = stop + 1;
    }
}

void parseOptions(std::string_view text) {
    ds.line = 0.0;
    ds.human = 1;
    ds.para = 0;
    ds.flushBars = 1;
    ds.Hgauge = 0;
    ds.AboveHu = 0;
    ds.extraMargin = 0;
    ds.textAsFont = 0;
    ds.non_drawn = 1;
    if (!text.empty() && text.front() == '"') return;
    forEachOptionItem(text, [](const unsigned char* item, std::int64_t) { extractOption(item); });
}

std::optional<std::int32_t> optionTextSize(std::string_view options) {
    std::optional<std::int32_t> size;
    if (!options.empty() && options.front() == '"') return size;
    forEachOptionItem(options, [&](const unsigned char* item, std::int64_t) {
        const OptionItem o = classifyOption(pstrView({item, kTextSize}));
        if (o.word == OptionWord::FSize) size = boundedWholeNumber(o.value);
    });
    return size;
}

OptionItem classifyOption(std::string_view o) {
    // Words without a value are matched whole, before the value words, so that
    // "LineAboveHumans" is never taken for "Line".
    struct Whole {
        std::string_view word;
        OptionWord id;
    };
    static constexpr Whole kWhole[] = {
        {"box", OptionWord::Box},
        {"thinBox", OptionWord::ThinBox},
        {"noHumans", OptionWord::NoHumans},
        {"HGauges", OptionWord::HGauges},
        {"parallels", OptionWord::Parallels},
        {"thinParallels", OptionWord::ThinParallels},
        {"flushBars", OptionWord::FlushBars},
        {"LineAboveHumans", OptionWord::LineAboveHumans},
        {"EndBars", OptionWord::EndBars},
        {"Trans", OptionWord::Trans},
        {"LightInd", OptionWord::LightInd},
        {"noMargins", OptionWord::NoMargins},
        {"StripCodeType", OptionWord::StripCodeType},
        {"StripFileType", OptionWord::StripFileType},
        {"CutMarks", OptionWord::CutMarks},
        {"OneLine", OptionWord::OneLine},
        {"def", OptionWord::Def},
    };
    for (const Whole& w : kWhole)
        if (o == w.word) return {w.id, {}};
    // The words with a value, in this order: the word (its first character
    // not compared), one separator of any kind, then the value.
    static constexpr Whole kValued[] = {
        {"ExMarg", OptionWord::ExMarg},     {"Inset", OptionWord::Inset}, {"Font", OptionWord::Font},
        {"FSize", OptionWord::FSize},       {"Fold", OptionWord::Fold},   {"Line", OptionWord::Line},
        {"Baseline", OptionWord::Baseline},
    };
    for (const Whole& w : kValued) {
        const auto n = static_cast<std::int64_t>(w.word.size());
        if (o.size() > w.word.size() && compareNstr(w.word, o, n) == 0)
            return {w.id, o.substr(w.word.size() + 1)};
    }
    return {};
}

void extractOption(const unsigned char* item) {
    const OptionItem o = classifyOption(pstrView({item, kTextSize}));
    const std::string_view v = o.value;
    switch (o.word) {
        case OptionWord::Box:
            ds.line = ds.gline = 13.606302;
            break;
        case OptionWord::ThinBox:
            ds.line = 1.0;
            break;
        case OptionWord::NoHumans:
            ds.human = 0;
            break;
        case OptionWord::HGauges:
            ds.Hgauge = 2;
            break;
        case OptionWord::Parallels:
            ds.para = 1, ds.line = ds.gline = 14.0;
            break;
        case OptionWord::ThinParallels:
            ds.para = 1, ds.line = 1.0;
            break;
        case OptionWord::FlushBars:
            ds.flushBars = 0;
            break;
        case OptionWord::LineAboveHumans:
            ds.AboveHu = 1;
            break;
        case OptionWord::EndBars:
            ds.end_bars = 1;
            break;
        case OptionWord::Trans:
            ds.transpar_ent = 1;
            break;
        case OptionWord::LightInd:
            ds.non_light = 1;
            break;
        case OptionWord::NoMargins:
            ds.non_light = 0;
            break;
        case OptionWord::StripCodeType:
            break;  // accepted, no effect
        case OptionWord::StripFileType:
            ds.fileTyp = 0;
            break;
        case OptionWord::CutMarks:
            ds.cutMarks = 1, ds.insetAmount += kCutMarksInset;
            break;
        case OptionWord::OneLine:
            ds.human = 4;
            break;
        case OptionWord::Def:
            ds.fileDia = 2;
            break;
        case OptionWord::ExMarg:
            ds.extraMargin = boundedWholeNumber(v);
            break;
        case OptionWord::Inset:
            ds.insetAmount = boundedWholeNumber(v);
            break;
        case OptionWord::Font:
            pstrSet(ds.fontBelow, v);
            pstrSet({reinterpret_cast<unsigned char*>(ds.tempstr), kTextSize}, v);
            ds.textAsFont = 1;
            break;
        case OptionWord::FSize:
            ds.customTeSize = boundedWholeNumber(v);
            break;
        case OptionWord::Fold:
            setFolder(ds.globFolS, v);
            ds.fileDia = 3;
            break;
        case OptionWord::Line:
            ds.line = ds.gline = decimalValue(v);
            break;
        case OptionWord::Baseline:
            ds.gBaseAdjust = decimalValue(v);
            break;
        case OptionWord::Unknown:
            break;  // ignored
    }
}

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toUpper(static_cast<unsigned char>(a[i])) != toUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The first digit (zero) of each run of ten decimal digits beyond ASCII, as
// Unicode 15 has them: Arabic-Indic, Devanagari, Thai, full-width, the
// mathematical digits and the rest.  Each run holds the digits 0 to 9 in order.
constexpr char32_t kDigitZeros[] = {
    0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,
    0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,
    0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,
    0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0,
    0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950,
    0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2,
    0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

// What a character is to a number written in some script: a decimal digit
// (ASCII or not), a sign, a point, an exponent letter, or none of these.
// Full-width signs, point and 'e', and the minus sign U+2212, count as
// their ASCII forms.
enum class NumberPart { Digit, Sign, Point, Exponent, Other };

NumberPart numberPart(char32_t c) {
    if (c >= U'0' && c <= U'9') return NumberPart::Digit;
    for (const char32_t zero : kDigitZeros)
        if (c >= zero && c < zero + 10) return NumberPart::Digit;
    switch (c) {
        case U'+':
        case U'-':
        case U'\uFF0B':
        case U'\uFF0D':
        case U'\u2212':
            return NumberPart::Sign;
        case U'.':
        case U'\uFF0E':
            return NumberPart::Point;
        case U'e':
        case U'E':
        case U'\uFF45':
        case U'\uFF25':
            return NumberPart::Exponent;
        default:
            return NumberPart::Other;
    }
}

// The characters of a text with what each is to a number; a byte that
// starts no UTF-8 character is Other.
std::vector<NumberPart> numberParts(std::string_view text) {
    std::vector<NumberPart> parts;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        const std::size_t length = platform::decodeUtf8(text, pos, c);
        parts.push_back(length == 0 ? NumberPart::Other : numberPart(c));
        pos += length == 0 ? 1 : length;
    }
    return parts;
}

// One field written as a number of some form, the number rule's or not, in
// the digits of any script.
bool numberLikeField(std::string_view field) {
    while (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
    if (equalsIgnoringCase(field, "inf") || equalsIgnoringCase(field, "infinity") ||
        equalsIgnoringCase(field, "nan"))
        return true;
    std::vector<NumberPart> parts = numberParts(field);
    const auto sign =
        std::find_if(parts.begin(), parts.end(), [](NumberPart p) { return p != NumberPart::Sign; });
    parts.erase(parts.begin(), sign);
    // A digit or a point first ("e1" is a word), a digit somewhere, and then
    // only what a number is written with.
    if (parts.empty() || !(parts.front() == NumberPart::Digit || parts.front() == NumberPart::Point))
        return false;
    return std::find(parts.begin(), parts.end(), NumberPart::Other) == parts.end() &&
           std::find(parts.begin(), parts.end(), NumberPart::Digit) != parts.end();
}

// Whether text starts with a decimal digit of any script.
bool startsWithDigit(std::string_view text) {
    char32_t c = 0;
    return !text.empty() && platform::decodeUtf8(text, 0, c) != 0 && numberPart(c) == NumberPart::Digit;
}

// The length of the blank at text[pos]: an ASCII blank, a no-break space or
// an ideographic space (which an input method types between full-width
// digits); 0 when there is none.
std::size_t blankLength(std::string_view text, std::size_t pos) {
    if (isSpace(static_cast<unsigned char>(text[pos]))) return 1;
    char32_t c = 0;
    const std::size_t length = platform::decodeUtf8(text, pos, c);
    return length != 0 && (c == U'\u00A0' || c == U'\u3000') ? length : 0;
}

}  // namespace

bool colourGivesPercentages(std::string_view text) {
    if (text.empty()) return false;
    if (startsWithDigit(text)) return true;
    std::size_t fields = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        while (pos < text.size() && blankLength(text, pos) != 0) pos += blankLength(text, pos);
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && blankLength(text, end) == 0) ++end;
        if (!numberLikeField(text.substr(pos, end - pos))) return false;
        ++fields;
        pos = end;
    }
    return fields > 0;
}

void parseColour(std::string_view text, std::int32_t mode) {
    if (text.empty()) return;
    if (mode == 0 && colourGivesPercentages(text)) {
        setProcessColours(text);
        ds.customCol[0] = ds.customCol[1] = 0;
        ds.customColour = 0;
        return;
    }
    if (text.front() == '"') {
        ds.customCol[0] = ds.customCol[1] = 0;
        ds.customColour = 0;
        return;
    }
    const auto colon = text.find(':');
    pstrSet(ds.customCol, text.substr(0, std::min(colon, kNameMax)));
    ds.customColour = 1;
    if (colon != std::string_view::npos) setProcessColours(text.substr(colon + 1));
}

}  // namespace ludmark
