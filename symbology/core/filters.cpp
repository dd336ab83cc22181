#include "symbology/core/filters.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::int32_t kNotAllowedHere = 27;  // "Not allowed in this code type Sorry"
constexpr unsigned char kTab = 9;

enum class Field { Code, AddOn, Serial };

Field fieldKind() {
    if (ds.background == 1) return Field::Serial;
    return ds.c_TE == 1 ? Field::AddOn : Field::Code;
}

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
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    GetWindowText(item, text.data(), static_cast<std::int32_t>(n));
    return std::count_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '-'; });
}

// A field holding `n` characters: beeps at the limit, otherwise enters the key
// (with a hyphen after it where the layout puts one: the key typed when the
// field holds hyphenAt[k] characters).
int enterUpTo(std::int32_t item, unsigned char key, std::int64_t n, std::int64_t limit,
              std::initializer_list<std::int64_t> hyphenAt = {}) {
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
    if (ds.gglen != 0 && lengthOf(item) >= ds.gglen) return 0;
    enter(item, key);
    return 0;
}

// Digits, entered without a limit; the add-on field beeps.
int anyLength(std::int32_t item, bool inClass, unsigned char key) {
    if (!inClass) return 0;
    if (fieldKind() == Field::AddOn)
        beep();
    else
        enter(item, key);
    return 0;
}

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

int E13(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    if (!isEanChar(k)) return 0;
    const std::int64_t n = lengthOf(item);
    const Field field = fieldKind();
    if (field == Field::AddOn) return addOnOfFive(item, k, n);
    if (field == Field::Serial && ds.variation1 == 6) {
        beep();
        Message(kNotAllowedHere);
        return 0;
    }
    const std::int32_t v = ds.variation1;
    return enterUpTo(item, k, n, v == 6 ? 6 : v == 12 ? 9 : 13, {6});
}

int ISB(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    const std::int32_t v = ds.variation1;
    const bool separator = k == ' ' || k == '-';
    // An ISMN may start with its letter while the code field is empty.
    const bool inClass = isDigit(k) || separator || (v == 2 && lengthOf(kItemCodeField) == 0);
    if (!inClass) return 0;
    const std::int64_t n = lengthOf(item);
    const bool thirteen = v == 2 || v == 3 || v == 5;
    const std::int64_t digitCount = thirteen ? 12 : 9;
    switch (fieldKind()) {
        case Field::AddOn:
            return addOnOfFive(item, k, n);
        case Field::Serial:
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
    return enterUpTo(item, k, n, 11, {3, 7});
}

int E8(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    // The two characters shown beside the digits (code 3 variation 4) are
    // typed into the add-on field, whichever field has the key.
    if (ds.variation1 == 4 && ds.c_TE == 1 && lengthOf(kItemAddOnField) < 2) {
        enter(kItemAddOnField, k);
        return 0;
    }
    if (!isDigit(k)) return 0;
    if (fieldKind() == Field::AddOn) {
        beep();
        return 0;
    }
    const std::int64_t n = lengthOf(item);
    if (ds.code == 3 && ds.variation1 == 1) return enterUpTo(item, k, n, 5);
    return enterUpTo(item, k, n, 8, {3});
}

int DUN(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    const bool next = ds.variation1 == 2;
    if (!(isDigit(k) || k == ' ' || k == '-' || (next && (k == 'M' || k == 'N')))) return 0;
    const std::int64_t n = lengthOf(item);
    switch (fieldKind()) {
        case Field::AddOn:
            if (n >= 3) {
                beep();
            } else {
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
    if (n >= 20 || (next && n >= 9)) {
        beep();
        return 0;
    }
    if (ds.gglen == 0 || k == ' ' || n < ds.gglen + separatorsIn(item)) enter(item, k);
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
    const bool full = (v == 3 && n > 9) || (v == 4 && n > 10) || (v == 5 && n > 20) || (v == 14 && n > 11) ||
                      (ds.gglen != 0 && n >= ds.gglen);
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
    if (fieldKind() == Field::AddOn || lengthOf(item) >= 1)
        beep();
    else
        enter(item, k);
    return 0;
}

int Hex(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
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
    if (fieldKind() == Field::AddOn && ds.code != 12 && ds.code != 17) {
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
    return digitsWithHyphens(item, byteOf(key), 22, {1, 7, 16});
}

int NumSH(std::int32_t item, int key) {
    return digitsWithHyphens(item, byteOf(key), 11, {7});
}

int mcare(std::int32_t item, int key) {
    return digitsWithHyphens(item, byteOf(key), 13, {5});
}

int UA(std::int32_t item, int key, bool shortForm) {
    const unsigned char k = byteOf(key);
    if (!isDigit(k)) return 0;
    if (fieldKind() == Field::AddOn) {
        const std::int64_t n = lengthOf(item);
        if ((ds.code == 11 && n >= 2) || (ds.code == 10 && n >= 5))
            beep();
        else
            enter(item, k);
        return 0;
    }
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
            return enterUpTo(item, k, n, 11, {0});
        case Field::Code:
            break;
    }
    return digitsWithSeparators(item, k, n, 10, 2, k == '-');
}

int ALL2(std::int32_t item, int key) {
    const unsigned char k = byteOf(key);
    switch (fieldKind()) {
        case Field::Serial:
            enter(item, k);
            return 0;
        case Field::AddOn: {
            const std::int32_t c = ds.code;
            const bool takesOption = c == 36 || c == 38 || c == 40 || c == 43 || c == 44 || c == 45 ||
                                     (c == 37 && (ds.variation1 == 6 || ds.variation1 == 7));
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
    if (k != kTab && ds.code == 43 && ds.variation1 == 2 && lengthOf(item) >= 3)
        beep();
    else
        enter(item, k);
    return 0;
}

int Filter(std::int32_t item, int key) {
    std::int32_t start = 0, end = 0;
    TEGetSelect(&start, &end, item);
    if (end > start) TESetText("", 0, item);

    const std::int32_t v = ds.variation1;
    switch (ds.code) {
        case 0:
        case 26:
            return E13(item, key);
        case 1:
            return ISB(item, key);
        case 2:
            return ISS(item, key);
        case 3:
        case 9:
        case 16:
            return E8(item, key);
        case 4:
            return (v == 6 || v == 9) ? NumIT7(item, key) : DUN(item, key);
        case 5:
            return (v == 2 || v == 3) ? Num(item, key, 18) : ALL2(item, key);
        case 6:
            return v == 10 ? ALL2(item, key) : CAPs(item, key);
        case 7:
            return (v >= 10 && v <= 12) ? DUN(item, key) : ALL2(item, key);
        case 8:
            return Hex(item, key);
        case 10:
            return (v >= 3 && v <= 6) ? NDC(item, key) : UA(item, key, false);
        case 11:
            return UA(item, key, v != 0);
        case 12:
            return Num(item, key, 7);
        case 13:
            return NumMS(item, key);
        case 14:
            return NumIT6(item, key);
        case 15:
            return NumSH(item, key);
        case 17:
            return Num(item, key, v == 2 ? 20 : 7);
        case 19:
            return C11(item, key);
        case 20:
        case 35:
            return Phex(item, key);
        case 21:
        case 31:
            return Numaa(item, key);
        case 23:
        case 24:
        case 29:
            return DUN(item, key);
        case 25:
            return mcare(item, key);
        case 28:
            return CAPs2(item, key);
        case 30:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
            return ALL2(item, key);
        case 32:
            return CAPsABC(item, key);
        default:
            return 0;  // 18, 22, 27, 33, 34: no key is taken
    }
}

}  // namespace ludmark
