#include "dispatch/dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dispatch/option_text.h"
#include "dispatch/typed_check.h"
#include "platform/diagnostics.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "shell/preview_files.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/units.h"
#include "symbology/linear/code128.h"
#include "symbology/linear/gs1_filter.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/postal.h"

namespace ludmark {

namespace {

constexpr std::int64_t kMainCap = static_cast<std::int64_t>(kMainCodeSize) - 1;  // text bytes that fit
constexpr std::int64_t kAddCap = static_cast<std::int64_t>(kAddCodeSize) - 1;
constexpr std::int32_t kAny = -1;  // a dispatch row for every variation

// Length of the text in a fixed buffer (never past the buffer).
std::int64_t bufLen(const char* buf, std::size_t cap) {
    return static_cast<std::int64_t>(strnlen(buf, cap));
}

// A length counter may never claim more than its text holds: encoders would
// read stale bytes past the text.
void clampLengths() {
    ds.len1 = std::clamp<std::int64_t>(ds.len1, 0, bufLen(ds.chMainCode, kMainCodeSize));
    ds.len11 = std::clamp<std::int64_t>(ds.len11, 0, bufLen(ds.chMainCode2, kMainCodeSize));
    ds.len2 = std::clamp<std::int64_t>(ds.len2, 0, bufLen(ds.chAddCode, kAddCodeSize));
    ds.len22 = std::clamp<std::int64_t>(ds.len22, 0, bufLen(ds.chAddCode2, kAddCodeSize));
}

std::string_view mainText() {
    return {ds.chMainCode, static_cast<std::size_t>(std::max<std::int64_t>(ds.len1, 0))};
}
std::string_view addOnText() {
    return {ds.chAddCode, static_cast<std::size_t>(std::max<std::int64_t>(ds.len2, 0))};
}

void dropAddOn() {
    ds.len2 = 0;
    ds.len22 = 0;
}

// Data that no longer fits its buffer once the build adds what it must.
std::string codeTooLongText() {
    return typeNameAsChosen(codeType(ds.code).family) + " data is too long: it takes at most " +
           formatInt(kMainCap) + " bytes with what the build adds.";
}
int codeTooLong() {
    showText(codeTooLongText());
    return 1;
}

// Whether the last build was refused for data longer than its symbol (or
// the text the build makes of it) holds.
bool lengthRefused = false;

// The refusal of data longer than the symbol holds, `fallback` the words
// of whoever found it: how many of the characters typed, from the first,
// build, where the build may tell (below).
std::string lengthRefusal(std::string_view fallback);

int refuseLength(std::string_view fallback) {
    showText(lengthRefusal(fallback));
    return 1;
}

// ---- preparations and extra checks of the dispatch rows (0 go on, 1 stop) ----

// "Halfords": the item code goes into a header line and behind the fixed prefix.
int prepareHalfords() {
    std::string header = "         Item Code: ";
    header += mainText();
    copyText(ds.chHeadCode, header);  // cut to 39 bytes by the buffer
    ds.len3 = bufLen(ds.chHeadCode, kHeadCodeSize);
    std::string data = "5015025";
    data += textOf(ds.chHeadCode).substr(std::min<std::size_t>(20, textOf(ds.chHeadCode).size()));
    copyText(ds.chMainCode, data);
    // The real length, so that a short item code meets the length check
    // instead of letting the encoder read stale bytes.
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    return 0;
}

// "Peacocks EAN 13": the company prefix in front of the typed code.
int preparePeacocks() {
    std::string data = "4850";
    data += mainText();
    if (!copyText(ds.chMainCode, data)) {
        return codeTooLong();
    }
    copyText(ds.chMainCode2, data);
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    ds.len11 = ds.len1;
    return 0;
}

int checkIsbnPrefix() {
    if (mainText().starts_with("978") || mainText().starts_with("979")) return 0;
    showText("ISBN's must start with 978 or 979.");
    return 1;
}

int checkIsmnPrefix() {
    if (mainText().starts_with("9790")) return 0;
    showText("ISMN's must start with 9790.");
    return 1;
}

// The ITF digit count: data plus the optional check digit must come to an
// even count (variations 2 and 14 count differently, 7 and 8 take ten digits).
// Digits of a fixed length (gglen) to which the build adds its mod-10 check
// digit: one digit more is that check digit as typed, taken away when right
// (the symbol is the one built without it) and refused when wrong.
int takeTypedCheckDigit(std::int64_t digits, std::string_view name) {
    const std::string_view data = mainText();
    if (digits <= 0 || static_cast<std::int64_t>(data.size()) != digits + 1) return 0;
    if (const std::string refusal = itfTypedCheckRefusal(name, data, static_cast<std::int32_t>(digits));
        !refusal.empty()) {
        showText(refusal);
        return 1;
    }
    if (!std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    ds.chMainCode[digits] = 0;
    ds.len1 = digits;
    if (ds.len11 > digits) {
        ds.chMainCode2[digits] = 0;
        ds.len11 = digits;
    }
    return 0;
}

int takeTypedItfCheckDigit() {
    if (ds.nCheck != 0 || ds.variation1 == ItfVariation::kAccessorize12) return 0;
    return takeTypedCheckDigit(ds.gglen, typeNameAsChosen("ITF"));
}

int checkItfCount() {
    if (takeTypedItfCheckDigit() != 0) return 1;
    const std::int32_t v = ds.variation1;
    const std::int64_t n = ds.len1;
    const bool even = n % 2 == 0;
    const bool tenDigits = v == ItfVariation::kAccessorize10 || v == ItfVariation::kAccessorize12;
    const bool twoOrFourteen = v == ItfVariation::kNext || v == ItfVariation::kIkea;
    const bool addsCheckDigit = !tenDigits && !twoOrFourteen && ds.nCheck == 0;
    bool ok;
    if (tenDigits) {
        ok = n == 10;
    } else if (ds.nCheck == 0) {
        ok = even ? twoOrFourteen : !twoOrFourteen;
    } else {
        ok = twoOrFourteen || even;
    }
    if (v == ItfVariation::kPeacocks && ds.chMainCode[0] != '0') ok = false;
    if (ok) return 0;
    if (v == ItfVariation::kPeacocks) {
        Message(67);
        return 1;
    }
    // The words of the list's text, then what was typed: the count, and the
    // check digit the build adds.
    const std::string name = typeNameAsChosen("ITF");
    if (tenDigits) {
        showText(name + " takes 10 digits, not " + formatInt(n) + ".");
        return 1;
    }
    const std::string text = name + " requires an even number of digits altogether";
    showText(addsCheckDigit ? text + ": the " + formatInt(n) + (n == 1 ? " digit" : " digits") +
                                  " typed and the check digit it adds make " + formatInt(n + 1) + "."
                            : text + ", not " + formatInt(n) + ".");
    return 1;
}

int prepareUpce() {
    copyText(ds.chMainCode4, textOf(ds.chMainCode));
    if (ds.variation1 != UpcEVariation::kFromUpcA) return 0;
    // The eight-digit form: the number system, six digits and the check
    // digit, which must be the one of the UPC-A number they stand for.
    const std::string name = typeNameAsChosen("UPC-e");
    const std::string typed(mainText());
    if (typed.size() < 7 || typed.size() > 8) {
        showText(name + " takes 7 digits, or 8 with the check digit, not " +
                 formatInt(static_cast<std::int64_t>(typed.size())) + ".");
        return 1;
    }
    // Only number systems 0 and 1 have a UPC-E form: another would be built
    // as 0, a symbol of other data.
    if (typed[0] != '0' && typed[0] != '1') {
        showText(std::string(messageText(65)) + ": its number system (the first digit) is " + typed[0] +
                 ", and only numbers of number system 0 or 1 have a UPC-E form.");
        return 1;
    }
    UPRecon();
    if (typed.size() != 8 || ds.len1 != 11) return 0;
    const char right = typedCheckCharacter(CodeType::kUpcA, 0, std::string(mainText()) + typed.back(), 11);
    if (right != 0 && typed.back() != right) {
        showText("The check digit of the " + name + " code " + typed + " is wrong: it should be " +
                 std::string(1, right) + ".");
        return 1;
    }
    return 0;
}

int dropAddOnStep() {
    dropAddOn();
    return 0;
}

// "Plus": the add-on field becomes the header line above the symbol.
int preparePlus() {
    std::memcpy(ds.fontAbove, ds.defFont, sizeof ds.fontAbove);
    std::string header(addOnText());
    header += ' ';
    copyText(ds.chHeadCode, header);
    ds.len3 = std::min<std::int64_t>(ds.len2, bufLen(ds.chHeadCode, kHeadCodeSize));
    dropAddOn();
    return 0;
}

// "PIP": "PIP" and the add-on field as the header line, in Helvetica.
int preparePip() {
    std::memcpy(ds.fontAbove, ds.gHelvetica, sizeof ds.fontAbove);
    std::string header = "PIP   ";
    header += addOnText();
    copyText(ds.chHeadCode, header);
    ds.len3 = std::min<std::int64_t>(ds.len2 + 6, bufLen(ds.chHeadCode, kHeadCodeSize));
    dropAddOn();
    return 0;
}

// GS1-128 built from digits (EAN-14, SSCC): the AI's digits before the check
// digit, or those and the check digit as typed.
int takeTypedGtinCheckDigit() {
    const std::int64_t digits = ds.variation1 == Gs1128Variation::kSscc18 ? 17 : 13;
    const std::string_view data = mainText();
    if (static_cast<std::int64_t>(data.size()) > digits + 1 &&
        std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        showText(typeNameAsChosen("GS1-128") + " takes " + formatInt(digits) + " digits, or " +
                 formatInt(digits + 1) + " with the check digit, not " +
                 formatInt(static_cast<std::int64_t>(data.size())) + ".");
        return 1;
    }
    return takeTypedCheckDigit(digits, typeNameAsChosen("GS1-128"));
}

// The escapes the design's GS1 type resolves in its data.
Gs1Escapes gs1Escapes() {
    switch (ds.code) {
        case CodeType::kGs1128:
            return Gs1Escapes::kCode128;
        case CodeType::kDataBar:
            return Gs1Escapes::kNone;
        case CodeType::kDataMatrix:
            return Gs1Escapes::kDataMatrix;
        default:
            return Gs1Escapes::kMatrix;
    }
}

// The element string as its first AI is looked for: an FNC1 escape typed in
// front of it is the FNC1 the build puts there anyway.
// (A structured append of Data Matrix stands before it, and is no AI either.)
std::string_view withoutLeadingFnc1(std::string_view text) {
    if (gs1Escapes() == Gs1Escapes::kDataMatrix) text.remove_prefix(gs1StructuredAppendLength(text));
    return gs1Escapes() != Gs1Escapes::kNone && text.starts_with("\\1") ? text.substr(2) : text;
}

// Where the composite part of DataBar data starts: its first '|' that is no
// "\\|" (npos: none).
std::size_t compositeBar(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '|' || text[i + 1] == '\\'))
            ++i;
        else if (text[i] == '|')
            return i;
    }
    return std::string_view::npos;
}

