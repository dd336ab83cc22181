#include "verify/classify.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/symbol.h"
#include "symbology/linear/patterns.h"
#include "verify/decoders.h"
#include "verify/measure.h"
#include "verify/quiet_builds.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

constexpr std::int64_t kSlots = static_cast<std::int64_t>(kWidthSlots);

std::int64_t w(std::int64_t i) {
    return elementAt(vs.barCode, i);
}
std::int64_t e(std::int64_t k) {
    return elementAt(vs.barCode, vs.current - k);
}

std::int64_t adjusted(std::int64_t i) {
    return adjustedWidth(i);
}

bool startsWith(std::initializer_list<std::int64_t> counts) {
    std::int64_t i = 1;
    for (std::int64_t c : counts)
        if (w(i++) != c) return false;
    return true;
}

bool endsWith(std::initializer_list<std::int64_t> counts) {
    std::int64_t k = 1;
    for (std::int64_t c : counts)
        if (e(k++) != c) return false;
    return true;
}

// (first + second) / half, plus 1 when the remainder exceeds a third of half.
std::int64_t ratioOf(std::int64_t sum, std::int64_t half) {
    return sum / half + (sum % half > half / 3 ? 1 : 0);
}

// The module counts of the elements from `first` on are the digits of counts.
bool modulesAt(std::int64_t first, std::string_view counts) {
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (w(first + static_cast<std::int64_t>(k)) != counts[k] - '0') return false;
    return true;
}

// Narrow ('0') and wide ('1') of `count` elements from `first` on.
std::string wideFlags(std::int64_t first, std::int64_t count) {
    std::string out;
    for (std::int64_t k = 0; k < count; ++k) out += isWideElement(first + k) ? '1' : '0';
    return out;
}

// No element is wider than three and a half narrow ones, as in every
// two-width symbology this program draws.
bool twoWidthsOnly() {
    for (std::int64_t i = 1; i < vs.current; ++i)
        if (static_cast<double>(adjusted(i)) > 3.5 * vs.unit) return false;
    return true;
}

// Every one of `count` characters of `elements` elements, from `first` on at
// steps of `step`, is in the table of narrow and wide patterns.
template <typename Table>
bool everyCharacterIn(const Table& table, std::int64_t first, std::int64_t count, std::int64_t elements,
                      std::int64_t step) {
    for (std::int64_t k = 0; k < count; ++k)
        if (std::find(table.begin(), table.end(), wideFlags(first + k * step, elements)) == table.end())
            return false;
    return true;
}

bool isCodabarStartStop(std::string_view flags) {
    for (std::size_t k = patterns::kCodabarFirstStartStop; k < patterns::kCodabar.size(); ++k)
        if (patterns::kCodabar[k] == flags) return true;
    return false;
}

// The guards of an EAN-13 main symbol (elements 1 to 59).
bool ean13Guards() {
    return modulesAt(1, "111") && modulesAt(28, "11111") && modulesAt(57, "111");
}

// The first character of the left half reads with odd parity, as every
// leading digit has it: a symbol read from its right end begins with a
// right-half character backwards, which reads as even.
bool leftHalfFirst(std::int32_t kind) {
    getEANnumEdge(0, kind, 4, 0);
    return vs.codeSets[0] == 'A';
}

// Every digit of an EAN-13 main symbol reads, its number sets give a leading
// digit, and the check digit holds.
bool ean13Holds() {
    std::string digits;
    for (std::int32_t i = 0; i < 12; ++i) digits += getEANnumEdge(i, 1, 4, 0);
    digits.insert(digits.begin(), GetFirstDigit());
    return digits.find('-') == std::string::npos && checkDigitHolds(digits);
}

// Every digit of an EAN-8 reads, all in the odd number sets, and the check
// digit holds.
bool ean8Holds() {
    std::string digits;
    for (std::int32_t i = 0; i < 8; ++i) digits += getEANnumEdge(i, 2, 4, 0);
    return std::string_view(vs.codeSets, 8) == "AAAAAAAA" && digits.find('-') == std::string::npos &&
           checkDigitHolds(digits);
}

// A main symbol of `mainElements` elements alone, or followed by the light
// gap and an add-on of two or five digits that reads.
SymbolRule withAddOn(std::int64_t el, std::int64_t mainElements, SymbolRule plain, SymbolRule two,
                     SymbolRule five) {
    if (el == mainElements) return plain;
    if (el == mainElements + 14 && readAddOn(mainElements + 2, 2)) return two;
    if (el == mainElements + 32 && readAddOn(mainElements + 2, 5)) return five;
    return SymbolRule::None;
}

