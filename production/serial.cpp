#include "production/serial.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/prompter.h"
#include "platform/utf8.h"
#include "production/production_state.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::int32_t kFieldMax = 254;

bool keepsDashes(std::int32_t code) {
    return isOneOf(code, {CodeType::kCode128, CodeType::kCode39, CodeType::kGs1128,
                          CodeType::kLaetusPharmacode, CodeType::kCode11, CodeType::kCode93});
}

// The value of one digit character, or -1 when it is not in the alphabet.
int digitValue(unsigned char c, std::int32_t alphabet) {
    switch (alphabet) {
        case 2:
            if (isDigit(c)) return c - '0';
            if (c >= 'A' && c <= 'F') return c - '7';
            return -1;
        case 1:
            return c >= '!' && c <= '~' ? c - '!' : -1;
        default:
            return isDigit(c) ? c - '0' : -1;
    }
}

char digitChar(int value, std::int32_t alphabet) {
    switch (alphabet) {
        case 2:
            return static_cast<char>(value < 10 ? '0' + value : '7' + value);
        case 1:
            return static_cast<char>('!' + value);
        default:
            return static_cast<char>('0' + value);
    }
}

// Upper-cases hexadecimal letters, then says whether every character of the
// number is a digit of the alphabet (an empty number is not).
bool normaliseDigits(char* text, std::int32_t alphabet) {
    if (text[0] == 0) return false;
    for (char* p = text; *p; ++p) {
        if (alphabet == 2) *p = static_cast<char>(toUpper(static_cast<unsigned char>(*p)));
        if (digitValue(static_cast<unsigned char>(*p), alphabet) < 0) return false;
    }
    return true;
}

// The characters of a UTF-8 text (a byte that starts no character counts as one).
std::int64_t characterCount(std::string_view text) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        char32_t c = 0;
        const std::size_t n = platform::decodeUtf8(text, i, c);
        i += n == 0 ? 1 : n;
    }
    return count;
}

// The digit of value 0: '0', or '!' in the 94-character alphabet.
char zeroDigit(std::int32_t alphabet) {
    return alphabet == 1 ? '!' : '0';
}

// The digits of a number that count: the number without its leading zero
// digits (one digit at least).
std::string_view significantDigits(std::string_view number, std::int32_t alphabet) {
    const std::size_t first = number.find_first_not_of(zeroDigit(alphabet));
    if (first == std::string_view::npos) return number.empty() ? number : number.substr(number.size() - 1);
    return number.substr(first);
}

bool fieldEmpty(std::int32_t item) {
    return TEGetLen(item) == 0;
}

void readField(std::int32_t item, char* buffer) {
    buffer[0] = 0;
    GetWindowText(item, buffer, kFieldMax);
    buffer[kFieldMax] = 0;
}

}  // namespace

std::int64_t scanWholeNumber(std::string_view text, bool* found) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    bool any = false;
    for (; i < text.size() && isDigit(static_cast<unsigned char>(text[i])); ++i) {
        const int d = text[i] - '0';
        any = true;
        // Clamp rather than overflow: a huge number reads as a huge number.
        if (value < (INT64_MAX - d) / 10)
            value = value * 10 + d;
        else
            value = INT64_MAX;
    }
    if (found) *found = any;
    return negative ? -value : value;
}

void GetAnyField(const char* text, std::int64_t count, char* out) {
    std::int64_t n = 0;
    if (text) {
        const bool dashes = keepsDashes(ds.code);
        for (std::int64_t i = 0; i < count && text[i] != 0; ++i) {
            if (text[i] == '-' && !dashes) continue;
            if (n >= static_cast<std::int64_t>(kSerialBufferSize) - 1) break;
            out[n++] = text[i];
        }
    }
    out[n] = 0;
    ps.globlen = static_cast<std::int32_t>(n);
}

void SetToLength(char* text, std::int64_t n, std::int64_t w, std::size_t capacity) {
    if (!text || capacity == 0) return;
    w = std::clamp<std::int64_t>(w, 0, static_cast<std::int64_t>(capacity) - 1);
    n = std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(::strnlen(text, capacity - 1)));
    if (n <= w) {
        std::memmove(text + (w - n), text, static_cast<std::size_t>(n));
        std::memset(text, '0', static_cast<std::size_t>(w - n));
    }
    text[w] = 0;
}

std::int32_t serialBase(std::int32_t alphabet) {
    return alphabet == 2 ? 16 : alphabet == 1 ? 94 : 10;
}

void convertToArray(char* text, std::int32_t alphabet, std::int32_t last) {
    for (std::int32_t i = 0; i <= last; ++i) {
        const int v = digitValue(static_cast<unsigned char>(text[i]), alphabet);
        text[i] = static_cast<char>(v < 0 ? 0 : v);
    }
}

