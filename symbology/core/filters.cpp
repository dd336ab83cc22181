/*
 * Decides, one key at a time, what may enter the code, add-on and serial fields. Filter empties a
 * field that has a selection, then picks a family filter from ds.code and ds.variation1. A family
 * typically cuts the key to a byte, tests it against its character class, asks fieldKind which
 * field is meant and compares the field's length with a limit, much of it through shared helpers
 * such as enterUpTo and classWithFixedLength. Nothing is remembered here between keys: lengths and
 * separators are read from the field and settings from ds each time, so ds.background and ds.c_TE
 * must already describe the field that has the key.
 */
#include "symbology/core/filters.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::int32_t kNotAllowedHere = 27;  // "Not allowed in this code type Sorry"
constexpr unsigned char kTab = 9;

enum class Field { Code, AddOn, Serial };

// The serial test comes first, so ds.background == 1 wins even while ds.c_TE is still 1.
Field fieldKind() {
    if (ds.background == 1) return Field::Serial;
    return ds.c_TE == 1 ? Field::AddOn : Field::Code;
}

// Conversion to unsigned wraps modulo 256, so a key of 0x141 becomes 'A' (0x41). Bytes above 127
// stay positive, which the range tests such as k >= 'A' && k <= 'D' rely on.
unsigned char byteOf(int key) {
    return static_cast<unsigned char>(key);
}

std::int64_t lengthOf(std::int32_t item) {
    return TEGetLen(item);
}

void enter(std::int32_t item, unsigned char key) {
    TEKey(key, item);
}

void enterWithHyphen(std::int32_t item, unsigned char key) {
    TEKey(key, item);
    TEKey('-', item);
}

void beep() {
    SysBeep(1);
}

// Blanks and hyphens already in the field.
std::int64_t separatorsIn(std::int32_t item) {
    const std::int64_t n = lengthOf(item);
    if (n <= 0) return 0;
    // One byte more than the text, zero to begin with. The count below runs over the whole vector,
    // and a zero byte matches neither separator.
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    GetWindowText(item, text.data(), static_cast<std::int32_t>(n));
    return std::count_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '-'; });
}

// A field holding `n` characters: beeps at the limit, otherwise enters the key
// (with a hyphen after it where the layout puts one: the key typed when the
// field holds hyphenAt[k] characters).
int enterUpTo(std::int32_t item, unsigned char key, std::int64_t n, std::int64_t limit,
              std::initializer_list<std::int64_t> hyphenAt = {}) {
    // `n` is the length before the key goes in, and hyphens already entered count towards `limit`,
    // so a limit is the digits plus the layout's hyphens. The hyphen test needs an exact match: a
    // position is skipped if the field never holds exactly that many characters when a key
    // arrives.
    if (n >= limit)
        beep();
    else if (std::find(hyphenAt.begin(), hyphenAt.end(), n) != hyphenAt.end())
        enterWithHyphen(item, key);
    else
        enter(item, key);
    return 0;
}

// Add-on fields that take up to five digits (the EAN/UPC add-on symbols).
int addOnOfFive(std::int32_t item, unsigned char key, std::int64_t n) {
    return enterUpTo(item, key, n, 5);
}

// A code field of `digitCount` digits with at most `maxSeparators` blanks or
// hyphens among them (`separator`: the key is one).
int digitsWithSeparators(std::int32_t item, unsigned char key, std::int64_t n, std::int64_t digitCount,
                         std::int64_t maxSeparators, bool separator) {
    // Separators are counted afresh for each key and added to the digit limit, so they never use
    // up room for digits. With 10 digits and 2 separators, "12345-678" has n = 9 and s = 1, and 9
    // < 11 lets a digit in; "12345-6789-0" has n = 12 and s = 2, and 12 >= 12 beeps.
    const std::int64_t s = separatorsIn(item);
    if (n >= digitCount + s || (separator && s >= maxSeparators))
        beep();
    else
        enter(item, key);
    return 0;
}

// The common shape: the add-on field beeps; the code and serial fields beep
// at the limit and otherwise enter the key (with a hyphen after it where the
// layout puts one: the key typed when the field holds hyphenAt[k] characters).
int digitsWithHyphens(std::int32_t item, unsigned char key, std::int64_t limit,
                      std::initializer_list<std::int64_t> hyphenAt) {
    // A typed hyphen is dropped here along with the other non-digits; the layout enters its own.
    // One typed by hand would shift the lengths that hyphenAt is matched against.
    if (!isDigit(key)) return 0;
    if (fieldKind() == Field::AddOn) {
        beep();
        return 0;
    }
    return enterUpTo(item, key, lengthOf(item), limit, hyphenAt);
}