// An ITF symbol of n bars carries at least the digits of the data its file
// names (when it names data of digits alone): every ITF form the program
// makes carries its whole data, and some add a check digit, a zero that
// makes the digits even or a prefix of their own.  Cut short after a bar
// that ends like the stop pattern, a symbol still reads, with fewer digits,
// and is not the symbol the file was made as (an ITF 14 read as 4 digits).
bool itfCarriesDeclaredData(std::int32_t n) {
    if (vs.declared != kDataHeld) return true;
    const std::string_view data = textOf(vs.declaredData);
    if (data.empty() || !std::all_of(data.begin(), data.end(), [](char c) { return isDigit(c); }))
        return true;
    return static_cast<std::size_t>((n - 4) / 5 * 2) >= data.size();
}

// Whether a symbol the rule reads is one that code type draws (the EAN/UPC
// family and its retail and book forms, the ITF, Code 128 and Code 39 forms,
// Codabar); false for every other code type and for None.
bool symbologyOfType(SymbolRule rule, std::int32_t code) {
    using C = CodeType;
    switch (rule) {
        case SymbolRule::Ean13:
        case SymbolRule::Ean13AddOn5:
        case SymbolRule::Ean13AddOn2:
            // UPC-A is an EAN-13 symbol with a leading 0.
            return isOneOf(code, {C::kEan13, C::kBook, C::kIssn, C::kUpcA, C::kMc, C::kPlusCode, C::kPip});
        case SymbolRule::Ean8:
            return isOneOf(code, {C::kEan8, C::kSmallEan, C::kMs7});
        case SymbolRule::UpcE:
        case SymbolRule::UpcEAddOn5:
        case SymbolRule::UpcEAddOn2:
            return code == C::kUpcE;
        case SymbolRule::Itf:
            return isOneOf(code, {C::kItf, C::kItf6, C::kItfHallmark, C::kItfIceland, C::kDun16,
                                  C::kItfEthelAustin, C::kIkea});
        case SymbolRule::Code128:
            return isOneOf(code, {C::kCode128, C::kGs1128, C::kMsBel, C::kMsShoe});
        case SymbolRule::Code39:
            return code == C::kCode39;
        case SymbolRule::Codabar:
            return code == C::kCodabar;
        case SymbolRule::None:
            return false;
    }
    return false;
}

// Whether the rule reads the symbology the file's options comment names
// (vs.declaredType); any rule but None when it names no code type.
bool agreesWithDeclaredType(SymbolRule rule) {
    const std::int32_t code = declaredCodeType();
    return code < 0 ? rule != SymbolRule::None : symbologyOfType(rule, code);
}

// What a decoder read: the data line as the report shows it and the bytes
// the symbol's characters carry.
struct Reading {
    std::string line;
    std::string bytes;
    bool held = true;     // the decoded text fits the design's data, for the rebuild
    bool checked = true;  // a Code 128 symbol carries its symbol check
};

// What the rule's decoder reads of the elements, written to no report, with
// the design and the verifier state left as they were.
Reading silentReading(SymbolRule rule, std::int32_t n) {
    const auto keepDesign = std::make_unique<DesignState>(ds);
    const auto keepState = std::make_unique<VerifierState>(vs);
    vs.logRef = nullptr;
    decodeSymbol(rule, n);
    Reading read{lastDecodedLine(), lastDecodedBytes(), lastDecodedHeld(), lastDecodedChecked()};
    ds = *keepDesign;
    vs = *keepState;
    return read;
}

// The code-type rows the file's type name stands for: the row of that name,
// else every row shown under it (PZN stands for PZN7 and PZN8).
std::vector<const ScriptCodeType*> declaredRows() {
    const std::string_view name = textOf(vs.declaredType);
    std::vector<const ScriptCodeType*> rows;
    if (name.empty()) return rows;
    if (const ScriptCodeType* row = findScriptCodeType(name)) return {row};
    for (const ScriptCodeType& row : scriptCodeTypes())
        if (row.shown != nullptr && name == row.shown) rows.push_back(&row);
    return rows;
}

// One way the file's type name builds its data: the code-type row and, for a
// name the windows also write (the type's display name, which says nothing
// of the design's check-digit choice), the check-digit choice.
struct DeclaredBuild {
    const ScriptCodeType* row;
    std::int32_t check;
};

std::vector<DeclaredBuild> declaredBuilds() {
    std::vector<DeclaredBuild> builds;
    std::vector<std::int32_t> checks = {kKeep};
    if (codeTypeOfDisplayName(textOf(vs.declaredType)) >= 0) checks = {kKeep, 0, 1};
    for (const ScriptCodeType* row : declaredRows())
        for (const std::int32_t check : checks) builds.push_back({row, check});
    return builds;
}