// The element strings of GS1 data typed without brackets, each replaced in
// `elements` by its bracketed twin (the build reads them by the AI table):
// the linear one after an FNC1 typed in front, and a DataBar composite part
// after its '|' (`composite`: the text is a composite part alone).  The
// refusal of an element that starts with no AI; empty when every one does.
// Without `leadChecked` (the coupon forms keep their own text) an element
// string that starts no AI is left as it stands.
std::string bracketedTwin(const std::string& name, std::string& elements, bool composite, bool leadChecked) {
    const std::string_view fnc1 = gs1Escapes() == Gs1Escapes::kNone ? "" : "\\1";
    const auto twin = [&](std::string_view text, bool isComposite, std::string& out) -> std::string {
        if (text.empty() || text.find('(') != std::string_view::npos) {
            out = text;
            return {};
        }
        Gs1BareReading reading = gs1ReadBare(text, fnc1, gs1Escapes() == Gs1Escapes::kCode128);
        if (reading.noAi == std::string_view::npos) {
            out = std::move(reading.bracketed);
            return {};
        }
        out = text;
        if (!leadChecked) return {};
        return gs1NoAiRefusal(isComposite ? name + " composite" : name, text, reading.noAi);
    };
    std::string_view text(elements);
    std::string head;
    if (!fnc1.empty() && text.starts_with(fnc1)) {
        head = fnc1;
        text.remove_prefix(fnc1.size());
    }
    const std::size_t bar =
        ds.code == CodeType::kDataBar && !composite ? compositeBar(text) : std::string_view::npos;
    std::string linear, rest;
    std::string refusal = twin(text.substr(0, std::min(bar, text.size())), composite, linear);
    if (refusal.empty() && bar != std::string_view::npos) refusal = twin(text.substr(bar + 1), true, rest);
    if (!refusal.empty()) return refusal;
    elements = head + linear + (bar != std::string_view::npos ? "|" + rest : std::string());
    return {};
}

// GS1 element strings, one rule for every GS1 type: blanks alone are no
// data; each character is one GS1 data holds, typed or made by an escape;
// the data starts with its first AI (`leadChecked`: the coupon forms keep
// their own text); the brackets mark AIs; a check digit typed in an element
// is the element's; and an element of predefined length has that length
// (the build completes a missing check digit where `completesCheckDigit`).
// `part` names the DataBar composite part in a character's refusal.
int checkGs1Elements(std::string_view text, bool completesCheckDigit, bool leadChecked = true,
                     std::string_view part = {}) {
    const std::string name = typeNameAsChosen(codeType(ds.code).family);
    // (A composite part is no whole datum: its blanks are named as characters,
    // and an empty one is no part.)
    if (part.empty() && text.find_first_not_of(' ') == std::string_view::npos) {
        showText(std::string(kNoDataMessage));
        return 1;
    }
    // The GS1-128 coupon's blanks lay its text out; the build drops them.
    const bool coupon = ds.code == CodeType::kGs1128 && ds.variation1 == Gs1128Variation::kCoupon;
    std::string checked(text);
    if (coupon) std::erase(checked, ' ');
    std::string refusal = gs1TypedCharacterRefusal(name, checked, gs1Escapes(), part);
    if (refusal.empty() && leadChecked) {
        refusal = gs1LeadRefusal(part.empty() ? name : name + " composite", withoutLeadingFnc1(text));
        // A DataBar composite part after the linear element string starts with its own AI.
        const std::size_t bar = ds.code == CodeType::kDataBar ? compositeBar(text) : std::string_view::npos;
        if (refusal.empty() && bar != std::string_view::npos && part.empty())
            refusal = gs1LeadRefusal(name + " composite", text.substr(bar + 1));
    }
    // The bytes of a structured append are no element string.  One typed
    // without brackets is read as the build reads it, into its bracketed
    // twin, which the checks below read: so it keeps the bracketed form's
    // rules in its words.
    std::string elements(
        gs1Escapes() == Gs1Escapes::kDataMatrix
            ? std::string_view(coupon ? checked : text).substr(gs1StructuredAppendLength(text))
            : std::string_view(coupon ? checked : text));
    if (refusal.empty()) refusal = bracketedTwin(name, elements, !part.empty(), leadChecked);
    if (refusal.empty()) refusal = gs1SyntaxRefusal(name, elements);
    // A DataBar composite part is an element string of its own: its brackets
    // and AIs are read as every form reads them.
    const std::size_t bar =
        ds.code == CodeType::kDataBar && part.empty() ? compositeBar(elements) : std::string_view::npos;
    if (refusal.empty() && bar != std::string_view::npos)
        refusal = gs1SyntaxRefusal(name, std::string_view(elements).substr(bar + 1));
    if (refusal.empty()) refusal = gs1CheckDigitRefusal(name, elements);
    if (refusal.empty()) refusal = gs1LengthRefusal(name, elements, completesCheckDigit);
    if (refusal.empty()) return 0;
    showText(refusal);
    return 1;
}

int checkGs1CheckDigits() {
    return checkGs1Elements(mainText(), true);
}

int gs1TooLong() {
    return refuseLength(typeNameAsChosen(codeType(ds.code).family) +
                        " data is too long: with its FNC1 it takes more than " + formatInt(kMainCap) +
                        " bytes.");
}

// The 13-digit DataBar forms: a number typed with its check digit (14
// digits before any '|') is the number without it when the digit is right,
// so the symbol and its file are the ones made without it; a wrong one is
// refused naming the right one, and longer numbers with the count.  (A
// character that is no digit is the encoder's to name.)
int takeTypedDataBarCheckDigit() {
    const std::string_view data = mainText();
    const std::string_view linear = data.substr(0, std::min(data.find('|'), data.size()));
    if (linear.size() <= 13 || !allDigits(linear)) return 0;
    if (const std::string refusal =
            longerDataRefusal(typeNameAsChosen(codeType(ds.code).family), ds.code, ds.variation1, linear, 13);
        !refusal.empty()) {
        showText(refusal);
        return 1;
    }
    const std::string typed(linear);
    std::string rest(data);
    rest.erase(13, 1);
    copyText(ds.chMainCode, rest);
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    std::string shown(textOf(ds.chMainCode2));
    if (shown.starts_with(typed)) {
        shown.erase(13, 1);
        copyText(ds.chMainCode2, shown);
        ds.len11 = bufLen(ds.chMainCode2, kMainCodeSize);
    }
    return 0;
}

// DataBar with a composite part: only the part after the first '|' is an
// element string.
int prepareDataBarComposite() {
    if (takeTypedDataBarCheckDigit() != 0) return 1;
    const std::string_view data = mainText();
    const auto bar = data.find('|');
    if (bar != std::string_view::npos &&
        checkGs1Elements(data.substr(bar + 1), false, true, " in its composite data (after the '|')") != 0)
        return 1;
    if (bar != std::string_view::npos && EAN_APP_ID_FILTER(static_cast<std::int64_t>(bar + 1), "#") != 0)
        return gs1TooLong();
    return 0;
}

int prepareDataBarExpanded() {
    // The coupon form's text starts with its AI 8110 typed without brackets:
    // the form reads its header from fixed places of it.
    if (checkGs1Elements(mainText(), true, ds.variation1 != DataBarVariation::kCoupon) != 0) return 1;
    return EAN_APP_ID_FILTER(0, "#") != 0 ? gs1TooLong() : 0;
}

