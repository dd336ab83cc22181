/*
 * Reads the 2D component of a GS1 composite symbol from rows of '0' and '1' modules back to its
 * element string, with '#' for FNC1. readComponent() collects the codewords row by row through
 * readRow(), dataBits() finds the component size from the row count, verifies the check codewords
 * and unpacks the data into a bit string, and elementString() parses that string, leaving the
 * general-purpose part to general(). readCompositeBits() joins the same path at the bit string.
 * The inner steps throw Unreadable when a reading cannot go on, and the two entry functions turn
 * it into the error text of their result.
 */
#include "tests/support/composite_reader.h"

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>

#include "matrix/pdf417_patterns.h"

namespace ludmark::test {

namespace {

// A reading that cannot go on.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One component size. In each table entry rows times columns equals dataCw + checkCw, which lets
// dataBits() split the codewords without a further length check. For CC-B, bits is 8 times bytes.
struct Size {
    int rows, dataCw, checkCw, bits, bytes;  // bytes: CC-B data bytes, 0 for CC-A
};

// The component sizes of each column count; the row count tells them apart.
std::vector<Size> sizesOf(int columns) {
    switch (columns) {
        case 2:
            return {{5, 6, 4, 59, 0},      {6, 8, 4, 78, 0},      {7, 9, 5, 88, 0},     {8, 11, 5, 108, 0},
                    {9, 12, 6, 118, 0},    {10, 14, 6, 138, 0},   {12, 17, 7, 167, 0},  {17, 24, 10, 208, 26},
                    {20, 29, 11, 256, 32}, {23, 33, 13, 296, 37}, {26, 37, 15, 336, 42}};
        // Three columns serve both kinds: 4 to 8 rows are CC-A, 15 and more are CC-B. No row count
        // occurs twice, so the count alone decides.
        case 3:
            return {{4, 8, 4, 78, 0},      {5, 10, 5, 98, 0},     {6, 12, 6, 118, 0},
                    {7, 14, 7, 138, 0},    {8, 17, 7, 167, 0},    {15, 24, 21, 208, 26},
                    {20, 34, 26, 304, 38}, {26, 46, 32, 416, 52}, {32, 58, 38, 536, 67},
                    {38, 70, 44, 648, 81}, {44, 82, 50, 768, 96}};
        default:
            return {{3, 8, 4, 78, 0},        {4, 11, 5, 108, 0},     {5, 14, 6, 138, 0},
                    {6, 17, 7, 167, 0},      {7, 20, 8, 197, 0},     {10, 24, 16, 208, 26},
                    {12, 30, 18, 264, 33},   {15, 39, 21, 352, 44},  {20, 54, 26, 496, 62},
                    {26, 72, 32, 672, 84},   {32, 90, 38, 840, 105}, {38, 108, 44, 1016, 127},
                    {44, 126, 50, 1184, 148}};
    }
}

// Maps a symbol character's 17 modules, read as a binary number with the first bar on top, to its
// codeword. All clusters go into one table, so a lookup gives the codeword but not the cluster it
// came from. The table is built once, on the first call.
const std::map<std::int32_t, int>& patternCodewords() {
    static const std::map<std::int32_t, int> table = [] {
        std::map<std::int32_t, int> t;
        for (const auto& cluster : PDF417_BITS)
            for (int c = 0; c < 929; ++c) t[cluster[c]] = c;
        return t;
    }();
    return table;
}

// The codewords of one row, or none when the row is no component row.  The
// layouts by element count from the first bar: R a row address pattern (6
// elements, 10 modules), C a symbol character (8 elements, 17 modules), then
// the stop bar of one module.
bool readRow(std::string_view row, int& columns, std::vector<int>& out) {
    const auto first = row.find('1');
    if (first == std::string_view::npos) return false;
    // Cutting the light modules off both ends makes the first run a bar, so runs with an even
    // index are bars from here on.
    row = row.substr(first, row.rfind('1') - first + 1);
    std::vector<int> runs;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t j = i;
        while (j < row.size() && row[j] == row[i]) ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    std::string_view layout;
    // The element count alone picks the layout: RCCR has 6 + 8 + 8 + 6 = 28 elements, and the stop
    // bar makes 29. The two layouts of three columns differ by one more row address pattern, 37
    // against 43.
    switch (runs.size()) {
        case 29:
            columns = 2, layout = "RCCR";
            break;
        case 37:
            columns = 3, layout = "CRCCR";
            break;
        case 43:
            columns = 3, layout = "RCRCCR";
            break;
        case 51:
            columns = 4, layout = "RCCRCCR";
            break;
        default:
            return false;
    }
    std::vector<int> got;
    std::size_t at = 0;
    for (const char part : layout) {
        const std::size_t n = part == 'R' ? 6 : 8;
        int modules = 0;
        std::int32_t bits = 0;
        // Each part has an even number of elements and so starts with a bar, which makes even k
        // the dark modules: runs 2, 1, 3 begin the pattern 110111.
        for (std::size_t k = 0; k < n; ++k) {
            modules += runs[at + k];
            for (int m = 0; m < runs[at + k]; ++m) bits = (bits << 1) | (k % 2 == 0 ? 1 : 0);
        }
        if (modules != (part == 'R' ? 10 : 17)) return false;
        if (part == 'C') {
            const auto found = patternCodewords().find(bits);
            if (found == patternCodewords().end()) return false;
            got.push_back(found->second);
        }
        at += n;
    }
    if (runs[at] != 1) return false;
    // The codewords are handed over only once the whole row has passed, so a rejected row leaves
    // out as it was.
    out.insert(out.end(), got.begin(), got.end());
    return true;
}

// The k check codewords of ISO/IEC 15438 over GF(929), generator (x - 3)...(x - 3^k).
std::vector<int> checkCodewords(const std::vector<int>& data, int k) {
    // Coefficients stand highest power first, and each round multiplies by one more (x - root).
    // For k = 2 the result is x² - 12x + 27, kept as 1, 917, 27 modulo 929.
    std::vector<long> gen{1};
    long root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % 929;
        std::vector<long> next(gen.size() + 1, 0);
        for (std::size_t j = 0; j < gen.size(); ++j) {
            next[j] = (next[j] + gen[j]) % 929;
            // The remainder of a negative number is negative in C++, so 929 is added before the
            // last reduction to stay within 0 to 928.
            next[j + 1] = ((next[j + 1] - root * gen[j]) % 929 + 929) % 929;
        }
        gen = next;
    }
    // A shift register does the long division of the data, followed by k zeros, by the generator;
    // reg ends up holding the remainder, highest power first.
    std::vector<long> reg(static_cast<std::size_t>(k), 0);
    for (const int d : data) {
        const long t = (d + reg[0]) % 929;
        for (std::size_t j = 0; j + 1 < reg.size(); ++j)
            reg[j] = ((reg[j + 1] - t * gen[j + 1]) % 929 + 929) % 929;
        reg.back() = ((-t * gen.back()) % 929 + 929) % 929;
    }
    std::vector<int> out;
    // The check codewords are the negated remainder, which makes data and checks together
    // divisible by the generator. Data of a single 1 with k = 2 leave 12 and 902, so the checks
    // are 917 and 27. The outer modulo keeps 0 at 0 instead of 929.
    for (const long c : reg) out.push_back(static_cast<int>((929 - c) % 929));
    return out;
}

// Turns all codewords of a component, data first and checks last, into its bit string. Errors are
// only detected here, not corrected: a single wrong codeword makes the reading fail.
std::string dataBits(int columns, const std::vector<int>& cw) {
    const int rows = static_cast<int>(cw.size()) / columns;
    const Size* size = nullptr;
    // Held in a variable because size points into it for the rest of the function.
    const auto sizes = sizesOf(columns);
    for (const Size& s : sizes)
        if (s.rows == rows) size = &s;
    if (size == nullptr) throw Unreadable(std::to_string(rows) + " rows is no component size");
    const std::vector<int> data(cw.begin(), cw.begin() + size->dataCw);
    const std::vector<int> check(cw.begin() + size->dataCw, cw.end());
    if (checkCodewords(data, size->checkCw) != check) throw Unreadable("the check codewords do not hold");
    std::string bits;
    if (size->bytes == 0) {
        // Base 928: 69 bits give 7 codewords, a last group of b bits b / 10 + 1.
        std::size_t at = 0;
        // A size of 78 bits, for example, splits into 69 bits from 7 codewords and 9 bits from 9 /
        // 10 + 1 = 1 codeword, its 8 data codewords in all.
        for (int left = size->bits; left > 0;) {
            const int b = left < 69 ? left : 69;
            const auto m = static_cast<std::size_t>(b / 10 + 1);
            if (at + m > data.size()) throw Unreadable("too few data codewords for the bits");
            std::vector<int> digits(data.begin() + static_cast<long>(at),
                                    data.begin() + static_cast<long>(at + m));
            // Halve the base-928 number b times; what it keeps after that must be 0.
            std::string group(static_cast<std::size_t>(b), '0');
            // One pass divides the whole number by 2, the most significant digit first, and its
            // final remainder is the lowest bit not yet taken. The group is therefore filled from
            // its end.
            for (int i = b - 1; i >= 0; --i) {
                int rem = 0;
                for (int& d : digits) {
                    const int cur = rem * 928 + d;
                    d = cur / 2;
                    rem = cur % 2;
                }
                group[static_cast<std::size_t>(i)] = rem ? '1' : '0';
            }
            for (const int d : digits)
                if (d != 0) throw Unreadable("a base-928 group is more than its bits");
            bits += group;
            at += m;
            left -= b;
        }
        // The groups must use up the data codewords exactly, or the size and the data do not
        // belong together.
        if (at != data.size()) throw Unreadable("data codewords left over");
        return bits;
    }
    if (data[0] != 920 || (data[1] != 901 && data[1] != 924))
        throw Unreadable("a CC-B that does not start 920 901/924");
    // Every 6 bytes are 5 codewords; the last 1 to 5 bytes (901 only) stand one a codeword.
    const auto groups = static_cast<std::size_t>(size->bytes / 6);
    // The first two codewords are the 920 and the mode. For 26 bytes there are 4 groups and 2
    // single bytes, so 4 * 5 + 2 = 22 codewords must follow them.
    if (data.size() - 2 != groups * 5 + static_cast<std::size_t>(size->bytes % 6))
        throw Unreadable("the byte codewords are not the size's");
    std::vector<int> bytes;
    std::size_t at = 2;
    for (std::size_t g = 0; g < groups; ++g, at += 5) {
        unsigned long long v = 0;
        for (std::size_t k = 0; k < 5; ++k) v = v * 900 + static_cast<unsigned long long>(data[at + k]);
        // Five base-900 digits reach beyond 48 bits, so without this test the bits on top would be
        // lost silently when the bytes are cut out.
        if (v >> 48) throw Unreadable("a byte group is more than 6 bytes");
        for (int k = 5; k >= 0; --k) bytes.push_back(static_cast<int>((v >> (8 * k)) & 0xFF));
    }
    for (; at < data.size(); ++at) bytes.push_back(data[at]);
    for (const int b : bytes) {
        // Only the single codewords at the end can fail here, as the grouped bytes are already
        // masked to 8 bits.
        if (b > 255) throw Unreadable("a byte codeword above 255");
        for (int k = 7; k >= 0; --k) bits += ((b >> k) & 1) ? '1' : '0';
    }
    return bits;
}

// ---- the bit string -----------------------------------------------------------------

enum class Mode { Numeric, Alphanumeric, Iso646, Alphabetic };

// A forward cursor over a string of '0' and '1' characters. It keeps a reference, so the string
// must outlive the reader.
class BitReader {
   public:
    explicit BitReader(const std::string& bits) : bits_(bits) {}
    int left() const { return static_cast<int>(bits_.size() - at_); }
    // Takes the first bit as the highest, so 00101 gives 5. The end is not tested here: the caller
    // must know that n bits are left, as general() does by asking left() before each read.
    int peek(int n) const {
        int v = 0;
        for (int i = 0; i < n; ++i) v = v * 2 + (bits_[at_ + static_cast<std::size_t>(i)] == '1');
        return v;
    }
    int take(int n) {
        const int v = peek(n);
        at_ += static_cast<std::size_t>(n);
        return v;
    }
    std::string rest() const { return bits_.substr(at_); }