// Keys outside the class are dropped; the code and serial fields stop taking
// keys (silently) at the fixed data length; the add-on field beeps.
int classWithFixedLength(std::int32_t item, unsigned char key, bool inClass) {
    if (!inClass) return 0;
    if (fieldKind() == Field::AddOn) {
        beep();
        return 0;
    }
    // ds.gglen == 0 means that no fixed length is set, and the field then takes keys without a
    // limit.
    if (ds.gglen != 0 && lengthOf(item) >= ds.gglen) return 0;
    enter(item, key);
    return 0;
}

// Digits, entered without a limit; the add-on field beeps.
int anyLength(std::int32_t item, bool inClass, unsigned char key) {
    // The caller decides the class, so Hex and C11 also pass letters or symbols through here.
    // Serial fields are treated like the code field.
    if (!inClass) return 0;
    if (fieldKind() == Field::AddOn)
        beep();
    else
        enter(item, key);
    return 0;
}

// The 43 data characters of Code 39 plus '*', its start and stop character. Lower case is outside
// the class and is dropped; the full ASCII variation goes to ALL2 instead.
bool isCode39Char(unsigned char c) {
    if (isDigit(c) || isUpper(c)) return true;
    switch (c) {
        case '*':
        case '+':
        case '$':
        case '%':
        case ' ':
        case '.':
        case '-':
        case '/':
            return true;
        default:
            return false;
    }
}

bool isEanChar(unsigned char c) {
    return isDigit(c) || c == '|' || c == '#';
}

}  // namespace

// '|' and '#' pass the same class test as digits and take up a place in the limit just as a digit
// does.
int E13(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    if (!isEanChar(k)) return 0;
    const std::int64_t n = lengthOf(item);
    const Field field = fieldKind();
    if (field == Field::AddOn) return addOnOfFive(item, k, n);
    // This variation takes no serial number, so the user gets a message as well as the beep. The
    // class test above has already dropped other keys, which therefore bring up no message.
    if (field == Field::Serial && ds.variation1 == Ean13Variation::kHalfords) {
        beep();
        Message(kNotAllowedHere);
        return 0;
    }
    const std::int32_t v = ds.variation1;
    const std::int64_t digits = v == Ean13Variation::kHalfords ? 6 : v == Ean13Variation::kPeacocks ? 9 : 13;
    // With the limit of 13, the seventh digit arrives at n = 6 and brings a hyphen, making 8
    // characters; five more digits fill the field as 7-5, 12 digits in all. With the limits 6 and
    // 9 the field fills at 6 digits without a hyphen, or at 7-1.
    return enterUpTo(item, k, n, digits, {6});
}

int ISB(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    const std::int32_t v = ds.variation1;
    const bool separator = k == ' ' || k == '-';
    // An ISMN may start with its letter while the code field is empty.
    const bool inClass =
        isDigit(k) || separator || (v == BookVariation::kIsmn && lengthOf(kItemCodeField) == 0);
    if (!inClass) return 0;
    const std::int64_t n = lengthOf(item);
    const bool thirteen =
        v == BookVariation::kIsmn || v == BookVariation::kIsbn13 || v == BookVariation::kIsbn13Ocra;
    // Digits without the check digit: 12 for the thirteen-digit forms, 9 for the ten-digit one.
    const std::int64_t digitCount = thirteen ? 12 : 9;
    switch (fieldKind()) {
        case Field::AddOn:
            return addOnOfFive(item, k, n);
        case Field::Serial:
            // The extra character is the hyphen that follows the first key: 1 + 12 or 1 + 9
            // characters with it would be one over, so the limit of digitCount + 1 counts
            // digitCount digits and that hyphen.
            return enterUpTo(item, k, n, digitCount + 1, {0});
        case Field::Code:
            break;
    }
    return digitsWithSeparators(item, k, n, digitCount, thirteen ? 3 : 2, separator);
}