// The other forms of the code type a name the windows write stands for: the
// windows name some code types by the type alone, whatever its form ("UPC E"
// for the eight-digit form too), so data that builds nothing in the form the
// name names may be data of another form.  None for a name only the command
// line writes, which names its form.
std::vector<DeclaredBuild> otherFormsOfShownName(const std::vector<DeclaredBuild>& tried) {
    std::vector<DeclaredBuild> builds;
    const std::int32_t code = codeTypeOfDisplayName(textOf(vs.declaredType));
    if (code < 0) return builds;
    for (const ScriptCodeType& row : scriptCodeTypes()) {
        const bool triedRow =
            std::any_of(tried.begin(), tried.end(), [&](const DeclaredBuild& b) { return b.row == &row; });
        if (row.code != code || triedRow) continue;
        for (const std::int32_t check : {kKeep, 0, 1}) builds.push_back({&row, check});
    }
    return builds;
}

// The symbol the build makes of `data` (typed, as the make event takes it)
// from the defaults, as `make --reset` makes it (check digits, prefixes and
// all), read by the decoders as the file's own bars are; none when it builds
// no symbol read here.  Starts from the file's verifier state `file` and
// leaves the design and vs changed: the caller restores them.
std::optional<Reading> buildAndRead(const DeclaredBuild& build, std::string_view data,
                                    const VerifierState& file) {
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    parseCodeType(build.row->names[0]);
    if (build.check != kKeep) ds.nCheck = build.check;
    // The ratio the magnification chooses draws a wide element of one glyph
    // below 50 % and of three from 100 %, so the longest data a small export
    // carries would not fit a row built at 100 %.  The data read is the same
    // at any ratio: that choice is built at 2.5:1, one glyph a wide element,
    // the shortest row any size draws.
    if (ds.ratio == -1) ds.ratio = 5;
    // Data longer than the design holds is no data an export was made of.
    if (!copyText(ds.chMainCode, data) || !copyText(ds.chMainCode2, data)) return std::nullopt;
    ds.len1 = ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    auto symbol = std::make_unique<GlyphSymbol>();
    if (LUDmark(*symbol) != 0 || symbol->cu_len == 0) return std::nullopt;
    std::vector<std::int64_t> widths = drawnWidths(*symbol);
    // The light margin after the last bar is no element of the symbol.
    if (widths.size() % 2 == 0 && !widths.empty()) widths.pop_back();
    if (widths.size() < 3 || widths.size() + 3 > kWidthSlots) return std::nullopt;
    vs = file;
    vs.logRef = nullptr;
    vs.numwidths = -1;
    vs.residualReduction = 0;
    vs.barWidths[0] = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) vs.barWidths[k + 1] = widths[k];
    vs.current = static_cast<std::int16_t>(widths.size() + 1);
    vs.barWidths[vs.current] = vs.barWidths[vs.current + 1] = 0;
    ds.BWidthRed = 0;
    ds.variation1 = 0;
    ds.ratio = 0;
    const auto n = static_cast<std::int32_t>((widths.size() + 1) / 2);
    if (generateWidth(-1, -1, -1) != 0) return std::nullopt;
    SymbolRule rule = recogniseSymbol(n);
    if (!agreesWithDeclaredType(rule)) {
        reverseTheArrays();
        rule = recogniseSymbol(n);
    }
    if (!agreesWithDeclaredType(rule)) return std::nullopt;
    decodeSymbol(rule, n);
    return Reading{lastDecodedLine(), lastDecodedBytes(), lastDecodedHeld(), lastDecodedChecked()};
}

// The bytes a reading carries as the build's type takes them: a full ASCII
// Code 39 symbol's pairs stand for one byte each.
std::string typedBytes(const DeclaredBuild& build, const std::string& bytes) {
    const bool fullAscii =
        build.row->code == CodeType::kCode39 && build.row->variant == Code39Variation::kFullAscii;
    return fullAscii ? fullAsciiText(bytes) : bytes;
}

// A byte the options comment writes as '-': a control byte, a byte beyond
// ASCII or '-' itself (NUL is never typed).
bool writtenAsDash(unsigned char b) {
    return b == '-' || (b > 0 && b < 32) || b > 127;
}

struct DashRun {
    std::size_t at, length;
};

// The runs of '-' in text; with `shifted`, a '-' that FNC4 read as its byte
// plus 128 (Code 128 data that types FNC4 before a '-') counts as one too.
std::vector<DashRun> dashRuns(std::string_view text, bool shifted = false) {
    const auto dash = [&](char c) { return c == '-' || (shifted && static_cast<unsigned char>(c) == 0xAD); };
    std::vector<DashRun> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!dash(text[i])) continue;
        const std::size_t at = i;
        while (i < text.size() && dash(text[i])) ++i;
        runs.push_back({at, i - at});
    }
    return runs;
}