// GS1 data of the two-dimensional types: an FNC1 escape in front (one typed
// there is that one: a second would make the symbol no GS1 symbol), FNC1
// escapes between the elements.  A Data Matrix structured append stays
// first, before the FNC1, where readers look for it; its bytes are no part
// of the element string.
int prefixGs1() {
    if (checkGs1Elements(mainText(), false) != 0) return 1;
    const std::size_t appendLength =
        gs1Escapes() == Gs1Escapes::kDataMatrix ? gs1StructuredAppendLength(mainText()) : 0;
    const std::string append(mainText().substr(0, appendLength));
    const std::string elements(mainText().substr(appendLength));
    std::string shown(textOf(ds.chMainCode2));
    if (appendLength != 0 && shown.starts_with(append)) shown.erase(0, appendLength);
    const std::string_view fnc1 = elements.starts_with("\\1") ? "" : "\\1";
    if (!copyText(ds.chMainCode, std::string(fnc1) + elements) ||
        static_cast<std::int64_t>(appendLength + fnc1.size() + elements.size()) > kMainCap)
        return refuseLength(codeTooLongText());
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    if (!shown.starts_with("\\1")) shown.insert(0, "\\1");
    if (!copyText(ds.chMainCode2, shown)) copyText(ds.chMainCode2, textOf(ds.chMainCode));
    ds.len11 = bufLen(ds.chMainCode2, kMainCodeSize);
    if (EAN_APP_ID_FILTER(1, "\\1") != 0) return gs1TooLong();
    if (appendLength != 0 && !prependText(ds.chMainCode, ds.len1, append)) return gs1TooLong();
    return 0;
}

// A Data Matrix size typed as "10 x 10" reaches the encoder as "10X10".
void cleanDataMatrixOption() {
    if (ds.len2 <= 0) return;
    ds.chAddCode[std::min<std::int64_t>(ds.len2, kAddCap)] = 0;
    stripspaces2(ds.chAddCode);
    ds.len2 = bufLen(ds.chAddCode, kAddCodeSize);
}

int prepareDataMatrixGs1() {
    if (prefixGs1()) return 1;
    cleanDataMatrixOption();
    return 0;
}

int prepareDataMatrix() {
    cleanDataMatrixOption();
    // The encoder's own escape pass follows: a literal backslash reaches it
    // still escaped.
    SeeFancyChars(ds.chMainCode, EscapeHandOver::ForEncoderPass);
    return 0;
}

// "CIPDatamaxtrix": a CIP code is a GTIN, so the symbol carries it as the GS1
// element (01) with its 14 digits ("0" in front of a 13-digit CIP).  Data
// typed with application identifiers in brackets is a GS1 element string as
// it stands; anything else is written as plain Data Matrix data: an FNC1 in
// front of it would make a reader split it into elements it never held.
int prepareCipDataMatrix() {
    const std::string_view data = mainText();
    if (data.find('(') != std::string_view::npos) return prepareDataMatrixGs1();
    const bool digits =
        !data.empty() && std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || (data.size() != 13 && data.size() != 14)) return prepareDataMatrix();
    const char check = calcheck2(data.data(), static_cast<std::int64_t>(data.size()));
    if (data.back() != check) {
        showText("The check digit of the " + typeNameAsChosen("CIP") + " code " + std::string(data) +
                 " is wrong: it should be " + std::string(1, check) + ".");
        return 1;
    }
    std::string element = data.size() == 13 ? "(01)0" : "(01)";
    element += data;
    copyText(ds.chMainCode, element);  // the display copy keeps the CIP code as typed
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    return prepareDataMatrixGs1();
}

int prepareEscapes() {
    SeeFancyChars(ds.chMainCode);
    return 0;
}

int prepareGs1IfVariation1() {
    if (ds.variation1 == kGs1MatrixVariation && prefixGs1()) return 1;
    // QR Code data that starts with FNC1 (\1) is a GS1 QR Code: its element
    // strings keep every rule of GS1 data, and are built as the GS1 form
    // builds them (an FNC1 after a variable element that another follows).
    if (ds.code == CodeType::kQrCode && ds.variation1 != kGs1MatrixVariation &&
        mainText().starts_with("\\1") && prefixGs1())
        return 1;
    SeeFancyChars(ds.chMainCode);
    return 0;
}

// ---- encoder calls with arguments ----

// The small EAN of the font row: the eight digits in two groups between
// fixed spaces, one row.
int smallEan(GlyphWriter& out, BuildResult& /*result*/) {
    calcheck();
    const unsigned char row[] = {129, 0, 0, 0, 0, 129, 0, 0, 0, 0, 129, 13};
    for (std::size_t i = 0; i < sizeof row; ++i) {
        unsigned char b = row[i];
        if (i >= 1 && i <= 4) b = static_cast<unsigned char>(ds.chMainCode[i - 1]);
        if (i >= 6 && i <= 9) b = static_cast<unsigned char>(ds.chMainCode[i - 2]);
        out.put(b);
    }
    return 0;
}

// DUN-16 is built as plain ITF: the writer and the human line both see code
// type 4 while it builds.
int itfAsCode4(GlyphWriter& out, BuildResult& result) {
    const std::int32_t keep = ds.code;
    ds.code = CodeType::kItf;
    GlyphDesign design = out.design();
    design.code = CodeType::kItf;
    GlyphWriter itf(out.symbol(), design);
    const int r = Intwofive(itf, result);
    ds.code = keep;
    return r;
}

int dataBarByVariation(GlyphWriter& out, BuildResult& result) {
    return mainRSS14A(out, result, ds.variation1 + 1);
}
int dataBarExpanded(GlyphWriter& out, BuildResult& result) {
    return mainRSS14A(out, result, 6);
}
int microPdf417(GlyphWriter& out, BuildResult& result) {
    return mainRSS14A(out, result, 13);
}
int dataMatrix(GlyphWriter& out, BuildResult& result) {
    return doDataMatrixCode(out, result, ds.chMainCode, ds.len1);
}
int codablock(GlyphWriter& out, BuildResult& result) {
    return CodaBlock(out, result, ds.chMainCode);
}
int qrCode(GlyphWriter& out, BuildResult& result) {
    int level = 0, version = 1;
    qrLevelAndVersion(level, version);
    return QRencodeData(out, result, reinterpret_cast<const unsigned char*>(ds.chMainCode), ds.len1, level,
                        version, 1, -1);
}
int aztecRunes(GlyphWriter& out, BuildResult& result) {
    return MakeAztec(out, result, ds.chMainCode, ds.len1, 2);
}
int aztec(GlyphWriter& out, BuildResult& result) {
    return MakeAztec(out, result, ds.chMainCode, ds.len1, 0);
}
int codeOne(GlyphWriter& out, BuildResult& result) {
    return MakeCodeOne(out, result, ds.chMainCode, ds.len1, 0);
}
int microQr(GlyphWriter& out, BuildResult& result) {
    return MakeMicroQR(out, result, ds.chMainCode, ds.len1, 0);
}

// ---- the dispatch table ----

using Step = int (*)();

// An encoder step: it builds into the writer's symbol and hands its messages
// back in the result.
using Encode = int (*)(GlyphWriter&, BuildResult&);

enum class Outcome {
    Built,          // the encoder's refusal or an empty string is a failure; else 0
    EncoderResult,  // the encoder's own result (UPC-E), no copy to chMainCode3
    DataBar,        // 1 when the encoder set errFlag, no copy to chMainCode3
};

struct DispatchRow {
    std::int32_t code;
    std::int32_t varFrom;  // kAny: every variation
    std::int32_t varTo;
    std::string_view lengthName;  // empty: no length check
    std::int32_t need;
    std::int32_t add1;
    std::int32_t add2;
    Step before;    // runs before the length check
    Step after;     // runs after it: further checks and preparations
    Encode encode;  // nullptr: the code type builds nothing
    Outcome outcome;
};

constexpr DispatchRow row(std::int32_t code, std::int32_t from, std::int32_t to, Encode encode,
                          Step after = nullptr, Outcome outcome = Outcome::Built) {
    return {code, from, to, {}, 0, 0, 0, nullptr, after, encode, outcome};
}
constexpr DispatchRow checked(std::int32_t code, std::int32_t from, std::int32_t to, std::string_view name,
                              std::int32_t need, std::int32_t add1, std::int32_t add2, Encode encode,
                              Step before = nullptr, Step after = nullptr, Outcome outcome = Outcome::Built) {
    return {code, from, to, name, need, add1, add2, before, after, encode, outcome};
}