int ISS(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    if (!isEanChar(k)) return 0;
    const std::int64_t n = lengthOf(item);
    if (fieldKind() == Field::AddOn) return addOnOfFive(item, k, n);
    // Fills as 4-3-2: the fourth digit arrives at n = 3 and makes 5 characters, the seventh
    // arrives at n = 7 and makes 9, and two more digits reach 11.
    return enterUpTo(item, k, n, 11, {3, 7});
}

int E8(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    // The two characters shown beside the digits (code 3 variation 4) are
    // typed into the add-on field, whichever field has the key.
    if (ds.variation1 == Ean8Variation::kAsda && ds.c_TE == 1 && lengthOf(kItemAddOnField) < 2) {
        // Done ahead of the digit test, so these two characters need not be digits. Once the
        // add-on field holds two, keys fall through to the ordinary rules below.
        enter(kItemAddOnField, k);
        return 0;
    }
    if (!isDigit(k)) return 0;
    if (fieldKind() == Field::AddOn) {
        beep();
        return 0;
    }
    const std::int64_t n = lengthOf(item);
    // The code is tested too because E8 also serves kSmallEan and kMs7, which keep the 4-3 layout
    // below whatever ds.variation1 holds.
    if (ds.code == CodeType::kEan8 && ds.variation1 == Ean8Variation::kWhs6) return enterUpTo(item, k, n, 5);
    return enterUpTo(item, k, n, 8, {3});
}

int DUN(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    const bool next = ds.variation1 == ItfVariation::kNext;
    if (!(isDigit(k) || k == ' ' || k == '-' || (next && (k == 'M' || k == 'N')))) return 0;
    const std::int64_t n = lengthOf(item);
    switch (fieldKind()) {
        case Field::AddOn:
            if (n >= 3) {
                beep();
            } else {
                // The second key brings its hyphen in front of it: "1" then "2" gives "1-2", three
                // characters, and the next key beeps.
                if (n >= 1) enter(item, '-');
                enter(item, k);
            }
            return 0;
        case Field::Serial:
            if (n >= 20)
                beep();
            else if (ds.gglen != 0 && n >= ds.gglen)
                return 0;
            else
                enter(item, k);
            return 0;
        case Field::Code:
            break;
    }
    // A ceiling on all characters, separators included, that holds even when ds.gglen is 0.
    if (n >= 20 || (next && n >= 9)) {
        beep();
        return 0;
    }
    // DUN 16 takes its check digit typed after its digits, as its build does.
    const std::int64_t typedCheck = ds.code == CodeType::kDun16 && ds.nCheck == 0 ? 1 : 0;
    // Separators do not count against the data length. If ds.gglen were 15 and the field held one
    // blank, DUN 16 with ds.nCheck 0 would allow 15 + 1 + 1 = 17 characters: a digit goes in at n
    // = 16 and is dropped silently at n = 17. A blank skips this test but not the ceiling above.
    if (ds.gglen == 0 || k == ' ' || n < ds.gglen + typedCheck + separatorsIn(item)) enter(item, k);
    return 0;
}

int NumIT6(std::int32_t item, int key) {
    return digitsWithHyphens(item, byteOf(key), 8, {});
}

int NumIT7(std::int32_t item, int key) {
    return digitsWithHyphens(item, byteOf(key), 8, {});
}

int CAPs(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    const std::int64_t n = lengthOf(item);
    switch (fieldKind()) {
        case Field::AddOn:
            // The add-on field holds the Code 39 wide-to-narrow ratio.
            if (!(isDigit(k) || k == '.') || n >= 4) return 0;
            enter(item, k);
            // Read back after the key is in, so that ds.chAddCode holds the new ratio text before
            // the call below. The count passed stays one under kAddCodeSize.
            GetWindowText(kItemAddOnField, ds.chAddCode, static_cast<std::int32_t>(kAddCodeSize) - 1);
            setItemDataSelItems(2);
            return 0;
        case Field::Serial:
            return classWithFixedLength(item, k, isCode39Char(k));
        case Field::Code:
            break;
    }
    if (!isCode39Char(k)) return 0;
    const std::int32_t v = ds.variation1;
    using V = Code39Variation;
    // The length is taken before the key goes in, so n > 9 lets the field reach 10 characters; the
    // other bounds likewise give 11, 21 and 12. A full field drops the key without a beep.
    const bool full = (v == V::kCode32 && n > 9) || (v == V::kPzn7 && n > 10) || (v == V::kHibc && n > 20) ||
                      (v == V::kPzn8 && n > 11) || (ds.gglen != 0 && n >= ds.gglen);
    if (!full) enter(item, k);
    return 0;
}