// The bytes as typed: `utf8` of those beyond ASCII as their ISO 8859-1
// character in UTF-8 (two bytes), the rest as they stand; the first ones so
// written, and the last ones.
std::vector<std::string> typedForms(std::string_view bytes, std::size_t utf8) {
    std::vector<std::string> forms;
    std::size_t high = 0;
    for (const char c : bytes) high += static_cast<unsigned char>(c) > 127 ? 1 : 0;
    for (const bool fromFirst : {true, false}) {
        std::string form;
        std::size_t k = 0;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            const bool inUtf8 = b > 127 && (fromFirst ? k < utf8 : k >= high - utf8);
            if (b > 127) ++k;
            if (inUtf8) {
                form += static_cast<char>(0xC0 | (b >> 6));
                form += static_cast<char>(0x80 | (b & 0x3F));
            } else {
                form += c;
            }
        }
        if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
    }
    return forms;
}

// The options comment writes each byte of the data below 32 or above 127 as
// '-' (a UTF-8 character as one '-' a byte).  The data it names, `named`,
// with each run of '-' put back as the bytes the symbol read (`read`) holds
// where the symbol built from `named` (`built`) holds that run (where FNC4
// is typed before it, its first '-' is built as its byte plus 128): bytes that
// are written as '-', as many as the run has dashes once those beyond ASCII
// typed in UTF-8 count two.  Everything `built` holds before its last such
// run must be read as it stands; after it, a check character of other data
// may follow.  Every way of putting them back, up to a few; none when
// `named` holds no '-'.
std::vector<std::string> unmaskedData(std::string_view named, std::string_view built, std::string_view read) {
    constexpr std::size_t kMostWays = 16;
    constexpr std::size_t kMostSteps = 4096;  // however many runs and bytes: the search stays short
    std::size_t steps = 0;
    const std::vector<DashRun> typedRuns = dashRuns(named);
    const std::vector<DashRun> builtRuns = dashRuns(built, true);
    std::vector<std::string> ways;
    if (typedRuns.empty() || builtRuns.size() < typedRuns.size()) return ways;
    std::vector<std::string> fills(typedRuns.size());
    std::function<void(std::size_t, std::size_t)> place = [&](std::size_t run, std::size_t at) {
        if (ways.size() >= kMostWays) return;
        if (run == typedRuns.size()) {
            std::string data;
            std::size_t from = 0;
            for (std::size_t k = 0; k < typedRuns.size(); ++k) {
                data.append(named.substr(from, typedRuns[k].at - from));
                data += fills[k];
                from = typedRuns[k].at + typedRuns[k].length;
            }
            data.append(named.substr(from));
            ways.push_back(std::move(data));
            return;
        }
        const std::size_t from = run == 0 ? 0 : builtRuns[run - 1].at + builtRuns[run - 1].length;
        const std::string_view between = built.substr(from, builtRuns[run].at - from);
        if (read.substr(at).substr(0, between.size()) != between) return;
        at += between.size();
        // The bytes read there that are written as '-', no more than the run's dashes.
        const std::size_t dashes = typedRuns[run].length;
        std::size_t most = 0, high = 0;
        while (most < dashes && at + most < read.size() &&
               writtenAsDash(static_cast<unsigned char>(read[at + most])))
            ++most;
        for (std::size_t k = 0; k < most; ++k) high += static_cast<unsigned char>(read[at + k]) > 127 ? 1 : 0;
        // The most bytes first: a check character after them may be one
        // written as '-' too.
        for (std::size_t n = most; n >= 1 && n + high >= dashes; --n) {
            if (++steps > kMostSteps) return;
            for (std::string& form : typedForms(read.substr(at, n), dashes - n)) {
                fills[run] = std::move(form);
                place(run + 1, at + n);
            }
            if (static_cast<unsigned char>(read[at + n - 1]) > 127) --high;
        }
    };
    place(0, 0);
    return ways;
}

// Code 128 data as the options comment names it, without each FNC4 ("\4",
// not one of two that latch, and not under a latch) that stands right before
// a '-': the '-' stands for a byte below 32 or above 127, which FNC4 reads as
// the byte of 128 or more the symbol holds, the byte the dash is put back
// as.  So the dashes FNC4 would read otherwise, and those it parts from the
// dashes before it, are put back as any others.
std::string withoutFnc4BeforeDashes(std::string_view named) {
    std::string out;
    bool latch = false;
    for (std::size_t i = 0; i < named.size();) {
        if (named[i] != '\\' || i + 1 >= named.size()) {
            out += named[i++];
            continue;
        }
        if (named[i + 1] != '4') {
            out.append(named, i, 2);  // an escape, or a literal backslash or bar
            i += 2;
            continue;
        }
        const bool pair = named.substr(i + 2, 2) == "\\4";
        if (pair) {
            latch = !latch;
            out.append(named, i, 4);
            i += 4;
            continue;
        }
        if (latch || i + 2 >= named.size() || named[i + 2] != '-') out.append(named, i, 2);
        i += 2;
    }
    return out;
}