// Rows are tried in order; the first whose code and variation match wins.
using C = CodeType;
constexpr DispatchRow kDispatch[] = {
    checked(C::kEan13, Ean13Variation::kHalfords, Ean13Variation::kHalfords, "EAN 13", 12, 2, 5, EAN13,
            prepareHalfords),
    checked(C::kEan13, Ean13Variation::kPeacocks, Ean13Variation::kPeacocks, "EAN 13", 12, 2, 5, EAN13,
            preparePeacocks),
    checked(C::kEan13, kAny, kAny, "EAN 13", 12, 2, 5, EAN13),
    checked(C::kBook, BookVariation::kIsbn13, BookVariation::kIsbn13, "ISBN", 12, 2, 5, ISBN, nullptr,
            checkIsbnPrefix),
    checked(C::kBook, BookVariation::kIsmn, BookVariation::kIsmn, "ISMN", 12, 2, 5, ISBN, nullptr,
            checkIsmnPrefix),
    checked(C::kBook, BookVariation::kIsbn13Ocra, BookVariation::kIsbn13Ocra, "ISBN", 12, 2, 5, ISBN),
    checked(C::kBook, kAny, kAny, "ISBN", 9, 2, 5, ISBN),
    checked(C::kIssn, kAny, kAny, "ISSN", 7, 2, 5, ISSN),
    checked(C::kEan8, Ean8Variation::kPlain, Ean8Variation::kPlain, "EAN 8", 7, 0, 0, EAN8),
    checked(C::kEan8, Ean8Variation::kWhs6, Ean8Variation::kWhs6, "WH Smith 8", 5, 0, 0, EAN8),
    // The retail EAN-8 forms would otherwise encode whatever bytes follow a short entry.
    checked(C::kEan8, kAny, kAny, "EAN 8", 7, 0, 0, EAN8),
    row(C::kItf, kAny, kAny, Intwofive, checkItfCount),
    row(C::kCode128, Code128Variation::kJcPenney, Code128Variation::kJcPenney, JCPenney),
    row(C::kCode128, kAny, kAny, OneTwoEight),
    row(C::kCode39, kAny, kAny, ThirtyNine),
    row(C::kGs1128, Gs1128Variation::kEan14, Gs1128Variation::kSscc18, OneTwoEight, takeTypedGtinCheckDigit),
    row(C::kGs1128, kAny, kAny, OneTwoEight, checkGs1CheckDigits),
    row(C::kCodabar, kAny, kAny, Codabar),
    checked(C::kSmallEan, kAny, kAny, "Small Item EAN", 7, 0, 0, smallEan),
    checked(C::kUpcA, UpcAVariation::kNdc532, UpcAVariation::kNdc55Alt, "NDC UPC", 10, 2, 5, UPCA),
    checked(C::kUpcA, kAny, kAny, "UPC-a", 11, 2, 5, UPCA),
    checked(C::kUpcE, kAny, kAny, "UPC-e", 11, 2, 5, UPCE, prepareUpce, nullptr, Outcome::EncoderResult),
    row(C::kSickPharmacode, kAny, kAny, onSick),
    checked(C::kMsBel, kAny, kAny, "M&S BEL", 19, 0, 0, MSBel),
    row(C::kItf6, kAny, kAny, ITF6),
    checked(C::kMsShoe, kAny, kAny, "M&S Shoe", 10, 0, 0, MSShoe),
    checked(C::kMs7, kAny, kAny, "M&S 7", 7, 0, 0, EAN8),
    row(C::kLaetusPharmacode, kAny, kAny, onLaetus),
    row(C::kItfHallmark, kAny, kAny, nullptr),
    row(C::kCode11, kAny, kAny, Code11),
    row(C::kPlessey, kAny, kAny, Plessey),
    row(C::kTwoOfFive, kAny, kAny, C2of5),
    row(C::kItfIceland, kAny, kAny, nullptr),
    row(C::kDun16, kAny, kAny, itfAsCode4, takeTypedItfCheckDigit),
    row(C::kItfEthelAustin, kAny, kAny, Intwofive),
    checked(C::kMc, kAny, kAny, "MotherCare", 12, 2, 5, EAN13, nullptr, dropAddOnStep),
    checked(C::kPlusCode, kAny, kAny, "Plus", 12, 0, 0, EAN13, nullptr, preparePlus),
    checked(C::kPip, kAny, kAny, "PIP", 12, 0, 0, EAN13, nullptr, preparePip),
    row(C::kCode93, kAny, kAny, NinetyThree),
    row(C::kIkea, kAny, kAny, nullptr),
    row(C::kRoyalMail, kAny, kAny, RoyalMail),
    row(C::kPostnet, kAny, kAny, Postnet),
    row(C::kFim, kAny, kAny, FIM),
    row(C::kUnused, kAny, kAny, nullptr),
    checked(C::kMsTopBottom, kAny, kAny, "M&S Top Bottom", 10, 0, 0, MSShoe),
    checked(C::kMsi, MsiVariation::kBelgian, MsiVariation::kBelgian, "Belgium Pharmaceutical", 6, 0, 0, MSI),
    row(C::kMsi, kAny, kAny, MSI),
    checked(C::kTelepen, TelepenVariation::kLimerick, TelepenVariation::kLimerick, "Limerick Check Digit", 6,
            0, 0, Telepen),
    row(C::kTelepen, kAny, kAny, Telepen),
    row(C::kDataBar, DataBarVariation::kOmnidirectional, DataBarVariation::kLimited, dataBarByVariation,
        prepareDataBarComposite, Outcome::DataBar),
    row(C::kDataBar, DataBarVariation::kExpanded, DataBarVariation::kCoupon, dataBarExpanded,
        prepareDataBarExpanded, Outcome::DataBar),
    row(C::kDataBar, kAny, kAny, nullptr, nullptr, Outcome::DataBar),
    row(C::kDataMatrix, DataMatrixVariation::kGs1, DataMatrixVariation::kGs1, dataMatrix,
        prepareDataMatrixGs1),
    row(C::kDataMatrix, DataMatrixVariation::kCip13, DataMatrixVariation::kCip13, dataMatrix,
        prepareCipDataMatrix),
    row(C::kDataMatrix, kAny, kAny, dataMatrix, prepareDataMatrix),
    row(C::kCodablockF, kAny, kAny, codablock),
    row(C::kQrCode, kAny, kAny, qrCode, prepareGs1IfVariation1),
    row(C::kMicroPdf417, kAny, kAny, microPdf417),
    row(C::kPdf417, Pdf417Variation::kByteCompaction, Pdf417Variation::kByteCompaction,
        Barcode2D_CreatePDFByteCompaction),
    row(C::kPdf417, Pdf417Variation::kTruncated, Pdf417Variation::kTruncated, Barcode2D_CreatePDFTruncated),
    row(C::kPdf417, kAny, kAny, Barcode2D_CreatePDF),
    row(C::kAztec, AztecVariation::kRunes, AztecVariation::kRunes, aztecRunes, prepareEscapes),
    row(C::kAztec, kAny, kAny, aztec, prepareGs1IfVariation1),
    row(C::kCodeOne, kAny, kAny, codeOne, prepareGs1IfVariation1),
    row(C::kMicroQr, kAny, kAny, microQr, prepareEscapes),
};

// Whether the data of a row gets only the escapes of every type (\| and \\).
// The rows whose encoder or preparation has an escape table resolve those two
// with the table; DataBar reads a '|' of its data as the start of the
// composite part, which a literal bar must not become.
bool takesCommonEscapesOnly(const DispatchRow& r) {
    if (r.outcome == Outcome::DataBar) return false;
    if (r.encode == OneTwoEight || r.encode == dataMatrix) return false;
    return r.after != prepareEscapes && r.after != prepareGs1IfVariation1;
}

std::string unreadAddOnText(std::int32_t code, std::string_view addOn) {
    return typeNameAsChosen(codeType(code).family) + " takes no add-on or option text, so \"" +
           std::string(addOn) + "\" would be lost; a '|' of the data is written \\|.";
}

// DataBar with a composite part: a composite given as the add-on text (the
// command line and an import part the data at its first '|') goes back
// behind the linear part, where the encoders look for it.
int joinDataBarComposite() {
    if (ds.len2 <= 0) return 0;
    if (mainText().find('|') != std::string_view::npos) return -1;  // a composite part already
    std::string data(mainText());
    data += '|';
    data += addOnText();
    std::string shown(ds.chMainCode2, static_cast<std::size_t>(std::max<std::int64_t>(ds.len11, 0)));
    shown += '|';
    shown += addOnText();
    if (!copyText(ds.chMainCode, data)) {
        return codeTooLong();
    }
    copyText(ds.chMainCode2, shown);
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    ds.len11 = bufLen(ds.chMainCode2, kMainCodeSize);
    dropAddOn();
    ds.chAddCode[0] = 0;
    return 0;
}

// A non-empty add-on text that the type's build would not read is refused:
// building without it would lose what the user typed.  0: go on; 1: refused.
int refuseUnreadAddOn() {
    if (ds.len2 <= 0) return 0;
    std::string refusal = addOnRefusal(ds.code, ds.variation1, addOnText());
    if (refusal.empty() && ds.code == CodeType::kDataBar && dataBarTakesComposite(ds.variation1)) {
        const int joined = joinDataBarComposite();
        if (joined >= 0) return joined;
        refusal = unreadAddOnText(ds.code, addOnText());  // a composite part in the data already
    }
    if (refusal.empty()) return 0;
    showText(refusal);
    return 1;
}

const DispatchRow* findRow(std::int32_t code, std::int32_t variation) {
    for (const DispatchRow& r : kDispatch) {
        if (r.code != code) continue;
        if (r.varFrom == kAny || (variation >= r.varFrom && variation <= r.varTo)) return &r;
    }
    return nullptr;
}