   private:
    const std::string& bits_;
    std::size_t at_ = 0;
};

// The bits too few for a value may only be the start of the pad: the numeric
// latch 0000 in numeric mode, 00100 in the others; the alphabetic mode closes
// with 1 bits.
std::string padStart(Mode mode) {
    switch (mode) {
        case Mode::Numeric:
            return "0000";
        case Mode::Alphabetic:
            return "11111";
        default:
            return "00100";
    }
}

// Decodes the general-purpose field from the reader's position to the end of the bits, starting in
// the given mode. The pad needs no case of its own: 0000 leaves numeric mode, and each following
// 00100 switches between the alphanumeric and ISO 646 modes without adding text, until too few
// bits remain and end() checks them.
std::string general(BitReader& b, Mode mode) {
    std::string out;
    const auto end = [&] {
        // With 00 left in alphanumeric mode the pad 00100 may have begun, and the text is
        // complete; 01 cannot begin it and is an error. No bits left is also a proper end.
        const std::string rest = b.rest();
        if (padStart(mode).compare(0, rest.size(), rest) != 0)
            throw Unreadable("the data end in bits " + rest);
        return out;
    };
    static constexpr std::string_view kIso8 = "!\"%&'()*+,-./:;<=>?_ ";  // 232 on
    static constexpr std::string_view kAlnum6 = "*,-./";                 // 58 on
    for (;;) {
        if (mode == Mode::Alphabetic) {
            if (b.left() < 5) return end();
            const int v = b.peek(5);
            if (v < 26) {
                out += static_cast<char>('A' + b.take(5));
            } else if (v == 31) {
                // FNC1 also changes to numeric mode. Five 1 bits of padding read the same way, and
                // elementString() removes the '#' this leaves at the end of the text.
                b.take(5);
                out += '#';
                mode = Mode::Numeric;
            } else {
                // Five-bit values 26 to 30 are the beginning of the six-bit values 52 to 61, the
                // digits.
                if (b.left() < 6) return end();
                const int w = b.take(6);
                if (w < 52 || w > 61) throw Unreadable("alphabetic value " + std::to_string(w));
                out += static_cast<char>('0' + w - 52);
            }
        } else if (mode == Mode::Numeric) {
            // Fewer than 7 bits cannot hold a digit pair, but 4 to 6 bits can still hold one last
            // digit: 0111 is 7 and stands for 6. Up to two bits after it must be 0.
            if (b.left() < 7) {
                if (b.left() >= 4 && b.peek(4) != 0) {
                    const int v = b.take(4);  // a last digit, plus one
                    if (v > 10) throw Unreadable("last-digit value " + std::to_string(v));
                    if (b.rest().find('1') != std::string::npos)
                        throw Unreadable("bits after the last digit");
                    return out + static_cast<char>('0' + v - 1);
                }
                if (b.left() < 4) return end();
            }
            if (b.peek(4) == 0) {
                b.take(4);
                mode = Mode::Alphanumeric;
                continue;
            }
            // The latch test above has ruled out values below 8, so v is never negative. The bits
            // 0010101 are 21, less 8 is 13, which is 1 and 2, the digits "12".
            const int v = b.take(7) - 8;  // 11 x first + second, FNC1 as 10
            for (const int d : {v / 11, v % 11}) out += d == 10 ? '#' : static_cast<char>('0' + d);
        } else {
            const bool iso = mode == Mode::Iso646;
            if (b.left() < 3) return end();
            // The shorter codes are tested first, as none of them begins a longer one: 000 is the
            // numeric latch, five-bit values 4 to 15 are the mode switch, the digits and FNC1, and
            // those from 16 on begin a wider character.
            if (b.peek(3) == 0) {
                b.take(3);
                mode = Mode::Numeric;
                continue;
            }
            if (b.left() < 5) return end();
            const int v = b.peek(5);
            if (v == 4) {
                b.take(5);
                mode = iso ? Mode::Alphanumeric : Mode::Iso646;
            } else if (v == 15) {
                b.take(5);
                out += '#';
                mode = Mode::Numeric;
            } else if (v >= 5 && v <= 14) {
                b.take(5);
                out += static_cast<char>('0' + v - 5);
            } else if (!iso) {
                // The letter A is 100000, which is 32; its first five bits are 16 and so match
                // none of the cases above.
                if (b.left() < 6) return end();
                const int w = b.take(6);
                if (w >= 32 && w <= 57)
                    out += static_cast<char>('A' + w - 32);
                else if (w >= 58 && w <= 62)
                    out += kAlnum6[static_cast<std::size_t>(w - 58)];
                else
                    throw Unreadable("alphanumeric value " + std::to_string(w));
            } else {
                if (b.left() < 7) return end();
                const int w = b.peek(7);
                if (w >= 64 && w <= 89) {
                    out += static_cast<char>('A' + b.take(7) - 64);
                } else if (w >= 90 && w <= 115) {
                    out += static_cast<char>('a' + b.take(7) - 90);
                } else {
                    // Seven-bit values from 116 on begin the eight-bit punctuation characters;
                    // 232, the first of these, starts with 116.
                    if (b.left() < 8) return end();
                    const int x = b.take(8);
                    if (x < 232 || x > 252) throw Unreadable("ISO/IEC 646 value " + std::to_string(x));
                    out += kIso8[static_cast<std::size_t>(x - 232)];
                }
            }
        }
    }
}

// Parses the whole bit string: the leading bits 0, 10 or 11 choose the encodation method, which
// supplies the application identifiers that the bits themselves leave out.
std::string elementString(const std::string& bits) {
    BitReader b(bits);
    std::string text;
    if (b.left() < 2) throw Unreadable("no encodation method");
    if (b.take(1) == 0) {
        text = general(b, Mode::Numeric);  // method 0
    } else if (b.take(1) == 0) {
        // Method 10: the date of AI 11 or 17 (11: none), then AI 10's data, or FNC1 when there is none.
        if (b.peek(2) == 3) {
            b.take(2);
            text = "10" + general(b, Mode::Numeric);
        } else {
            const int date = b.take(16);
            const bool expiry = b.take(1) == 1;
            // The value is year * 384 + (month - 1) * 32 + day: 9983 gives year 25 with 383 left
            // over, which is month 12 and day 31.
            const int yy = date / 384, mm = date % 384 / 32 + 1, dd = date % 32;
            const auto two = [](int v) {
                return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
            };
            const std::string data = general(b, Mode::Numeric);
            text = (expiry ? "17" : "11") + two(yy) + two(mm) + two(dd) +
                   (!data.empty() && data[0] == '#' ? data.substr(1) : "10" + data);
        }
    } else {
        // Method 11: AI 90 data that start with a number and an upper-case letter.
        Mode mode = Mode::Alphanumeric;
        // Here 0 stays alphanumeric, 10 is numeric and 11 alphabetic. The next field has the same
        // form: 0 for no further identifier, 10 for AI 21 and 11 for AI 8004.
        if (b.take(1) == 1) mode = b.take(1) == 1 ? Mode::Alphabetic : Mode::Numeric;
        std::string after;
        if (b.take(1) == 1) after = b.take(1) == 1 ? "8004" : "21";
        int number = 0;
        char letter = 0;
        // The short form has 5 bits of number, up to 30, and 4 bits that choose one of 16 letters.
        // Five 1 bits announce the long form, with a 10-bit number and a letter of 5 bits.
        if (b.peek(5) != 31) {
            number = b.take(5);
            letter = "BDHIJKLNPQRSTVWZ"[b.take(4)];
        } else {
            b.take(5);
            number = b.take(10);
            letter = static_cast<char>('A' + b.take(5));
        }
        std::string data = general(b, mode);
        if (!after.empty()) {
            // The first FNC1 ends the AI 90 data, so the implied identifier belongs right behind
            // it: number 12, letter B and data "7#55" with AI 21 become "9012B7#2155".
            const auto cut = data.find('#');
            data = cut == std::string::npos ? data + "#" + after : data.insert(cut + 1, after);
        }
        // The number stands for its digits without leading zeros, none for 0.
        text = "90" + (number != 0 ? std::to_string(number) : std::string()) + letter + data;
    }
    while (!text.empty() && text.back() == '#') text.pop_back();  // a last FNC1 pads
    return text;
}

}  // namespace