// The main symbol's part of a data line: an add-on follows a blank.  The
// options comment names no add-on, so a symbol's add-on is not told by it.
std::string_view mainPart(std::string_view line, SymbolRule rule) {
    if (rule == SymbolRule::Code128 || rule == SymbolRule::Code39 || rule == SymbolRule::Codabar) return line;
    return line.substr(0, line.find(' '));
}

// Whether the elements read by the rule give the data line of the whole
// symbol the file's options comment names (true when the file has no such
// comment, or it names no code type of ours: the symbol is read by its
// patterns alone): a symbol cut short, or cut and given its end pattern
// again, reads other data and is not the symbol the file was made as.  Where
// the comment writes bytes of the data as '-', the data is built again with
// the bytes read there, and must then give exactly the line read.  Data that
// builds no symbol of the type (none, a '-' where the type takes digits,
// dashes that stand for bytes the symbol does not hold) in the form the name
// names, nor in another form of the type where the windows write the name,
// or that the comment names but the verifier cannot hold whole, tells no
// symbol: false, as for a symbol that reads other data.
bool readsDeclaredSymbol(SymbolRule rule, std::int32_t n) {
    if (vs.declared == kNoDataNamed) return true;
    const std::vector<DeclaredBuild> builds = declaredBuilds();
    if (builds.empty()) return true;
    if (vs.declared != kDataHeld) return false;
    const Reading read = silentReading(rule, n);
    const auto keepDesign = std::make_unique<DesignState>(ds);
    const auto keepState = std::make_unique<VerifierState>(vs);
    const QuietBuilds quiet;
    const std::string named(textOf(keepState->declaredData));
    // Every Code 128 symbol the program builds carries its symbol check: one
    // that reads without it (its check character cut, the stop put back) is
    // not the file's, whatever its data line.
    const auto same = [&](const Reading& r) {
        return mainPart(r.line, rule) == mainPart(read.line, rule) && r.checked == read.checked;
    };
    bool built = false, found = false;
    const auto tryBuilds = [&](const std::vector<DeclaredBuild>& forms) {
        for (const DeclaredBuild& build : forms) {
            const std::optional<Reading> expected = buildAndRead(build, named, *keepState);
            if (!expected) continue;
            built = true;
            if (same(*expected)) return true;
            std::string masked = named;
            std::string builtBytes = expected->bytes;
            if (build.row->code == CodeType::kCode128) {
                const std::string plain = withoutFnc4BeforeDashes(named);
                if (plain != named) {
                    if (const std::optional<Reading> again = buildAndRead(build, plain, *keepState)) {
                        masked = plain;
                        builtBytes = again->bytes;
                    }
                }
            }
            for (const std::string& data :
                 unmaskedData(masked, typedBytes(build, builtBytes), typedBytes(build, read.bytes))) {
                const std::optional<Reading> again = buildAndRead(build, data, *keepState);
                if (again.has_value() && same(*again)) return true;
            }
        }
        return false;
    };
    found = tryBuilds(builds);
    if (!built) found = tryBuilds(otherFormsOfShownName(builds));
    ds = *keepDesign;
    vs = *keepState;
    return found;
}

}  // namespace

std::int32_t declaredCodeType() {
    const std::string_view name = textOf(vs.declaredType);
    if (name.empty()) return -1;
    if (const ScriptCodeType* row = findScriptCodeType(name)) return row->code;
    // A name the file shows for another (Belgium MSI for Belg MSI).
    for (const ScriptCodeType& row : scriptCodeTypes())
        if (row.shown != nullptr && name == row.shown) return row.code;
    return codeTypeOfDisplayName(name);
}