// Whether a check character may be typed after the fixed length (gglen) of
// the design's type: the build works it out and compares one typed there.
bool typedCheckAfterLength() {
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

// The first character of `data` that the design's fixed-length type cannot
// carry, as its refusal: FIM's letters, the pharmacodes' number (Laetus: the
// number before a blank), else any control character or character beyond
// ASCII.  Empty when there is none.
std::string fixedLengthCharacterRefusal(std::string_view data) {
    const std::string name = typeNameAsChosen(codeType(ds.code).family);
    switch (ds.code) {
        case CodeType::kFim:
            return data.find_first_not_of("ABCDabcd") == std::string_view::npos ? std::string()
                                                                                : fimRefusal(data);
        case CodeType::kLaetusPharmacode:
        case CodeType::kSickPharmacode: {
            const std::string_view number = ds.code == CodeType::kSickPharmacode
                                                ? data
                                                : data.substr(0, std::min(data.find(' '), data.size()));
            return allDigits(number) ? std::string() : digitsOnlyRefusal(name, number);
        }
        default:
            for (std::size_t i = 0; i < data.size(); ++i) {
                const auto b = static_cast<unsigned char>(data[i]);
                if (b < 32 || b >= 127) return characterRefusal(name, data, i);
            }
            return {};
    }
}

// ---- data longer than the symbol holds ----

// Data of at most this many bytes fits every symbol that can refuse data as
// too long but Micro QR's and DataBar's (Code 128's 254 symbol characters
// take more than 127 characters typed, a bar row of 10240 glyphs far more):
// shorter data needs no copy of the design to tell how much of it fits.
constexpr std::int64_t kAlwaysFits = 100;

// The escapes a code type's data takes, each one character of the data: \|
// and \\ in every type, the table of Code 128 and the two-dimensional types,
// Data Matrix's own beside it, and GS1 DataMatrix's structured append.
enum class Escapes { kCommon, kTable, kDataMatrix, kGs1DataMatrix };

Escapes escapesOf(std::int32_t code, std::int32_t variation) {
    switch (code) {
        case CodeType::kCode128:
        case CodeType::kGs1128:
        case CodeType::kQrCode:
        case CodeType::kAztec:
        case CodeType::kCodeOne:
        case CodeType::kMicroQr:
            return Escapes::kTable;
        case CodeType::kDataMatrix:
            return variation == DataMatrixVariation::kGs1 || variation == DataMatrixVariation::kCip13
                       ? Escapes::kGs1DataMatrix
                       : Escapes::kDataMatrix;
        default:
            return Escapes::kCommon;
    }
}

// The bytes of the escape at text[i], 0 where none starts there.
std::size_t escapeLength(std::string_view text, std::size_t i, Escapes escapes) {
    if (text[i] != '\\' || i + 1 >= text.size()) return 0;
    const char e = text[i + 1];
    if (e == '\\' || e == '|') return 2;
    if (escapes == Escapes::kCommon) return 0;
    const auto digitsAt = [&](std::size_t from, std::size_t n) {
        return from + n <= text.size() && allDigits(text.substr(from, n));
    };
    if (e == 'd' && digitsAt(i + 2, 3)) return 5;
    const bool dataMatrix = escapes == Escapes::kDataMatrix || escapes == Escapes::kGs1DataMatrix;
    if (e == '2' && i == 0 && escapes == Escapes::kGs1DataMatrix && text.size() >= 5) return 5;
    if (std::string_view("1234abcnrt").find(e) != std::string_view::npos) return 2;
    if (!dataMatrix) return 0;
    if (e >= '@' && e <= 'Z') return 2;
    if (e == '7' && digitsAt(i + 2, 6)) return 8;
    if ((e == '5' || e == '6') && i == 0) return 2;
    return 0;
}

// Where each character of the typed data ends: a UTF-8 character is one,
// and so is an escape of the type, so that the data is only ever cut
// between characters.
std::vector<std::size_t> characterEnds(std::string_view text, Escapes escapes) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = escapeLength(text, i, escapes);
        if (n == 0 && static_cast<unsigned char>(text[i]) >= 0x80) {
            char32_t c = 0;
            n = platform::decodeUtf8(text, i, c);
        }
        i += std::max<std::size_t>(1, n);
        ends.push_back(i);
    }
    return ends;
}

// The export's checks of a symbol built, where they are handed over.
DrawnWhole drawnWhole = nullptr;
// NoLengthCounts alive (the trials of a count among them).
int countsOff = 0;
// The design as the build in progress was handed it, where that build
// counts what fits of data too long, and its data as typed: a DataBar
// composite part handed over as the add-on text stands behind the '|' it
// was typed after.
struct TypedData {
    DesignState design;
    std::string text, shown;
    bool joined = false;  // the composite part of the add-on text is in the text
};
const TypedData* typedData = nullptr;

// The design of data `text`, or its first `cut` bytes, as typed: the data as
// one text, the display copy the same where it was.
void typeStart(const TypedData& typed, std::size_t cut) {
    ds = typed.design;
    const bool shownAsTyped = typed.shown == typed.text;
    copyText(ds.chMainCode, std::string_view(typed.text).substr(0, cut));
    ds.len1 = bufLen(ds.chMainCode, kMainCodeSize);
    if (shownAsTyped || typed.joined) {
        copyText(ds.chMainCode2, std::string_view(shownAsTyped ? typed.text : typed.shown).substr(0, cut));
        ds.len11 = bufLen(ds.chMainCode2, kMainCodeSize);
    }
    if (typed.joined) {
        dropAddOn();
        ds.chAddCode[0] = 0;
        ds.chAddCode2[0] = 0;
    }
}