// Parses a bit string that is already at hand, so columns and codewords are not filled in. The
// bits are kept in the result even when the parse fails; elements is then not assigned.
ComponentReading readCompositeBits(const std::string& bits) {
    ComponentReading r;
    r.bits = bits;
    try {
        r.elements = elementString(bits);
    } catch (const Unreadable& e) {
        r.error = e.what();
    }
    return r;
}

// Takes the rows from top to bottom, one string for each component row; a row given twice would
// count twice and change the size looked up. Rows before the first component row are skipped, and
// columns being 0 means that none has been found yet.
ComponentReading readComponent(const std::vector<std::string>& rows) {
    ComponentReading r;
    for (const std::string& row : rows) {
        int columns = 0;
        if (!readRow(row, columns, r.codewords)) {
            if (r.columns != 0) break;  // the rows under the component
            continue;
        }
        if (r.columns != 0 && columns != r.columns) {
            r.error = "rows of different widths";
            return r;
        }
        r.columns = columns;
    }
    if (r.columns == 0) {
        r.error = "no component rows";
        return r;
    }
    try {
        // Stored before the parse, so a failure in elementString() still leaves the bits and
        // codewords in the result to look at.
        r.bits = dataBits(r.columns, r.codewords);
        r.elements = elementString(r.bits);
    } catch (const Unreadable& e) {
        r.error = e.what();
    }
    return r;
}

}  // namespace ludmark::test