void convertFromArray(char* text, std::int32_t alphabet, std::int32_t last) {
    const int base = serialBase(alphabet);
    for (std::int32_t i = 0; i <= last; ++i)
        text[i] = digitChar(std::clamp<int>(static_cast<unsigned char>(text[i]), 0, base - 1), alphabet);
}

int addArray(char* number, const char* increment, std::int32_t alphabet, std::int32_t last) {
    const int base = serialBase(alphabet);
    int carry = 0;
    for (std::int32_t i = last; i >= 0; --i) {
        int sum = static_cast<unsigned char>(number[i]) + static_cast<unsigned char>(increment[i]) + carry;
        carry = 0;
        if (sum > base - 1) {
            sum -= base;
            carry = 1;
        }
        number[i] = static_cast<char>(sum);
    }
    return carry;
}

int compareArray(const char* number, const char* finish, std::int32_t last) {
    for (std::int32_t i = 0; i <= last; ++i) {
        const auto a = static_cast<unsigned char>(number[i]);
        const auto b = static_cast<unsigned char>(finish[i]);
        if (a != b) return a > b ? 1 : 0;
    }
    return 0;
}

void SerialNo(char*, char* finish, char* increment, std::int32_t last, std::int32_t alphabet, char* current) {
    // The three numbers must hold last + 1 digits; anything shorter ends the run
    // rather than reading past a text.
    const auto digits = static_cast<std::size_t>(last) + 1;
    if (last < 0 || last >= kSerialMaxDigits || ::strnlen(current, kSerialBufferSize) < digits ||
        ::strnlen(finish, kSerialBufferSize) < digits || ::strnlen(increment, kSerialBufferSize) < digits) {
        current[0] = 0;
        return;
    }
    convertToArray(current, alphabet, last);
    convertToArray(finish, alphabet, last);
    convertToArray(increment, 0, last);
    const int overflow = addArray(current, increment, alphabet, last);
    if (overflow || compareArray(current, finish, last))
        current[0] = 0;
    else
        convertFromArray(current, alphabet, last);
    convertFromArray(finish, alphabet, last);
    convertFromArray(increment, 0, last);
}

std::string fillInMessage(std::span<const std::string_view> labels, std::string_view note) {
    std::string text = "Please fill in the ";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) text += i + 1 == labels.size() ? " and " : ", ";
        text += labels[i];
    }
    text += labels.size() == 1 ? " field" : " fields";
    if (!note.empty()) text += ": " + std::string(note);
    return text + ".";
}

namespace {

// The characters a serial number of the alphabet is written with.
std::string_view alphabetDigits(std::int32_t alphabet) {
    switch (alphabet) {
        case 2:
            return "a Hexadecimal number (0 to 9 and A to F)";
        case 1:
            return "an AlphaNumeric number (the characters ! to ~)";
        default:
            return "a Numeric number (0 to 9)";
    }
}

}  // namespace