int generateWidth(std::int32_t /*ignored*/, std::int32_t first, std::int32_t last) {
    const std::int64_t from = first < 0 ? 1 : first + 1;
    const std::int64_t to = std::min<std::int64_t>(last < 0 ? vs.current : last, kSlots - 2);
    if (from >= to) return 1;
    std::int64_t m = adjusted(from);
    for (std::int64_t i = from; i < to; ++i) m = std::min(m, adjusted(i));
    if (m <= 0) return 1;
    // One module: half the narrowest sum of a bar and its neighbouring space.
    // Such a sum is what a reduction leaves alone (the bar loses what the
    // space gains), so every symbology's guards, whose first elements are one
    // module each, give the module whatever the print did to the bars.
    std::int64_t pair = 2 * m;
    if (to - from >= 2) {
        pair = adjusted(from) + adjusted(from + 1);
        for (std::int64_t i = from; i + 1 < to; ++i) pair = std::min(pair, adjusted(i) + adjusted(i + 1));
    }
    if (pair <= 0) return 1;
    // That pair may be drawn a little narrow (the EAN digits 1, 2, 7 and 8
    // are drawn 30 um off the whole module), so the module is refined to the
    // whole width over the whole number of modules it counts, where that
    // fits the elements better.
    const double estimate = static_cast<double>(pair) / 2.0;
    const auto misfit = [&](double unit) {
        double sum = 0.0;
        for (std::int64_t i = from; i < to; ++i) {
            const double x = static_cast<double>(adjusted(i)) / unit;
            sum += (x - std::round(x)) * (x - std::round(x));
        }
        return sum;
    };
    const auto findUnit = [&] {
        double total = 0.0, counted = 0.0;
        for (std::int64_t i = from; i < to; ++i) {
            total += static_cast<double>(adjusted(i));
            counted += std::round(static_cast<double>(adjusted(i)) / estimate);
        }
        const double refined = counted > 0.0 ? total / counted : estimate;
        double best = refined > 0.0 && misfit(refined) < misfit(estimate) ? refined : estimate;
        // The EAN/UPC main symbols are a known number of modules wide (95
        // over 59 elements, 67 over 43, 51 over 33, an add-on's elements
        // after them), a measure no reduction and no narrow-drawn digit
        // disturbs.
        const std::int64_t elements = to - from;
        const std::int64_t mainElements = elements == 73 || elements == 91   ? 59
                                          : elements == 47 || elements == 65 ? 33
                                                                             : elements;
        const std::int64_t mainModules = mainElements == 59   ? 95
                                         : mainElements == 43 ? 67
                                         : mainElements == 33 ? 51
                                                              : 0;
        if (mainModules > 0 && from == 1) {
            double width = 0.0;
            for (std::int64_t i = 1; i <= mainElements; ++i) width += static_cast<double>(adjusted(i));
            const double whole = width / static_cast<double>(mainModules);
            if (whole > 0.0 && misfit(whole) < misfit(best)) best = whole;
        }
        return best;
    };
    // A symbol printed with a reduction: bars all narrower and spaces all
    // wider by it.  Every symbology read here has bars and spaces of one
    // module, the narrowest of each, so half their difference is the
    // reduction (to within what a narrow-drawn digit is off), however large
    // a part of a module it takes; it is taken out first.
    vs.residualReduction = 0;
    std::int64_t narrowestBar = -1, narrowestSpace = -1;
    for (std::int64_t i = from; i < to; ++i) {
        std::int64_t& narrowest = i % 2 == 1 ? narrowestBar : narrowestSpace;
        if (narrowest < 0 || adjusted(i) < narrowest) narrowest = adjusted(i);
    }
    if (narrowestBar > 0 && narrowestSpace > 0) vs.residualReduction = (narrowestSpace - narrowestBar) / 2;
    vs.unit = findUnit();
    // What the one-module elements (which no wide-to-narrow ratio makes
    // ambiguous) are still off by, on average, is taken out as well before
    // anything is counted.
    double off = 0.0;
    std::int64_t near = 0;
    for (std::int64_t i = from; i < to; ++i) {
        const double x = static_cast<double>(adjusted(i)) / vs.unit;
        if (std::fabs(x - 1.0) > 0.45) continue;
        const double d = static_cast<double>(adjusted(i)) - vs.unit;
        off += i % 2 == 1 ? -d : d;
        ++near;
    }
    if (near > 0 && std::fabs(off / static_cast<double>(near)) >= 100.0) {
        const std::int64_t rough = vs.residualReduction;
        vs.residualReduction += std::llround(off / static_cast<double>(near));
        bool positive = true;
        for (std::int64_t i = from; i < to && positive; ++i) positive = adjusted(i) > 0;
        if (positive)
            vs.unit = findUnit();
        else
            vs.residualReduction = rough;
    }
    // Widths and edge-to-similar-edge measures in modules, rounded to the
    // nearest: a few micrometres either way never move a count.
    const auto modules = [](std::int64_t width) {
        return static_cast<std::int64_t>(std::llround(static_cast<double>(width) / vs.unit));
    };
    std::set<std::int64_t> classes;
    for (std::int64_t i = from; i < to; ++i) classes.insert(modules(adjusted(i)));
    vs.numwidths = static_cast<std::int32_t>(classes.size());
    for (std::int64_t i = from; i <= to && i + 2 < kSlots; i += 2) {
        vs.barCode[i] = modules(adjusted(i));
        vs.barEdge[i] = modules(adjusted(i) + adjusted(i + 1));
        vs.barCode[i + 1] = modules(adjusted(i + 1));
        vs.barEdge[i + 1] = modules(adjusted(i + 1) + adjusted(i + 2));
    }
    if (vs.current >= 0 && vs.current + 1 < kSlots) vs.barCode[vs.current] = vs.barCode[vs.current + 1] = 0;
    return 0;
}