// A size as a person writes it: at most two decimals, no trailing zeros.
std::string plainPercent(double v) {
    std::string t = formatFixed(v, 2);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// How the build of a start of the typed data went.
enum class Trial : signed char { kUntried, kBuilt, kNotDrawn, kTooLong, kRefused };

// Below a start refused for another reason than its length (an odd count of
// ITF digits, a GS1 element cut short), the starts tried for one that tells.
constexpr std::size_t kStepsDown = 64;

// Trial builds of the starts of the typed data, each remembered with how it
// went: built by the symbol alone, or judged by the export's checks too.
// The caller keeps the design (each trial types its start into it) and
// silences the trials.
class StartTrials {
   public:
    explicit StartTrials(const TypedData& typed)
        : typed_(typed),
          ends_(characterEnds(typed.text, escapesOf(typed.design.code, typed.design.variation1))),
          symbol_(std::make_unique<GlyphSymbol>()),
          tried_(ends_.size() + 1, Trial::kUntried),
          faults_(ends_.size() + 1, DrawnFault::kNone) {}

    // The characters typed.
    std::size_t count() const { return ends_.size(); }
    // Judged or not by the export's checks, every start tried anew.
    void judge(bool judged) {
        judged_ = judged;
        std::fill(tried_.begin(), tried_.end(), Trial::kUntried);
        std::fill(faults_.begin(), faults_.end(), DrawnFault::kNone);
    }
    Trial at(std::size_t k) {
        if (tried_[k] != Trial::kUntried) return tried_[k];
        typeStart(typed_, k == 0 ? 0 : ends_[k - 1]);
        Trial t = Trial::kBuilt;
        if (LUDmark(*symbol_) != 0)
            t = lengthRefused ? Trial::kTooLong : Trial::kRefused;
        else if (judged_ && (faults_[k] = drawnWhole(*symbol_)) != DrawnFault::kNone)
            t = Trial::kNotDrawn;
        tried_[k] = t;
        return t;
    }
    DrawnFault fault(std::size_t k) const { return faults_[k]; }
    // The longest start under `hi`, which does not fit; what ended the count
    // (the symbol's room, or the drawing and why) is kept in `limit` and
    // `drawing`.
    std::size_t longest(std::size_t hi) {
        std::size_t lo = 0;
        while (lo + 1 < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            DrawnFault fault = DrawnFault::kNone;
            const Trial t = told(mid, fault);
            if (t == Trial::kBuilt || t == Trial::kRefused) {
                lo = mid;
            } else {
                hi = mid;
                limit = t;
                drawing = fault;
            }
        }
        for (std::size_t k = lo, steps = 0; k > 0 && steps < kStepsDown; --k, ++steps)
            if (at(k) == Trial::kBuilt) return k;
        return lo;
    }
    // From `fits`, the symbol's count, the export's checks on it (a long
    // text line takes long to lay out), and below it where they refuse it:
    // the longest start drawn whole, 0 where none is.  A start refused for
    // another reason (an odd count of digits) is where the search ends
    // when none under it builds.
    std::size_t drawnWholeFrom(std::size_t fits) {
        judge(true);
        if (const Trial t = at(fits); t != Trial::kBuilt) {
            limit = t;
            drawing = fault(fits);
            fits = longest(fits);
        }
        return fits > 0 && at(fits) == Trial::kBuilt ? fits : 0;
    }
    // The symbol's count, then the longest start drawn whole under it.
    std::size_t longestDrawnWhole() {
        const std::size_t fits = longest(count() + 1);
        return fits == 0 ? 0 : drawnWholeFrom(fits);
    }

    // Whether the shortest start the symbol builds is drawn whole, judged:
    // the page only grows with the data, and the room the bars need in the
    // height does not hang on it, so where that start is not, none is.
    bool someStartDrawnWhole() {
        judge(true);
        for (std::size_t k = 1; k <= count() && k <= kStepsDown; ++k) {
            const Trial t = at(k);
            if (t != Trial::kRefused) return t == Trial::kBuilt;
        }
        return false;
    }

    Trial limit = Trial::kTooLong;
    DrawnFault drawing = DrawnFault::kNone;

   private:
    // A start refused for another reason tells nothing of its length: the
    // nearest start under it that is built or refused for its length tells
    // (none: it fits).
    Trial told(std::size_t k, DrawnFault& fault) {
        for (std::size_t j = k, steps = 0; j > 0 && steps < kStepsDown; --j, ++steps) {
            if (const Trial t = at(j); t != Trial::kRefused) {
                fault = faults_[j];
                return t;
            }
        }
        return Trial::kRefused;
    }

    const TypedData& typed_;
    std::vector<std::size_t> ends_;
    std::unique_ptr<GlyphSymbol> symbol_;
    std::vector<Trial> tried_;
    std::vector<DrawnFault> faults_;
    bool judged_ = false;
};

// Whether the design sets its size by a length asked for (the size follows it).
bool sizeFollowsLength(const DesignState& design) {
    return (design.lMode & 1) != 0 || (design.spec & 2) != 0;
}

// Where no start of the data is drawn whole at the size asked (the bars
// have no height there whatever the data), the largest whole percent under
// it at which a start is, and the longest start drawn whole there; {0, 0}
// where none is found.  The sizes are halved until one holds, then the step
// to the one above it is halved (a size under the type's least is refused,
// so the search comes down from the top); the count is sought at the size
// found.
std::pair<double, std::size_t> largestSizeDrawingAStart(const TypedData& typed) {
    if (sizeFollowsLength(typed.design)) return {0.0, 0};
    TypedData at = typed;
    const auto holds = [&](double size) {
        at.design.Siz = size;
        return StartTrials(at).someStartDrawnWhole();
    };
    double high = std::floor(typed.design.Siz - 1e-9);
    double low = std::floor(high / 2.0);
    while (low >= 1.0 && !holds(low)) {
        high = low;
        low = std::floor(low / 2.0);
    }
    if (low < 1.0) return {0.0, 0};
    while (low + 1.0 < high) {
        const double mid = std::floor((low + high) / 2.0);
        (holds(mid) ? low : high) = mid;
    }
    at.design.Siz = low;
    const std::size_t found = StartTrials(at).longestDrawnWhole();
    return {found > 0 ? low : 0.0, found};
}

// The noun a count of the design's data takes: digits for the types that
// take digits only.
std::string countedWhat(std::int64_t n) {
    const bool digits = isOneOf(ds.code, {CodeType::kTwoOfFive, CodeType::kItf, CodeType::kDun16,
                                          CodeType::kItfEthelAustin}) ||
                        (ds.code == CodeType::kMsi && ds.nCheck == 0);
    return formatInt(n) + (digits ? " digit" : " character") + (n == 1 ? "" : "s");
}

// The refusal of data too long for its symbol: the count of characters
// typed and how many of them, from the first, the symbol holds (the longest
// start of the data that the build takes: the symbol's room is the data's,
// since its characters, check characters and code-set changes differ in
// width), "Code 93 takes at most 1455 characters of this data, not 2000."
// Where the export's checks are handed over, the start must pass them too:
// where the page (or the bars' room in the height) ends the count before
// the symbol does, the refusal names the size it holds at ("... of this
// data at 100 %"); where no start is drawn whole at the size asked, the
// largest size at which the symbol's count is.  Each start is built as the
// design typed with it would be, its escapes one character each; a start
// refused for another reason is judged by the nearest under it that is
// not, and the count told is one that builds (where none is found, the
// words of whoever refused stand).
std::string lengthRefusal(std::string_view fallback) {
    lengthRefused = true;
    if (typedData == nullptr) return std::string(fallback);
    const TypedData& typed = *typedData;
    const auto now = std::make_unique<DesignState>(ds);
    std::size_t fits = 0;
    bool built = false;
    double sizeNamed = 0.0;  // a size under the one asked, where none of the data is drawn whole there
    StartTrials trials(typed);
    {
        const NoLengthCounts inner;
        const platform::SilencedPrompter silent(platform::SilencedPrompter::kNotesToo);
        fits = trials.longest(trials.count());
        if (drawnWhole != nullptr && fits > 0) {
            fits = trials.drawnWholeFrom(fits);
            // No start drawn whole at all: the design is refused at this
            // size whatever the data.  The count drawn whole at the largest
            // size that draws one, or else the symbol's count.
            if (fits == 0) {
                const auto [size, count] = largestSizeDrawingAStart(typed);
                trials.judge(false);
                trials.limit = Trial::kTooLong;
                if (count > 0) {
                    sizeNamed = size;
                    fits = count;
                } else {
                    fits = trials.longest(trials.count());
                }
            }
        }
        built = fits > 0 && (sizeNamed > 0.0 || trials.at(fits) == Trial::kBuilt);
    }
    ds = *now;
    if (!built) return std::string(fallback);
    const bool code128 = ds.code == CodeType::kCode128;
    std::string where;
    if (ds.code == CodeType::kQrCode) {
        int level = 0, version = 1;
        qrLevelAndVersion(level, version);
        where = std::string(" at error correction level ") + "LMQH"[level];
    }
    if (sizeNamed > 0.0) {
        where += " at " + plainPercent(sizeNamed) + " %";
    } else if (trials.limit == Trial::kNotDrawn) {
        where += sizeFollowsLength(ds) ? " at the length set" : " at " + plainPercent(ds.Siz) + " %";
        if (trials.drawing == DrawnFault::kHeight) where += " and the height set";
    }
    const auto n = static_cast<std::int64_t>(fits);
    // PDF417 carries a longer text in Macro PDF417 segments.
    const std::string_view segments =
        ds.code == CodeType::kPdf417
            ? " A longer text goes into Macro PDF417 segments (*index;file id* in front of each part)."
            : "";
    // At a size of its own, the one asked builds with none of the data.
    const std::string noneAsked =
        sizeNamed > 0.0 ? " (at " + plainPercent(ds.Siz) + " % none of it builds)" : "";
    if (sizeNamed > 0.0 && fits >= trials.count())
        return typeNameAsChosen(codeType(ds.code).family) + " takes all " + countedWhat(n) +
               " of this data at " + plainPercent(sizeNamed) + " %, not at " + plainPercent(ds.Siz) + " %.";
    return typeNameAsChosen(codeType(ds.code).family) + " takes at most " + countedWhat(n) + " of this data" +
           (code128 ? " with its code-set changes" : "") + where + ", not " +
           formatInt(static_cast<std::int64_t>(trials.count())) + noneAsked + "." + std::string(segments);
}

// Nothing built is never a success: say so, and report the build as failed.
int nothingBuilt() {
    showText("No symbol could be built from this data.");
    return 1;
}

// ---- nominal widths for the size-from-length step ----

// Symbol characters of the data as the Code 128 preparation lays them out;
// the design's texts are left as they were.
std::int64_t code128Characters() {
    struct Saved {
        char main[kMainCodeSize], main2[kMainCodeSize], main3[kMainCodeSize], main4[kMainCodeSize];
        std::int64_t len1, len11;
    };
    auto saved = std::make_unique<Saved>();
    std::memcpy(saved->main, ds.chMainCode, kMainCodeSize);
    std::memcpy(saved->main2, ds.chMainCode2, kMainCodeSize);
    std::memcpy(saved->main3, ds.chMainCode3, kMainCodeSize);
    std::memcpy(saved->main4, ds.chMainCode4, kMainCodeSize);
    saved->len1 = ds.len1;
    saved->len11 = ds.len11;
    Proc128();
    const std::int64_t n = ds.len1;
    std::memcpy(ds.chMainCode, saved->main, kMainCodeSize);
    std::memcpy(ds.chMainCode2, saved->main2, kMainCodeSize);
    std::memcpy(ds.chMainCode3, saved->main3, kMainCodeSize);
    std::memcpy(ds.chMainCode4, saved->main4, kMainCodeSize);
    ds.len1 = saved->len1;
    ds.len11 = saved->len11;
    return n;
}

// What every nominal-width formula reads of the design.
struct WidthInputs {
    std::int64_t len1;  // the data characters
    bool check;         // nCheck: the check character is typed, not added
    bool quiet;         // the quiet zones count (lMode bit 2 clear)
    double pick(double withQuiet, double without) const { return quiet ? withQuiet : without; }
    double quietZones(double mm) const { return quiet ? mm : 0.0; }
};

// EAN-13 and UPC-A (plain: their width without an add-on) and their add-ons.
double eanWidth(const WidthInputs& in, double plain) {
    if (ds.len2 == 2) return in.pick(45.54, 40.26);
    if (ds.len2 == 5) return in.pick(54.45, 49.17);
    return in.pick(plain, 31.35);
}

double upcEWidth(const WidthInputs& in) {
    if (ds.len2 == 2) return in.pick(30.36, 25.08);
    if (ds.len2 == 5) return in.pick(39.27, 33.99);
    return in.pick(22.11, 16.83);
}

// 16 modules of 0.508 mm a digit pair; the Ethel Austin ITF always adds its
// check digit.
double interleavedWidth(const WidthInputs& in) {
    const std::int64_t n = in.len1 + ((in.check && ds.code != CodeType::kItfEthelAustin) ? 0 : 1);
    return (16.0 * n + 17.0) * 0.508 + in.quietZones(30.0);
}

double code128Width(const WidthInputs& in) {
    // The plain form and the one once built without it count the symbol check.
    const bool check =
        ds.variation1 == Code128Variation::kPlain ||
        (ds.code == CodeType::kCode128 && ds.variation1 == Code128Variation::kNoCheckCharacter);
    const std::int64_t n = code128Characters() + (check ? 1 : 0);
    return (11.0 * n + 13.0) * 0.66 + in.quietZones(10.0);
}

// The character width follows the wide-to-narrow ratio (-1: by the
// magnification); a ratio no setting gives has no nominal width.
std::optional<double> code39Width(const WidthInputs& in) {
    const std::int64_t n = in.len1 + 2 + (in.check ? 0 : 1);
    double w;
    std::int32_t r = ds.ratio;
    if (r == -1) r = ds.Siz >= 100 ? 3 : ds.Siz >= 75 ? 5 : ds.Siz >= 50 ? 0 : 2;
    switch (r) {
        case 3:
            w = 13.1064;
            break;
        case 5:
            w = 13.716;
            break;
        case 0:
            w = 12.192;
            break;
        case 2:
            w = 12.8016;
            break;
        default:
            return std::nullopt;
    }
    return static_cast<double>(n) * w + in.quietZones(18.0);
}

double codabarWidth(const WidthInputs& in) {
    const std::int64_t n = in.len1 - 2 + (in.check ? 0 : 1);
    return (11.0 * n + 25.0) * 1.016;
}

// Numeric Telepen (option "2") packs two digits a character.
double telepenWidth(const WidthInputs& in) {
    std::int64_t n = in.len1;
    if (ds.len2 > 0 && ds.chAddCode[0] == '2') n /= 2;
    n += in.check ? 0 : 1;
    return (16.0 * n + 32.0) * 0.508 + in.quietZones(8.0);
}

// The width typed after the 'X' of the Data Matrix size option.
std::optional<double> dataMatrixWidth() {
    const std::string_view opt = textOf(ds.chAddCode);
    const auto x = opt.find_first_of("Xx");
    if (x == std::string_view::npos) return std::nullopt;
    long long v = 0;
    if (!parseInt(opt.substr(x + 1), v)) v = 0;
    return static_cast<double>(v);
}

// The nominal width in millimetres at 100 % of the current symbol, by the
// code type's formula; none for the types without one.
std::optional<double> nominalWidth() {
    const WidthInputs in{ds.len1, ds.nCheck != 0, (ds.lMode & 2) == 0};
    const std::int64_t len1 = in.len1;
    const bool check = in.check;
    switch (codeType(ds.code).width) {
        case WidthRule::kNone:
            return std::nullopt;
        case WidthRule::kEan13:
            return eanWidth(in, 38.1);
        case WidthRule::kUpcA:
            return eanWidth(in, 39.511);
        case WidthRule::kUpcE:
            return upcEWidth(in);
        case WidthRule::kEan8:
            return in.pick(26.73, 22.11);
        case WidthRule::kInterleaved:
            return interleavedWidth(in);
        case WidthRule::kCode128:
            return code128Width(in);
        case WidthRule::kCode39:
            return code39Width(in);
        case WidthRule::kCodabar:
            return codabarWidth(in);
        case WidthRule::kPharmacode:
            return 6.0 * static_cast<double>(len1) * 1.5;
        case WidthRule::kMsBel:
            return (11.0 * (len1 / 2 + 3) + 13.0) * 0.33;
        case WidthRule::kMsShoe:
            return (11.0 * (len1 / 2 + 2) + 13.0) * 0.33 + in.quietZones(8.0);
        case WidthRule::kCode11:
            return 9.0 * static_cast<double>(len1) * 0.508;
        case WidthRule::kPlessey:
            return (28.0 * (len1 + (check ? 0 : 2)) + 63.0) * 0.254;
        case WidthRule::kTwoOfFive:
            return (13.0 * static_cast<double>(len1) + 17.0) * 0.508;
        case WidthRule::kCode93:
            return (9.0 * (len1 + 2) + 19.0) * 0.508 + in.quietZones(10.0);  // C and K always
        case WidthRule::kMsi:
            return (14.0 * (len1 + (check ? 0 : 1)) + 10.5) * 0.508;
        case WidthRule::kTelepen:
            return telepenWidth(in);
        case WidthRule::kDataMatrixOption:
            return dataMatrixWidth();
    }
    return std::nullopt;
}

}  // namespace