int GetSerialText(std::int32_t* length, char* start, char* finish, char* increment, char* current,
                  bool tell) {
    // Generate reads the page before its run reads it again: one of them tells.
    const auto refuse = [tell](const std::string& text) {
        if (tell) platform::prompter().showMessage("Alert", text);
        return 1;
    };
    const auto refuseEntry = [tell](std::int32_t message) {
        if (tell) Message(message);
        return 1;
    };
    // What the field held, for a message that quotes it.
    const auto typed = [](std::int32_t item) {
        char raw[kSerialBufferSize];
        readField(item, raw);
        return std::string(textOf(raw));
    };

    // Every required field is looked at first, so that one message names
    // all the empty ones, in the page's order.
    struct Required {
        std::int32_t item;
        std::string_view label;
        std::int32_t message;  // its own entry, when it is the only one empty
    };
    static constexpr Required kRequired[] = {
        {255010, kSerialStartLabel, 23},
        {255011, kSerialEndLabel, 24},
        {255012, kSerialStepLabel, 25},
        {255013, kSerialLengthLabel, 21},
    };
    char keptAddOn[kAddCodeSize];
    copyText(keptAddOn, textOf(ds.chAddCode));
    start[0] = 0;
    std::vector<std::string_view> missing;
    std::int32_t onlyMessage = 0;
    for (const Required& r : kRequired) {
        if (!fieldEmpty(r.item)) continue;
        missing.push_back(r.label);
        onlyMessage = r.message;
    }
    if (missing.size() == 1) return refuseEntry(onlyMessage);
    if (!missing.empty()) return refuse(fillInMessage(missing));

    // Length counts characters: a prefix or suffix beyond ASCII takes as
    // much of it as it shows, whatever its bytes.
    const std::int64_t extra = characterCount(textOf(ds.chPrefix)) + characterCount(textOf(ds.chSuffix));

    char text[kSerialBufferSize];
    readField(255013, text);
    const std::int64_t value = scanWholeNumber(textOf(text));
    const std::int64_t digits = value - extra;
    if (value <= 0) return refuseEntry(22);
    if (length) *length = static_cast<std::int32_t>(value);

    readField(255010, text);
    GetAnyField(text, static_cast<std::int64_t>(std::strlen(text)), start);
    Gettw(text, static_cast<std::int64_t>(std::strlen(text)), keptAddOn,
          static_cast<std::int64_t>(std::strlen(keptAddOn)));
    const bool addOnMode = std::strchr(start, '|') != nullptr;
    // A counted number needs at least one digit and fits its 254-digit
    // buffers.  (The add-on counter does not count in the main code.)
    if (!addOnMode && digits < 1)
        return refuse("Please set " + std::string(kSerialLengthLabel) + " to more than " + formatInt(extra) +
                      ", the characters of " + std::string(kSerialPrefixLabel) + " and " +
                      std::string(kSerialSuffixLabel) + " together.");
    if (!addOnMode && digits > kSerialMaxDigits)
        return refuse("Please set " + std::string(kSerialLengthLabel) + " to at most " +
                      formatInt(kSerialMaxDigits + extra) + ": the number between " +
                      std::string(kSerialPrefixLabel) + " and " + std::string(kSerialSuffixLabel) +
                      " holds at most " + formatInt(kSerialMaxDigits) + " digits.");
    // A number written with characters its type does not count in.
    const auto notANumber = [&](std::string_view label, std::int32_t item, std::int32_t alphabet) {
        return refuse(std::string(label) + " \"" + typed(item) + "\" is not " +
                      std::string(alphabetDigits(alphabet)) + ".");
    };
    if (addOnMode) {
        readField(255011, text);
        GetAnyField(text, static_cast<std::int64_t>(std::strlen(text)), finish);
        readField(255012, text);
        GetAnyField(text, static_cast<std::int64_t>(std::strlen(text)), increment);
    } else {
        // Each number is written in the digits Length leaves between Prefix
        // and Suffix, zeros in front: one that needs more is refused before
        // anything is made, never cut to another number.
        struct Number {
            std::int32_t item;
            std::string_view label;
            std::int32_t alphabet;
            char* buffer;
        };
        const Number numbers[] = {
            {255010, kSerialStartLabel, ds.alpha, start},
            {255011, kSerialEndLabel, ds.alpha, finish},
            {255012, kSerialStepLabel, 0, increment},  // the step is decimal whatever the type
        };
        // Every number is read first: the hint names the Length that holds them all.
        bool isNumber[3] = {};
        std::int64_t widest = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const Number& n = numbers[i];
            if (n.buffer != start) {
                readField(n.item, text);
                GetAnyField(text, static_cast<std::int64_t>(std::strlen(text)), n.buffer);
            }
            isNumber[i] = normaliseDigits(n.buffer, n.alphabet);
            if (isNumber[i])
                widest = std::max(widest,
                                  static_cast<std::int64_t>(significantDigits(n.buffer, n.alphabet).size()));
        }
        // The first wrong field in the page's order is told.
        for (std::size_t i = 0; i < 3; ++i) {
            const Number& n = numbers[i];
            if (!isNumber[i]) return notANumber(n.label, n.item, n.alphabet);
            const std::string_view number = significantDigits(n.buffer, n.alphabet);
            if (static_cast<std::int64_t>(number.size()) <= digits) continue;
            return refuse(std::string(n.label) + " " + std::string(number) + " has " +
                          formatInt(static_cast<std::int64_t>(number.size())) + " digits; " +
                          std::string(kSerialLengthLabel) + " " + formatInt(value) + " leaves " +
                          formatInt(digits) + " between " + std::string(kSerialPrefixLabel) + " and " +
                          std::string(kSerialSuffixLabel) + ". Please set " +
                          std::string(kSerialLengthLabel) + " to at least " + formatInt(widest + extra) +
                          ".");
        }
        for (const Number& n : numbers) {
            // Zeros in front beyond the digits are the same number without them.
            const auto size = static_cast<std::int64_t>(std::strlen(n.buffer));
            if (size > digits)
                std::memmove(n.buffer, n.buffer + (size - digits), static_cast<std::size_t>(digits) + 1);
            SetToLength(n.buffer, std::min(size, digits), digits);
        }
    }
    // A step of zero would never reach the finish: the run would not end.
    const std::string stepAboveZero =
        "Please set " + std::string(kSerialStepLabel) + " to a number greater than 0.";
    if (addOnMode) {
        long long step = 0;
        if (!parseInt(std::string_view(increment), step) || step <= 0) return refuse(stepAboveZero);
    } else if (std::strspn(increment, "0") == std::strlen(increment)) {
        return refuse(stepAboveZero);
    }

    if (!fieldEmpty(255018)) {
        readField(255018, text);
        const auto repeat = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(scanWholeNumber(textOf(text)), INT32_MIN, INT32_MAX));
        ds.numRepeat = repeat;
        if (repeat > 1) ds.tempNumRepeat = repeat;
    }
    std::memcpy(current, start, kSerialBufferSize);
    return 0;
}

}  // namespace ludmark