int CAPs2(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    return classWithFixedLength(item, k, isCode39Char(k));
}

int CAPsABC(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    if (k < 'A' || k > 'D') return 0;
    // One letter is the whole of the data, so a second one beeps; the serial field has the same
    // limit.
    if (fieldKind() == Field::AddOn || lengthOf(item) >= 1)
        beep();
    else
        enter(item, k);
    return 0;
}

int Hex(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    // T, N, '*' and E are the alternative letters for Codabar's start and stop characters A to D,
    // which is why they are let in beside the data characters.
    bool inClass = isDigit(k) || (k >= 'A' && k <= 'E') || k == 'T' || k == 'N';
    switch (k) {
        case '-':
        case '$':
        case '+':
        case ':':
        case '/':
        case '.':
        case '*':
            inClass = true;
            break;
        default:
            break;
    }
    return anyLength(item, inClass, k);
}

int C11(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    return anyLength(item, isDigit(k) || k == '-' || k == '*', k);
}

int Phex(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    return classWithFixedLength(item, k, isDigit(k) || (k >= 'A' && k <= 'F'));
}

int Num(std::int32_t item, int key, std::int32_t limit) {
    const unsigned char k = byteOf(key);
    if (!isDigit(k)) return 0;
    const std::int64_t n = lengthOf(item);
    // The two pharmacodes take digits in the add-on field as well, up to the same limit as in the
    // code field; for other types that field beeps.
    const bool pharmacode = isOneOf(ds.code, {CodeType::kSickPharmacode, CodeType::kLaetusPharmacode});
    if (fieldKind() == Field::AddOn && !pharmacode) {
        beep();
        return 0;
    }
    return enterUpTo(item, k, n, limit);
}

int Numaa(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    return anyLength(item, isDigit(k), k);
}

int NumMS(std::int32_t item, int key) {
    // Fills as 2-5-8-4: 19 digits and three hyphens make the 22 characters.
    return digitsWithHyphens(item, byteOf(key), 22, {1, 7, 16});
}

int NumSH(std::int32_t item, int key) {
    // Fills as 8-2: ten digits and one hyphen.
    return digitsWithHyphens(item, byteOf(key), 11, {7});
}

int mcare(std::int32_t item, int key) {
    // Fills as 6-6: twelve digits and one hyphen.
    return digitsWithHyphens(item, byteOf(key), 13, {5});
}

int UA(std::int32_t item, int key, bool shortForm) {
    const unsigned char k = byteOf(key);
    if (!isDigit(k)) return 0;
    if (fieldKind() == Field::AddOn) {
        const std::int64_t n = lengthOf(item);
        // The limits follow the code type, not shortForm: two digits for UPC-E and five for UPC-A.
        if ((ds.code == CodeType::kUpcE && n >= 2) || (ds.code == CodeType::kUpcA && n >= 5))
            beep();
        else
            enter(item, k);
        return 0;
    }
    // The sixth digit brings the hyphen, so the long form fills as 6-5 (11 digits) and the short
    // form as 6-1 (7 digits).
    return enterUpTo(item, k, lengthOf(item), shortForm ? 8 : 12, {5});
}

int NDC(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    if (!(isDigit(k) || k == '-')) return 0;
    const std::int64_t n = lengthOf(item);
    switch (fieldKind()) {
        case Field::AddOn:
            return addOnOfFive(item, k, n);
        case Field::Serial:
            // Fills as 1-9: the hyphen follows the first key, and ten digits with it make 11
            // characters.
            return enterUpTo(item, k, n, 11, {0});
        case Field::Code:
            break;
    }
    return digitsWithSeparators(item, k, n, 10, 2, k == '-');
}