void reverseTheArrays() {
    if (vs.current < 3) return;
    std::reverse(vs.barWidths + 1, vs.barWidths + vs.current);
    generateWidth(-1, -1, -1);
}

void getCodeOrientation(std::int32_t n) {
    bool reverse = false;
    if ((vs.numwidths >= 3 && n == 46) || n == 37) {
        reverse = !startsWith({1, 1, 1});
    } else if (vs.numwidths >= 3 && (n == 30 || n == 22)) {
        // A symbol read from its right end begins with a right-half
        // character reversed, which reads as even parity.
        getEANnumEdge(0, n == 30 ? 1 : 2, 4, 0);
        reverse = vs.codeSets[0] != 'A';
    } else if (vs.numwidths >= 3 && n == 17) {
        reverse = false;
    } else if ((n - 4) % 5 == 0) {
        // ITF: the stop (wide bar, narrow space, narrow bar) at the start.
        reverse = vs.numwidths == 2 && endsWith({1, 1, 1, 1}) && w(1) == 1 && w(2) == 1 && w(3) >= 2;
    } else {
        // Code 128: the stop pattern read backwards at the start.
        reverse = vs.numwidths == 4 && endsWith({2, 1, 1}) && startsWith({2, 1, 1, 1, 3, 3, 2});
    }
    if (reverse) reverseTheArrays();
}