// ---- public ----

void qrLevelAndVersion(int& level, int& version) {
    const std::string_view opt = addOnText();
    level = 0;
    if (!opt.empty()) {
        switch (opt[0]) {
            case 'M':
                level = 1;
                break;
            case 'Q':
                level = 2;
                break;
            case 'H':
                level = 3;
                break;
            default:
                level = 0;
                break;
        }
    }
    // The least version: the number after the letter, 1 to 40 (the option
    // check refuses any other text before a build gets here).
    version = 1;
    long long v = 0;
    if (opt.size() >= 2 && parseInt(opt.substr(1), v) && v >= 1 && v <= 40) version = static_cast<int>(v);
}

namespace {
bool warningsTold = false;  // a RebuildWarningsTold lives
}  // namespace

RebuildWarningsTold::RebuildWarningsTold() : kept_(std::exchange(warningsTold, true)) {}
RebuildWarningsTold::~RebuildWarningsTold() {
    warningsTold = kept_;
}

namespace {
// The design as handed to the build: its data as typed, a DataBar composite
// part handed over as the add-on text behind the '|' it was typed after.
std::unique_ptr<TypedData> typedFromDesign() {
    auto copy = std::make_unique<TypedData>();
    TypedData& t = *copy;
    t.design = ds;
    t.text = mainText();
    t.shown.assign(ds.chMainCode2,
                   static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len11, 0, kMainCodeSize)));
    t.joined = ds.code == CodeType::kDataBar && dataBarTakesComposite(ds.variation1) && ds.len2 > 0 &&
               t.text.find('|') == std::string::npos;
    if (t.joined) {
        t.text += '|';
        t.text += addOnText();
        t.shown += '|';
        t.shown += addOnText();
    }
    return copy;
}
}  // namespace

std::string dataCountDrawnWhole(DrawnWhole check) {
    if (check == nullptr || sizeFollowsLength(ds)) return {};
    const auto now = std::make_unique<DesignState>(ds);
    clampLengths();
    const std::unique_ptr<TypedData> typed = typedFromDesign();
    std::size_t fits = 0, count = 0;
    {
        const DrawnWholeCheck drawn(check);
        const NoLengthCounts inner;
        const platform::SilencedPrompter silent(platform::SilencedPrompter::kNotesToo);
        StartTrials trials(*typed);
        count = trials.count();
        fits = trials.longestDrawnWhole();
    }
    ds = *now;
    if (fits == 0 || fits >= count) return {};
    return "at most " + countedWhat(static_cast<std::int64_t>(fits));
}

int LUDmark(GlyphSymbol& symbol) {
    // Nothing of an earlier build is read as this one's.
    lengthRefused = false;
    symbol.cu_len = 0;
    symbol.nu = 0;
    symbol.errFlag = 0;
    symbol.stackrows = 0;
    symbol.gcent = 0;
    symbol.glastbar = 0;
    symbol.moduleRows = 0;
    // No data builds no symbol, whatever the type: no code of zeros, nothing
    // blank.
    if (ds.chMainCode[0] == 0) {
        showText(std::string(kNoDataMessage));
        return 1;
    }
    clampLengths();
    // Long data may be too long for the symbol: the design as the build was
    // handed it tells then how much of it fits.
    struct Typed {
        const TypedData* outer = typedData;
        std::unique_ptr<TypedData> copy;
        ~Typed() { typedData = outer; }
    } typed;
    if (countsOff == 0 &&
        (ds.len1 > kAlwaysFits || ds.code == CodeType::kMicroQr || ds.code == CodeType::kDataBar)) {
        typed.copy = typedFromDesign();
    }
    typedData = typed.copy.get();
    // GS1 data holds no blanks: blanks alone are no data either (the GTIN
    // and SSCC forms once filled them up to a number of zeros); nor are they
    // the number of a pharmacode, which the blank ends.
    const bool blankIsNoData =
        isOneOf(ds.code, {CodeType::kGs1128, CodeType::kLaetusPharmacode, CodeType::kSickPharmacode});
    if (blankIsNoData && mainText().find_first_not_of(' ') == std::string_view::npos) {
        showText(std::string(kNoDataMessage));
        return 1;
    }
    getCodeScale(ds.cLength);

    const DispatchRow* r = findRow(ds.code, ds.variation1);
    if (r == nullptr || r->encode == nullptr) {
        showText("Code type " + formatInt(ds.code) + " builds no symbol.");
        return 1;
    }
    if (refuseUnreadAddOn() != 0) return 1;
    if (takesCommonEscapesOnly(*r)) resolveLiteralEscapes();
    // A character the type cannot carry is named before any count is given.
    if (const std::string refusal = typedCharacterRefusal(
            typeNameAsChosen(r->lengthName.empty() ? codeType(ds.code).family : r->lengthName), ds.code,
            ds.variation1, mainText());
        !refusal.empty()) {
        showText(refusal);
        return 1;
    }
    if (r->before && r->before() != 0) return 1;
    if (!r->lengthName.empty()) {
        PString name;
        pstrSet(name, typeNameAsChosen(r->lengthName));
        if (CheckLength(name, r->need, r->add1, r->add2) != 0) return 1;
    }
    if (r->after && r->after() != 0) return 1;

    // The encoder builds the caller's symbol; what it has to say is shown
    // here, once, in the order it met it.
    BuildResult built;
    const auto encode = [&] {
        GlyphWriter out(symbol, glyphDesignOf(ds));
        built.status = r->encode(out, built);
        if (built.status != 0 && built.tooLong && !built.messages.empty())
            built.messages.back() = lengthRefusal(built.messages.back());
        if (built.status != 0 || !warningsTold)
            for (const std::string& message : built.messages) showText(message);
        return built.status;
    };
    switch (r->outcome) {
        case Outcome::EncoderResult: {
            const int result = encode();
            if (result == 0 && symbol.cu_len == 0) return nothingBuilt();
            return result;
        }
        case Outcome::DataBar: {
            const int result = encode();
            if (result != 0 || symbol.errFlag != 0) return 1;
            return symbol.cu_len == 0 ? nothingBuilt() : 0;
        }
        case Outcome::Built:
            break;
    }
    if (encode() != 0) return 1;
    if (symbol.cu_len == 0) return nothingBuilt();
    copyText(ds.chMainCode3, textOf(ds.chMainCode));
    return 0;
}