// No character class is applied, so control bytes are entered too. Serial fields have no limit
// here, and Tab is exempt from the limit on Aztec Runes.
int ALL2(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    switch (fieldKind()) {
        case Field::Serial:
            enter(item, k);
            return 0;
        case Field::AddOn: {
            // The types whose add-on field holds an option (a size, a level,
            // the DataBar columns).
            const std::int32_t c = ds.code;
            const bool dataBarColumns =
                c == CodeType::kDataBar && (ds.variation1 == DataBarVariation::kExpandedStacked ||
                                            ds.variation1 == DataBarVariation::kCoupon);
            const bool takesOption = isOneOf(c, {CodeType::kTelepen, CodeType::kDataMatrix, CodeType::kQrCode,
                                                 CodeType::kAztec, CodeType::kCodeOne, CodeType::kMicroQr}) ||
                                     dataBarColumns;
            if (takesOption)
                enter(item, k);
            else
                beep();
            return 0;
        }
        case Field::Code:
            break;
    }
    // Aztec Runes hold a value of at most three digits.
    if (k != kTab && ds.code == CodeType::kAztec && ds.variation1 == AztecVariation::kRunes &&
        lengthOf(item) >= 3)
        beep();
    else
        enter(item, k);
    return 0;
}

int Filter(std::int32_t item, int key) {
    std::int32_t start = 0, end = 0;
    TEGetSelect(&start, &end, item);
    // Must come before the dispatch: the families measure the field, and a full field whose text
    // is selected would otherwise refuse the replacing key. It also happens when the family then
    // drops the key.
    if (end > start) TESetText("", 0, item);

    const std::int32_t v = ds.variation1;
    using C = CodeType;
    switch (ds.code) {
        case C::kEan13:
        case C::kPlusCode:
            return E13(item, key);
        case C::kBook:
            return ISB(item, key);
        case C::kIssn:
            return ISS(item, key);
        case C::kEan8:
        case C::kSmallEan:
        case C::kMs7:
            return E8(item, key);
        case C::kItf:
            return (v == ItfVariation::kPeacocks || v == ItfVariation::kPeacocksNew) ? NumIT7(item, key)
                                                                                     : DUN(item, key);
        case C::kCode128:
            return (v == Code128Variation::kMsBocLong || v == Code128Variation::kMsBocShort)
                       ? Num(item, key, 18)
                       : ALL2(item, key);
        case C::kCode39:
            return v == Code39Variation::kFullAscii ? ALL2(item, key) : CAPs(item, key);
        case C::kGs1128:
            // A range test that relies on the variations from kEan14 to kSscc18 being numbered
            // together; a new number between them would also be sent to DUN. The NDC test for
            // UPC-A below works the same way.
            return (v >= Gs1128Variation::kEan14 && v <= Gs1128Variation::kSscc18) ? DUN(item, key)
                                                                                   : ALL2(item, key);
        case C::kCodabar:
            return Hex(item, key);
        case C::kUpcA:
            return (v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55Alt) ? NDC(item, key)
                                                                                  : UA(item, key, false);
        case C::kUpcE:
            // Only kPlain gets the long form, the UPC-A length; the other UPC-E variations stop at
            // 8 characters.
            return UA(item, key, v != UpcEVariation::kPlain);
        case C::kSickPharmacode:
            return Num(item, key, 7);
        case C::kMsBel:
            return NumMS(item, key);
        case C::kItf6:
            return NumIT6(item, key);
        case C::kMsShoe:
            return NumSH(item, key);
        case C::kLaetusPharmacode:
            // The bar input variation has room for 20 digits where the others stop at 7.
            return Num(item, key, v == LaetusVariation::kBarInput ? 20 : 7);
        case C::kCode11:
            return C11(item, key);
        case C::kPlessey:
        case C::kMsi:
            return Phex(item, key);
        case C::kTwoOfFive:
        case C::kPostnet:
            return Numaa(item, key);
        case C::kDun16:
        case C::kItfEthelAustin:
        case C::kIkea:
            return DUN(item, key);
        case C::kMc:
            return mcare(item, key);
        case C::kCode93:
            return CAPs2(item, key);
        case C::kRoyalMail:
        case C::kTelepen:
        case C::kDataBar:
        case C::kDataMatrix:
        case C::kCodablockF:
        case C::kQrCode:
        case C::kMicroPdf417:
        case C::kPdf417:
        case C::kAztec:
        case C::kCodeOne:
        case C::kMicroQr:
            return ALL2(item, key);
        case C::kFim:
            return CAPsABC(item, key);
        default:
            return 0;  // the ITF forms 18 and 22, PIP, 33, M&S Top Bottom: no key is taken
    }
}

}  // namespace ludmark