std::int32_t getcodetype(std::int32_t n) {
    ds.ratio = 0;
    const std::int32_t classes = vs.numwidths;
    switch (w(1)) {
        case 1:
            if (n == 23 && classes > 3 && w(2) == 1) {
                ds.variation1 = DataBarVariation::kOmnidirectional;
                return CodeType::kDataBar;
            }
            if (classes > 3 && w(2) == 1) {
                ds.variation1 = DataBarVariation::kExpanded;
                return CodeType::kDataBar;
            }
            if (classes == 3 && w(2) >= 2 && w(3) >= 2 && w(4) == 1 && e(4) == 1 && e(3) >= 2 && e(2) >= 2 &&
                e(1) == 1)
                return CodeType::kCode11;
            if (w(2) == 1 && w(3) == 1) {
                if (classes == 2 && w(4) == 1 && e(1) == 1 && e(2) == 1 && e(3) >= 2) return CodeType::kItf;
                if ((classes >= 3 && n == 30) || n == 46 || n == 37) return CodeType::kEan13;
                if (classes >= 3 && n == 22) return CodeType::kEan8;
                if (classes >= 3 && n == 17) return CodeType::kSickPharmacode;
                if (classes == 2 && startsWith({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) && w(11) >= 2)
                    return CodeType::kTelepen;
                return -1;
            }
            // The Code 39 start and stop character, its wide elements at 2.
            if (classes == 2 && w(1) == 1 && w(2) >= 2 && w(3) == 1 && w(4) == 1 && w(5) >= 2 && w(6) == 1 &&
                w(7) >= 2 && w(8) == 1 && w(9) == 1 && endsWith({1, 1}) && e(3) >= 2 && e(4) >= 1 &&
                e(5) == 2 && e(6) == 1 && e(7) == 1 && e(8) == 2 && e(9) == 1)
                return CodeType::kCode39;
            return -1;
        case 2:
            if (classes == 2 && w(2) == 1 && w(3) >= 2 && w(4) == 1 && w(5) == 1)
                return e(1) == 2 && e(3) == 2 && e(2) == 1 ? CodeType::kPlessey : CodeType::kTwoOfFive;
            if (classes == 4 && w(2) == 1 && w(3) == 1 && endsWith({2, 1, 1, 1, 3, 3, 2}))
                return CodeType::kCode128;
            if (classes == 2 && w(2) == 1 && endsWith({1, 2, 1})) return CodeType::kMsi;
            return -1;
        case 3:
            return -1;
        case 4:
            return CodeType::kLaetusPharmacode;
        case 5:
            return classes == 2 && w(2) == 1 && w(3) == 1 && w(4) == 1 && w(5) == 1 ? CodeType::kTwoOfFive
                                                                                    : -1;
        default:
            return CodeType::kLaetusPharmacode;
    }
}

SymbolRule recogniseSymbol(std::int32_t n) {
    const std::int64_t el = vs.current - 1;
    if (el < 3) return SymbolRule::None;
    // The EAN/UPC family by its guards, digits and check digit, the add-ons
    // by their own guard and number sets after the main symbol's light gap.
    if ((el == 59 || el == 73 || el == 91) && ean13Guards() && leftHalfFirst(1) && ean13Holds()) {
        const SymbolRule rule =
            withAddOn(el, 59, SymbolRule::Ean13, SymbolRule::Ean13AddOn2, SymbolRule::Ean13AddOn5);
        if (rule != SymbolRule::None) return rule;
    }
    if (el == 43 && modulesAt(1, "111") && modulesAt(20, "11111") && modulesAt(41, "111") &&
        leftHalfFirst(2) && ean8Holds())
        return SymbolRule::Ean8;
    if ((el == 33 || el == 47 || el == 65) && modulesAt(1, "111") && modulesAt(28, "111111") &&
        readUpcE().has_value()) {
        const SymbolRule rule =
            withAddOn(el, 33, SymbolRule::UpcE, SymbolRule::UpcEAddOn2, SymbolRule::UpcEAddOn5);
        if (rule != SymbolRule::None) return rule;
    }
    // Code 128: a start character and the stop with its final bar.
    if (el >= 19 && (el - 1) % 6 == 0 &&
        (modulesAt(1, patterns::kCode128[patterns::kCode128StartA]) ||
         modulesAt(1, patterns::kCode128[patterns::kCode128StartB]) ||
         modulesAt(1, patterns::kCode128[patterns::kCode128StartC])) &&
        modulesAt(el - 6, patterns::kCode128[patterns::kCode128StopValue]))
        return SymbolRule::Code128;
    // The two-width symbologies, by narrow and wide elements.
    if (!twoWidthsOnly()) return SymbolRule::None;
    // Every digit pair of ITF reads.
    const auto everyItfPairReads = [](std::int32_t pairs) {
        for (std::int32_t pair = 0; pair < pairs; ++pair)
            if (getITFnumPaths(pair, 1, 0) == '-' || getITFnumPaths(pair, 2, 0) == '-') return false;
        return true;
    };
    if (n >= 4 && (n - 4) % 5 == 0 && el == 2 * static_cast<std::int64_t>(n) - 1 &&
        wideFlags(1, 4) == "0000" && wideFlags(el - 2, 3) == "100" && everyItfPairReads((n - 4) / 5))
        return SymbolRule::Itf;
    // Code 39 between its start and stop characters "*".
    if (el >= 19 && (el + 1) % 10 == 0 && wideFlags(1, 9) == patterns::kCode39StartStop &&
        wideFlags(el - 8, 9) == patterns::kCode39StartStop &&
        everyCharacterIn(patterns::kCode39, 11, (el + 1) / 10 - 2, 9, 10))
        return SymbolRule::Code39;
    if (el >= 15 && (el + 1) % 8 == 0 && isCodabarStartStop(wideFlags(1, 7)) &&
        isCodabarStartStop(wideFlags(el - 6, 7)) &&
        everyCharacterIn(patterns::kCodabar, 1, (el + 1) / 8, 7, 8))
        return SymbolRule::Codabar;
    return SymbolRule::None;
}

std::int32_t CountBarsPaths(std::int32_t n) {
    ds.variation1 = 0;
    ds.ratio = 0;
    if (generateWidth(-1, -1, -1) != 0) return 1;

    // The symbology is what its start, stop and guard patterns say, read in
    // the order of the paths or, failing that, from the other end.
    // Only the symbology the file was made as is read: a symbol cut short
    // may still read as another (an EAN-13 cut after its 17th bar as a
    // UPC-E), which it never was.
    SymbolRule rule = recogniseSymbol(n);
    if (!agreesWithDeclaredType(rule)) {
        reverseTheArrays();
        rule = recogniseSymbol(n);
        if (!agreesWithDeclaredType(rule)) {
            reverseTheArrays();
            rule = SymbolRule::None;
        }
    }
    if (rule == SymbolRule::Itf && !itfCarriesDeclaredData(n)) rule = SymbolRule::None;
    if (rule != SymbolRule::None && !readsDeclaredSymbol(rule, n)) rule = SymbolRule::None;
    // Text read that the design cannot hold whole cannot be rebuilt whole.
    if (rule != SymbolRule::None && !silentReading(rule, n).held) rule = SymbolRule::None;

    ds.nCheck = 0;
    if (rule == SymbolRule::None) {
        // What the start and stop elements suggest stays the design's type.
        ds.code = getcodetype(n);
        // The first bar and space (the second space when the first is wide)
        // in halves of the first bar: a list that is no barcode at all is
        // refused as before; anything else is a symbology that is not read.
        const std::int64_t b = vs.barWidths[1];
        const std::int64_t s = vs.barWidths[2] >= 3 * b ? vs.barWidths[4] : vs.barWidths[2];
        const std::int64_t h = b / 2;
        if (h <= 0 || ratioOf(b + s, h) > 6) return 1;
        logText("Code is not recognised\r");
        return 1;
    }
    decodeSymbol(rule, n);
    return 0;
}

}  // namespace ludmark