DrawnWholeCheck::DrawnWholeCheck(DrawnWhole check) : previous_(drawnWhole) {
    drawnWhole = check;
}
DrawnWholeCheck::~DrawnWholeCheck() {
    drawnWhole = previous_;
}

NoLengthCounts::NoLengthCounts() {
    ++countsOff;
}
NoLengthCounts::~NoLengthCounts() {
    --countsOff;
}

bool dataBarTakesComposite(std::int32_t variation) {
    // Expanded Stacked and the coupon form read their add-on text as the
    // segments a row; their composite part can only be typed after a '|' of
    // the data in the windows.
    return variation >= DataBarVariation::kOmnidirectional && variation <= DataBarVariation::kExpanded;
}

std::string addOnRefusal(std::int32_t code, std::int32_t variation, std::string_view addOn) {
    if (addOn.empty()) return {};
    if (takesAddOnText(code, variation)) return optionTextRefusal(code, variation, addOn);
    if (code == CodeType::kDataBar && dataBarTakesComposite(variation)) return {};
    if (code == CodeType::kMicroQr) {
        if (addOn == "L") return {};
        return "Micro QR is built at error-correction level L; it takes no other level or option (\"" +
               std::string(addOn) + "\").";
    }
    return unreadAddOnText(code, addOn);
}

bool takesAddOnText(std::int32_t code, std::int32_t variation) {
    switch (code) {
        case CodeType::kEan13:  // the add-on symbols of 2 or 5 digits
        case CodeType::kBook:
        case CodeType::kIssn:
        case CodeType::kUpcA:
        case CodeType::kUpcE:
        case CodeType::kItf:               // the digits of the bearer marks
        case CodeType::kCode39:            // the wide-to-narrow ratio
        case CodeType::kSickPharmacode:    // the bar count
        case CodeType::kLaetusPharmacode:  // the second symbol
        case CodeType::kPlusCode:          // the header line
        case CodeType::kPip:
        case CodeType::kTelepen:     // the numeric mode
        case CodeType::kDataMatrix:  // the size
        case CodeType::kQrCode:      // the level and version
            return true;
        case CodeType::kEan8:  // "ASDA 8": two characters beside the digits
            return variation == Ean8Variation::kAsda;
        case CodeType::kDataBar:  // the segments a row
            return variation == DataBarVariation::kExpandedStacked || variation == DataBarVariation::kCoupon;
        default:
            return false;
    }
}

bool dataLengthRule(std::int32_t code, std::int32_t variation, std::string& name, std::int32_t& need) {
    const DispatchRow* r = findRow(code, variation);
    if (r == nullptr || r->lengthName.empty()) return false;
    name = typeNameAsChosen(r->lengthName);
    need = r->need;
    return true;
}

std::string addOnLengthMessage(std::int32_t add1, std::int32_t add2, std::string_view addOn) {
    return "The add-on takes " + formatInt(add1) + " or " + formatInt(add2) + " digits, not \"" +
           std::string(addOn) + "\" (" + formatInt(static_cast<std::int64_t>(addOn.size())) +
           (addOn.size() == 1 ? " character)." : " characters).");
}

std::string dataLengthMessage(std::string_view name, std::int32_t need) {
    const auto typed = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    return lengthWording(name, ds.code, ds.variation1, need) + ", not " + formatInt(typed) + ".";
}

std::string typedLengthRefusal() {
    if (ds.gglen <= 0) return {};
    const std::string_view data = textOf(ds.chMainCode);
    const std::int64_t allowed = ds.gglen + (typedCheckAfterLength() ? 1 : 0);
    const auto typed = static_cast<std::int64_t>(data.size());
    if (typed <= allowed) return {};
    // A character the type cannot carry is named before any count is given
    // (the bytes of "é" are no two characters).
    if (std::string refusal = fixedLengthCharacterRefusal(data); !refusal.empty()) return refusal;
    std::string name;
    std::int32_t need = 0;
    // Halfords takes an item code, not the EAN-13 digits its length rule names.
    const bool itemCode = ds.code == CodeType::kEan13 && ds.variation1 == Ean13Variation::kHalfords;
    if (!itemCode && dataLengthRule(ds.code, ds.variation1, name, need)) return dataLengthMessage(name, need);
    const bool digits = takesDigitsOnly(ds.code, ds.variation1) || itemCode;
    return typeNameAsChosen(codeType(ds.code).family) + " takes at most " + formatInt(allowed) +
           (digits ? " digit" : " character") + (allowed == 1 ? "" : "s") + ", not " + formatInt(typed) + ".";
}

int CheckLength(const unsigned char* name, std::int32_t need, std::int32_t add1, std::int32_t add2) {
    need = std::clamp<std::int32_t>(need, 0, static_cast<std::int32_t>(kMainCap));
    const bool issn = ds.code == CodeType::kIssn;
    // Longer data is the data and its typed check character, or refused:
    // never cut unseen.  A book number typed with hyphens meets the
    // encoder's digit check as before.
    const bool separators =
        ds.code == CodeType::kBook && mainText().find_first_of("- ") != std::string_view::npos;
    if (ds.len1 > need && !(issn && ds.len1 == 9) && !separators) {
        const std::string refusal =
            longerDataRefusal(pstrView({name, kTextSize}), ds.code, ds.variation1, mainText(), need);
        if (!refusal.empty()) {
            showText(refusal);
            RemoveTempFile();
            return 1;
        }
    }
    if (ds.len1 >= need && !issn) {
        ds.len1 = need;
        ds.len11 = need;
        ds.chMainCode[need] = 0;
        if (ds.code != CodeType::kBook) ds.chMainCode2[need] = 0;
    }
    if (ds.len1 < need && !(issn && ds.len1 == 9)) {
        showText(dataLengthMessage(pstrView({name, kTextSize}), need));
        RemoveTempFile();
        return 1;
    }
    // A character of the add-on that is no digit is named before any count
    // is given (the bytes of "\u{2060}" are no three characters).
    if (const std::string refusal =
            add1 != 0 ? addOnDigitsRefusal(pstrView({name, kTextSize}), addOnText()) : std::string();
        !refusal.empty()) {
        showText(refusal);
        RemoveTempFile();
        return 1;
    }
    // An add-on of another length would be left out of the symbol unseen.
    if (add1 != 0 && ds.len2 >= 1 && ds.len2 != add1 && ds.len2 != add2) {
        showText(addOnLengthMessage(add1, add2, addOnText()));
        RemoveTempFile();
        return 1;
    }
    return 0;
}

int getCodeScale(std::int32_t wanted) {
    if ((ds.lMode & 1) != 0 || (ds.spec & 2) != 0) {
        if (const auto n = nominalWidth()) {
            const double whole = std::trunc(*n);
            // A nominal width under 1 mm (a Data Matrix option "10X", no data)
            // gives no usable size: keep the magnification.
            if (whole >= 1.0 && whole < 1.0e9) {
                const auto divisor = static_cast<std::int64_t>(whole);
                ds.Siz = static_cast<double>((static_cast<std::int64_t>(wanted) * 100) / divisor);
            }
        }
        if (ds.Siz < 12) ds.Siz = 10;
    }
    const BarsOnlyText text = codeType(ds.code).barsOnlyText;
    if ((ds.lMode & 4) != 0 && text != BarsOnlyText::kNone) {
        double t = text == BarsOnlyText::kTenthOfSize ? ds.Siz / 10.0 : ds.Siz / 5.0;
        if (ds.customTeSize != 0 && ds.customTeSize > t) t = ds.customTeSize;
        ds.Hei += t / kPointsPerMmShort;
        if (ds.Hei < 2.0) ds.Hei = 2.0;
        if (ds.line > 0) ds.Hei += 2.0 * ds.line / kPointsPerMmShort;
        if (ds.insetAmount >= 1) ds.Hei += 2.0 * ds.insetAmount / kPointsPerMmShort;
    }
    return 0;
}

}  // namespace ludmark
