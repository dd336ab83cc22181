// PDF417 and truncated PDF417: text splitting, compaction codewords, the Macro
// PDF417 block, Reed-Solomon check codewords, module grids against libzint,
// read-back with zxing-cpp, and the set-up's sizes and failures.
#include "matrix/pdf417.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "matrix/pdf417_patterns.h"
#include "matrix/pdf417_setup.h"
#include "matrix/text_split.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::currentGlyphs;
using test::ModuleMatrix;
using test::moduleMatrix;
using test::splitRows;

using Codewords = std::vector<std::int32_t>;

// What the last build() made.
Pdf417Build lastBuild;

// Returns a copy, so a sequence kept from one build can still be compared after the next build()
// overwrites lastBuild.
Codewords lastCodewords() {
    return lastBuild.codewords;
}

// Builds into an emptied glyph string.
std::int32_t build(std::string_view data, int byteComp, int rows, int columns, int level, int truncated = 0) {
    // Since cu_len is zeroed here, a later check that it is still 0 shows that the refused build
    // appended nothing.
    gSymbol.cu_len = 0;
    // A fresh record keeps codewords of the previous build from being taken for those of a build
    // that fails early.
    lastBuild = Pdf417Build{};
    lastBuild.ByteComp = static_cast<std::int16_t>(byteComp);
    // A string_view need not end in a zero byte, while BuildPDF417 takes a C string without a
    // length. Test data must therefore hold no zero byte, as the text would end there.
    const std::string text(data);
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    return BuildPDF417(out, lastBuild, rows, columns, level, text.c_str(), truncated);
}

// ---- text splitting ---------------------------------------------------------

TEST(TextSplit, ChunksAndFields) {
    char dest[64];
    // The result is the number of characters before the delimiter. It is 0 both when the delimiter
    // is absent and when it comes first, and the destination is emptied in both cases.
    EXPECT_EQ(GetChunk("12;3*rest", dest, '*'), 4);
    EXPECT_STREQ(dest, "12;3");
    EXPECT_EQ(GetChunk("abc", dest, '*'), 0);
    EXPECT_STREQ(dest, "");
    EXPECT_EQ(GetChunk("*abc", dest, '*'), 0);
    EXPECT_STREQ(dest, "");

    // The count is the number of delimiters plus one, so a trailing delimiter adds an empty field
    // and an empty text still counts as one field.
    EXPECT_EQ(NumFields("a;b;", ';'), 3);
    EXPECT_EQ(NumFields("abc", ';'), 1);
    EXPECT_EQ(NumFields("", ';'), 1);

    struct Row {
        const char* text;
        int n;
        const char* field;
    };
    // Fields are numbered from 1. A number past the end gives the last field: field 5 of "a;b" is
    // "b", and field 2 of "abc" is the whole text.
    const Row rows[] = {
        {"a;b", 1, "a"},   {"a;b", 2, "b"},     {"a;b", 5, "b"}, {"a;b;", 3, ""},
        {"abc", 2, "abc"}, {"x\\y\\z", 2, "y"}, {"", 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " #" + std::to_string(r.n));
        // Only the row that starts with 'x' is split at backslashes; the others, the empty one
        // included, use semicolons.
        NthField(r.text, dest, r.text[0] == 'x' ? '\\' : ';', r.n);
        EXPECT_STREQ(dest, r.field);
    }
}

TEST(TextSplit, NeverWritesPastTheDestination) {
    // The calls below see only the first four elements through a span, so the fifth is a sentinel
    // that must keep its 'x'. Three characters and the closing zero fill the span.
    char dest[5] = {'x', 'x', 'x', 'x', 'x'};
    char guard = 'G';
    EXPECT_EQ(GetChunk("abcdefgh*", std::span<char>(dest, 4), '*'), 8);  // the whole chunk's length
    EXPECT_STREQ(dest, "abc");
    EXPECT_EQ(dest[4], 'x');
    NthField("1;abcdefgh", std::span<char>(dest, 4), ';', 2);
    EXPECT_STREQ(dest, "abc");
    EXPECT_EQ(guard, 'G');
}

// ---- compaction ------------------------------------------------------------

// Data codewords after the length descriptor, from the compaction examples of
// ISO/IEC 15438 text and byte compaction worked by hand.
TEST(Pdf417Codewords, TextAndByteCompaction) {
    struct Row {
        const char* name;
        std::string data;
        int byteComp;
        Codewords expected;
    };
    // Text compaction packs two values per codeword as first * 30 + second, with 29 filling an odd
    // end: "ABC" gives 0 * 30 + 1 = 1 and 2 * 30 + 29 = 89. In "ab", 27 latches to lower case, so
    // 27 * 30 + 0 = 810. In byte compaction six bytes become five codewords, behind 924 when the
    // count is a multiple of six and behind 901 otherwise, with each left-over byte in a codeword
    // of its own. After 900 text starts in upper case again, hence the second latch in 811.
    const Row rows[] = {
        {"ABC text", "ABC", 0, {1, 89}},
        {"ab text", "ab", 0, {810, 59}},
        {"control character dropped",
         "A\x01"
         "B",
         0,
         {1}},
        {"ABCDEF bytes", "ABCDEF", 1, {924, 109, 326, 368, 127, 330}},
        {"ABCDEFG bytes", "ABCDEFG", 1, {901, 109, 326, 368, 127, 330, 71}},
        {"AB bytes", "AB", 1, {901, 65, 66}},
        {"one byte", "A", 1, {913, 65}},
        // Text beyond ASCII: ISO 8859-1 behind the ECI designator 927 3.
        {"Mac e-acute single", "a\x8E", 0, {927, 3, 810, 913, 233}},
        {"Mac e-acute run",
         "a\x8E\x8E"
         "b",
         0,
         {927, 3, 810, 901, 233, 233, 900, 811}},
        {"UTF-8 e-acute single", "a\xC3\xA9", 0, {927, 3, 810, 913, 233}},
        {"UTF-8 e-acute run",
         "a\xC3\xA9\xC3\xA9"
         "b",
         0,
         {927, 3, 810, 901, 233, 233, 900, 811}},
        {"UTF-8 e-acute bytes", "\xC3\xA9\xC3\xA9", 1, {927, 3, 901, 233, 233}},
        {"mixed latch and back", "A1B", 0, {28, 1 * 30 + 28, 1 * 30 + 29}},
        {"punctuation shift", "A;", 0, {0 * 30 + 29, 0 * 30 + 29}},
        {"empty", "", 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // 30 rows by 10 columns give 300 places, far more than any row needs, so at least one pad
        // follows the data and the last check of the loop holds. Level 2 takes 8 of the places for
        // check codewords.
        ASSERT_EQ(build(r.data, r.byteComp, 30, 10, 2), kPdfBuilt);
        const Codewords cw = lastCodewords();
        // The size is asserted first because the lines below index into the sequence and build
        // iterators from it.
        ASSERT_EQ(cw.size(), 300u);
        EXPECT_EQ(cw[0], 300 - 8);  // length descriptor: everything but the check codewords
        EXPECT_EQ(Codewords(cw.begin() + 1, cw.begin() + 1 + static_cast<long>(r.expected.size())),
                  r.expected);
        EXPECT_EQ(cw[1 + r.expected.size()], 900);  // the pads follow
    }
}

TEST(Pdf417Codewords, MacroControlBlockFollowsThePads) {
    struct Row {
        const char* name;
        std::string data;
        Codewords dataCw;
        Codewords block;
    };
    // The header between the asterisks holds a segment index, with L in front for the last
    // segment, then a semicolon and file id parts split at backslashes. The index goes in two
    // codewords as 100000 + index in base 900: 12 gives 111 * 900 + 112, and 800 gives 112 * 900 +
    // 0. Without a semicolon the file id is 1, while an empty one adds nothing. Parts are held to
    // 0..899, and 922 closes the block of the last segment.
    const Row rows[] = {
        {"index and file id parts", "*12;3\\4*Hi", {7 * 30 + 27, 8 * 30 + 29}, {928, 111, 112, 3, 4}},
        {"last segment", "*L1*x", {27 * 30 + 23}, {928, 111, 101, 1, 922}},
        {"index 800", "*800*x", {27 * 30 + 23}, {928, 112, 0, 1}},
        {"no index", "*;5\\7*x", {27 * 30 + 23}, {928, 5, 7}},
        {"file id above 899", "*1;2000*x", {27 * 30 + 23}, {928, 111, 101, 899}},
        {"negative file id", "*1;-3*x", {27 * 30 + 23}, {928, 111, 101, 0}},
        {"empty file id", "*1;*x", {27 * 30 + 23}, {928, 111, 101}},
        {"empty data", "*1*", {}, {928, 111, 101, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(build(r.data, 0, 10, 5, 2), kPdfBuilt);
        const Codewords cw = lastCodewords();
        // The length descriptor counts itself but not the check codewords, so its value is also
        // the index of the first check codeword. Here that is 50 - 8 = 42, and the macro block
        // must end just before it.
        const auto dataEnd = static_cast<std::size_t>(cw[0]);
        ASSERT_EQ(dataEnd, 50u - 8u);
        EXPECT_EQ(Codewords(cw.begin() + 1, cw.begin() + 1 + static_cast<long>(r.dataCw.size())), r.dataCw);
        EXPECT_EQ(Codewords(cw.begin() + static_cast<long>(dataEnd - r.block.size()),
                            cw.begin() + static_cast<long>(dataEnd)),
                  r.block);
        // The codeword in front of the block has to be a pad, which shows that the padding goes
        // between the data and the block and not behind it.
        EXPECT_EQ(cw[dataEnd - r.block.size() - 1], 900);
    }
}

TEST(Pdf417Codewords, BadMacroHeaderBuildsNothingAndLeavesNoTrace) {
    // This good build is the reference. It is repeated after every refused header and must give
    // the same codewords and glyphs, so anything a refusal left behind would show up as a
    // difference.
    ASSERT_EQ(build("*L1*x", 0, 10, 5, 2), kPdfBuilt);
    const Codewords cleanCw = lastCodewords();
    const std::string cleanGlyphs = currentGlyphs();

    const std::string tooLong = "*" + std::string(208, '1') + "*x";
    // The refused headers are one never closed, an empty one, an L without an index, and one of
    // 208 characters, one more than the longest accepted.
    for (const std::string& bad :
         {std::string("*abc"), std::string("**abc"), std::string("*L*abc"), tooLong}) {
        SCOPED_TRACE(bad);
        gSymbol.cu_len = 0;
        // The refused build gets a record of its own, so lastBuild is written only by the good
        // builds around it.
        Pdf417Build refused;
        GlyphWriter out(gSymbol, glyphDesignOf(ds));
        EXPECT_EQ(BuildPDF417(out, refused, 10, 5, 2, bad.c_str(), 0), kPdfMacroHeaderBad);
        EXPECT_EQ(gSymbol.cu_len, 0);
        ASSERT_EQ(build("*L1*x", 0, 10, 5, 2), kPdfBuilt);
        EXPECT_EQ(lastCodewords(), cleanCw);
        EXPECT_EQ(currentGlyphs(), cleanGlyphs);
    }
    // The longest header allowed still builds.
    EXPECT_EQ(build("*" + std::string(207, '1') + "*x", 0, 10, 5, 2), kPdfBuilt);
}

// The check codewords make the whole sequence a multiple of
// g(x) = (x - 3)(x - 3^2)...(x - 3^k) over GF(929): C(3^j) = 0 for j = 1..k.
TEST(Pdf417Codewords, CheckCodewordsAreTheStandardsReedSolomon) {
    struct Row {
        const char* name;
        std::string data;
        int rows, columns, level;
        std::size_t total;
    };
    const Row rows[] = {
        {"empty, smallest size", "", 3, 3, 2, 9},
        {"text, level 3", "Reed-Solomon over GF(929)", 8, 6, 3, 48},
        {"text, level 5", "PDF417 level five", 12, 9, 5, 108},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(build(r.data, 0, r.rows, r.columns, r.level), kPdfBuilt);
        const Codewords cw = lastCodewords();
        ASSERT_EQ(cw.size(), r.total);
        // A level gives 2^(level + 1) check codewords: 8 at level 2, 16 at level 3 and 64 at level
        // 5. For the 8 by 6 symbol at level 3 the length descriptor is then 48 - 16 = 32.
        const int k = 2 << r.level;
        EXPECT_EQ(cw[0], static_cast<int>(r.total) - k);
        long long root = 1;
        for (int j = 1; j <= k; ++j) {
            // Steps through the powers of 3 modulo 929, that is 3, 9, 27, 81, 243, 729, then 2187
            // - 2 * 929 = 329, and so on up to 3^k.
            root = root * 3 % 929;
            long long value = 0;
            // Horner's rule with the first codeword as the highest power. Reducing at each step
            // keeps the value below 929, so the products stay small however long the sequence is.
            for (std::int32_t c : cw) value = (value * root + c) % 929;
            EXPECT_EQ(value, 0) << "root 3^" << j;
        }
    }
}

TEST(Pdf417Codewords, SizeFailures) {
    EXPECT_EQ(build("", 0, 3, 3, 2), kPdfBuilt);             // 1 + 8 = 9 places exactly
    EXPECT_EQ(build("A", 1, 3, 3, 2), kPdfNoRoomForChecks);  // 913 65: one place short
    EXPECT_EQ(gSymbol.cu_len, 0);
    // Forty letters pack into 20 codewords, more than the 9 places of the symbol even before the
    // checks are counted, so the result names the data and not the checks.
    EXPECT_EQ(build(std::string(40, 'A'), 0, 3, 3, 2), kPdfNoRoomForData);
    EXPECT_EQ(gSymbol.cu_len, 0);
    // Outside the standard's sizes: more than 928 codewords, fewer than 3 or more than 90 rows.
    EXPECT_EQ(build("A", 0, 43, 27, 5), kPdfNoRoomForData);
    EXPECT_EQ(build("A", 0, 2, 10, 2), kPdfNoRoomForData);
    EXPECT_EQ(build("A", 0, 91, 3, 2), kPdfNoRoomForData);
    EXPECT_EQ(gSymbol.cu_len, 0);
}

// A character beyond ISO 8859-1 no longer stops the build: the text goes as
// UTF-8 behind the ECI designator 927 26, right after the length descriptor.
TEST(Pdf417Codewords, CharactersBeyondLatin1GoBehindEci26) {
    // The designator has to come right after the length descriptor in both compactions, since it
    // is written before the first mode switch.
    for (const int byteComp : {0, 1}) {
        SCOPED_TRACE(byteComp);
        ASSERT_EQ(build("Ohm \xCE\xA9", byteComp, 10, 5, 2), kPdfBuilt);
        ASSERT_GE(lastBuild.codewords.size(), 3u);
        EXPECT_EQ(lastBuild.codewords[1], 927);
        EXPECT_EQ(lastBuild.codewords[2], 26);
        EXPECT_GT(gSymbol.cu_len, 0);
    }
    // Text within ISO 8859-1: its ISO 8859-1 bytes behind 927 3; ASCII: no ECI.
    ASSERT_EQ(build("Gr\xC3\xBC\xC3\x9F"
                    "e",
                    0, 10, 5, 2),
              kPdfBuilt);
    EXPECT_EQ(lastBuild.codewords[1], 927);
    EXPECT_EQ(lastBuild.codewords[2], 3);
    ASSERT_EQ(build("Grosse", 0, 10, 5, 2), kPdfBuilt);
    // The search runs over the whole sequence, check codewords included, and not just over the
    // place where a designator would stand.
    EXPECT_EQ(std::count(lastBuild.codewords.begin(), lastBuild.codewords.end(), 927), 0);
}

// ---- character conversion ----------------------------------------------------

// iconv as the oracle for the character sets.
std::string iconvBytes(const char* from, const char* to, std::string in, bool& ok) {
    // iconv_open takes the target character set first, the reverse of this helper's parameter
    // order.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ok = false;
        return {};
    }
    // Four output bytes for each input byte cover the longest UTF-8 form of a character, so for
    // the conversions used here a failure means an unconvertible character and not a full buffer.
    std::string out(in.size() * 4 + 4, '\0');
    // iconv moves the pointers and lowers the counts as it goes, which is why the input is taken
    // by value and may be handed over as a mutable buffer.
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    // A character the target lacks makes iconv return -1. Callers use ok as the answer to whether
    // the text fits the target set, so false is an expected outcome and the returned bytes are
    // then only the part converted so far.
    ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

TEST(Pdf417Conversion, MacRomanToCodePage1252) {
    // Characters code page 1252 lacks: this program's fixed replacements, or the byte kept.
    const std::pair<int, int> replaced[] = {
        {0xB8, 0xBD}, {0xB9, 0xBC}, {0xBA, 0xB9}, {0xBC, 0xBE}, {0xBD, 0xB3}, {0xC5, 0xDE}, {0xC6, 0xFE},
        {0xDA, 0xF0}, {0xDB, 0xA4}, {0xDE, 0xB2}, {0xDF, 0xA6}, {0xE0, 0xD0}, {0xFE, 0xA0}};
    const int kept[] = {0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xC3, 0xD7, 0xE1, 0xF0,
                        0xF3, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFD, 0xFF};
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        unsigned char byte = static_cast<unsigned char>(b);
        MACtoANSI2(&byte, 1);
        // The expected byte comes from the replacement list, then from the list of kept bytes, and
        // only for the rest from iconv. -1 marks a byte found in neither list.
        int expected = -1;
        for (auto [from, to] : replaced)
            if (from == b) expected = to;
        for (int k : kept)
            if (k == b) expected = b;
        if (expected < 0) {
            bool ok = false;
            const std::string ansi =
                iconvBytes("MACINTOSH", "CP1252", std::string(1, static_cast<char>(b)), ok);
            // A byte in neither list must convert to exactly one code page 1252 byte. One that
            // iconv cannot convert has to be entered in a list above, or the test stops here.
            ASSERT_TRUE(ok && ansi.size() == 1);
            expected = static_cast<unsigned char>(ansi[0]);
        }
        EXPECT_EQ(byte, expected);
    }
}

// ISO 8859-1 (iconv's) with ECI 3 where every character fits it, else the
// UTF-8 as it stands with ECI 26; ASCII with none.
TEST(Pdf417Conversion, Utf8ToLatin1OrMarkedUtf8) {
    // The samples cover plain ASCII, text wholly within ISO 8859-1, and texts where a single
    // character outside it, such as the euro sign, sends the whole text as UTF-8. Characters that
    // code page 1252 has but ISO 8859-1 lacks, such as the OE ligature, count as outside.
    const char* texts[] = {"plain ASCII",
                           "Gr\xC3\xBC\xC3\x9F"
                           "e \xC3\xBF \xC2\xA0 \xC2\xA9",
                           "Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x82\xAC 5",
                           "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x94 \xE2\x84\xA2",
                           "\xC5\x92uvre \xC5\xA0 \xC5\xB8 \xC3\xBF \xC2\xA0 \xC2\xA9",
                           "x \xCE\xA9 y"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        bool ok = false;
        const std::string latin1 = iconvBytes("UTF-8", "ISO-8859-1", t, ok);
        const EciText converted = pdfToCodePage(t);
        if (ok) {
            EXPECT_EQ(converted.bytes, latin1);
            // Converting to ISO 8859-1 leaves only ASCII unchanged, as each accented letter
            // shrinks from two bytes to one. Equal strings therefore mean that no designator is
            // needed.
            EXPECT_EQ(converted.eci, latin1 == t ? 0 : 3);  // ASCII needs none
        } else {
            EXPECT_EQ(converted.bytes, t);
            EXPECT_EQ(converted.eci, 26);
        }
    }
}

// Text that is not UTF-8 is read as Mac Roman: the characters it stands for,
// by the same rule.
TEST(Pdf417Conversion, MacRomanTextByTheSameRule) {
    const std::string macRoman[] = {
        "Gr\x9F\xA7"
        "e",
        "caf\x8E \xDB 5", "\xA5 bullet"};
    for (const std::string& t : macRoman) {
        SCOPED_TRACE(t);
        bool ok = false;
        const std::string utf8 = iconvBytes("MACINTOSH", "UTF-8", t, ok);
        ASSERT_TRUE(ok);
        // ok is reused here: after this call it no longer says that the Mac Roman bytes were
        // readable but whether their characters fit ISO 8859-1, which picks the expected bytes and
        // the designator below.
        const std::string latin1 = iconvBytes("UTF-8", "ISO-8859-1", utf8, ok);
        const EciText converted = pdfToCodePage(t);
        EXPECT_EQ(converted.bytes, ok ? latin1 : utf8);
        // Zero is not an expected designator here because each sample holds a byte above 127.
        EXPECT_EQ(converted.eci, ok ? 3 : 26);
    }
}

// ---- module grids against libzint ----------------------------------------------

ModuleMatrix zintGrid(int symbology, const std::string& data, int rows, int columns, int level) {
    return test::zintMatrix(symbology, data, {.option1 = level, .option2 = columns, .option3 = rows});
}

// Bytes that no text mode carries, so zint too uses byte compaction (and our
// conversion leaves them alone).
std::string controlBytes(std::size_t n) {
    // The 28 values leave out 9, 10 and 13, which text compaction can carry, and 0, which would
    // end the C string that build() passes on.
    static constexpr unsigned char kBytes[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 14, 15, 16, 17,
                                               18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    std::string s;
    // Stepping by 7 through 28 entries visits only four of them, so i / 28 shifts the start by one
    // after every 28 bytes. The string begins 1, 8, 18, 25 and repeats these; from byte 28 on it
    // goes 2, 11, 19, 26.
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(kBytes[(i * 7 + i / 28) % 28]));
    return s;
}

// The generated symbol-character table obeys the rules of ISO/IEC 15438:
// every pattern starts with a bar and ends with a space, has 4 bars and 4
// spaces of 1..6 modules over 17 modules, lies in its cluster
// ((b1 - b2 + b3 - b4 + 9) mod 9 = 0, 3, 6), and no pattern is used twice.
TEST(Pdf417Symbol, PatternTableFollowsTheClusterRules) {
    std::vector<std::int32_t> seen;
    for (int t = 0; t < 3; ++t) {
        for (int cw = 0; cw < 929; ++cw) {
            SCOPED_TRACE("cluster " + std::to_string(3 * t) + ", codeword " + std::to_string(cw));
            const std::int32_t bits = PDF417_BITS[t][cw];
            // Bit 16 is the leftmost module and a set bit is a bar. A shift result of exactly 1
            // proves both that the pattern starts with a bar and that nothing lies above the 17
            // modules.
            ASSERT_EQ(bits >> 16, 1);
            ASSERT_EQ(bits & 1, 0);
            std::vector<int> widths;
            // Starting with the colour of a bar is correct only because the assertion above has
            // shown bit 16 to be set; otherwise the first width would be 0.
            int run = 0, colour = 1;
            for (int i = 16; i >= 0; --i) {
                const int b = (bits >> i) & 1;
                if (b == colour) {
                    ++run;
                } else {
                    widths.push_back(run);
                    run = 1;
                    colour = b;
                }
            }
            // The last run ends with the pattern and not with a change of colour, so the loop has
            // not stored it yet.
            widths.push_back(run);
            ASSERT_EQ(widths.size(), 8u);
            for (int w : widths) EXPECT_TRUE(w >= 1 && w <= 6);
            // The widths add up to 17 and each is at least 1, so the alternating sum is never
            // below 2 - 11 = -9. Adding 9 keeps the left operand of % from going negative.
            EXPECT_EQ((widths[0] - widths[2] + widths[4] - widths[6] + 9) % 9, 3 * t);
            seen.push_back(bits);
        }
        EXPECT_EQ(PDF417_BITS[t][929], 0);
    }
    // Sorting brings equal patterns next to each other, so one pass over neighbours finds a repeat
    // even between two clusters.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(Pdf417Symbol, ModuleGridMatchesZint) {
    struct Row {
        std::size_t length;
        int rows, columns, level;
    };
    // The lengths include multiples of six, such as 12 and 60, and others, such as 13 and 200, so
    // both byte latches and the left-over bytes are compared. The sizes go down to a single data
    // column.
    const Row rows[] = {{12, 5, 5, 2},    {13, 6, 4, 2},    {7, 3, 6, 2},     {60, 9, 10, 3},
                        {200, 16, 13, 4}, {300, 18, 20, 5}, {500, 26, 27, 5}, {30, 40, 1, 2}};
    for (const Row& r : rows) {
        for (int truncated = 0; truncated <= 1; ++truncated) {
            SCOPED_TRACE(std::to_string(r.length) + " bytes, " + std::to_string(r.rows) + "x" +
                         std::to_string(r.columns) + " level " + std::to_string(r.level) +
                         (truncated ? " truncated" : ""));
            const std::string data = controlBytes(r.length);
            ASSERT_EQ(build(data, 1, r.rows, r.columns, r.level, truncated), kPdfBuilt);
            const ModuleMatrix ours = moduleMatrix(currentGlyphs());
            const ModuleMatrix theirs =
                zintGrid(truncated ? BARCODE_PDF417COMP : BARCODE_PDF417, data, r.rows, r.columns, r.level);
            // Makes sure zint drew the requested number of rows before the grids are compared, so
            // a different choice of size is not mistaken for a wrong module.
            ASSERT_EQ(theirs.size(), static_cast<std::size_t>(r.rows));
            EXPECT_EQ(ours, theirs) << test::matrixText(ours) << "\n---\n" << test::matrixText(theirs);
        }
    }
}

TEST(Pdf417Symbol, RowShape) {
    struct Row {
        int columns, dataColumns, truncated;
    };
    // dataColumns is what the symbol really gets: a request for 28 is kept, while 29 and 40 both
    // come out as 27.
    const Row rows[] = {{5, 5, 0}, {5, 5, 1}, {28, 28, 0}, {29, 27, 0}, {40, 27, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.columns) + (r.truncated ? " truncated" : ""));
        ASSERT_EQ(build("Row shape", 0, 6, r.columns, 2, r.truncated), kPdfBuilt);
        // Each codeword is 17 modules wide. A full row adds the start pattern, two row indicators
        // and an 18-module stop, 3 * 17 + 18 = 69. A truncated row keeps the start, the left
        // indicator and a one-module bar, 2 * 17 + 1 = 35. Five data columns thus give 154 or 120
        // modules.
        const std::size_t width = r.truncated ? 17 * r.dataColumns + 35 : 17 * r.dataColumns + 69;
        // Each row is followed by one separator glyph, hence width + 1: six full rows of five
        // columns take 6 * 155 = 930 glyphs.
        EXPECT_EQ(gSymbol.cu_len, static_cast<std::int64_t>(6 * (width + 1)));
        EXPECT_EQ(gSymbol.chNum[gSymbol.cu_len], 0);
        const auto split = splitRows(currentGlyphs());
        ASSERT_EQ(split.rows.size(), 6u);
        EXPECT_TRUE(split.tail.empty());
        for (const std::string& row : split.rows) {
            ASSERT_EQ(row.size(), width);
            const std::string start = row.substr(0, 17);
            EXPECT_EQ(start, "\xBE\xBE\xBE\xBE\xBE\xBE\xBE\xBE;\xBE;\xBE;\xBE;;;");  // 8 1 1 1 1 1 1 3
            const std::string stop = row.substr(width - (r.truncated ? 1 : 18));
            EXPECT_EQ(stop, r.truncated ? std::string("\xBE")
                                        : "\xBE\xBE\xBE\xBE\xBE\xBE\xBE;\xBE;;;\xBE;\xBE;;\xBE");
        }
    }
}

// ---- read-back with zxing-cpp ----------------------------------------------------

// Renders ModuleGlyphs rows: 3 px per module, rows 3 modules tall, 4-module quiet zone.
std::string decodeGlyphs(std::string_view glyphs) {
    const ModuleMatrix m = moduleMatrix(glyphs);
    // Failures come back as readable marker texts, so a comparison with the expected data fails
    // and shows at which stage reading stopped.
    if (m.empty()) return "<no rows>";
    ModuleMatrix tall;  // each symbol row three modules high
    for (const auto& row : m) tall.insert(tall.end(), 3, row);
    const test::GrayImage img = test::renderModules(tall, 3, 4);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    hints.setTryRotate(false);
    const auto result =
        ZXing::ReadBarcode({img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid()) return "<not decoded>";
    return {result.bytes().begin(), result.bytes().end()};
}

class Pdf417SetUp : public test::PromptedDesignFixture {
   protected:
    // Fills the global design as a user's entry would and calls the encoder of the variation
    // directly: 1 for byte compaction, 2 for truncated, anything else for the plain symbol.
    // LUDmark is not involved, so messages land in told and are not shown.
    int create(std::string_view data, int variation) {
        copyText(ds.chMainCode, data);
        ds.len1 = static_cast<std::int64_t>(data.size());
        ds.variation1 = variation;
        GlyphWriter out(gSymbol, glyphDesignOf(ds));
        BuildResult result;
        const int rc = variation == 1   ? Barcode2D_CreatePDFByteCompaction(out, result)
                       : variation == 2 ? Barcode2D_CreatePDFTruncated(out, result)
                                        : Barcode2D_CreatePDF(out, result);
        told = result.messages;
        return rc;
    }
    std::vector<std::string> told;  // what the last create() had to say
};

// Repeats the phrase and cuts it to exactly n characters. Its capitals, small letters, digits and
// punctuation make text compaction change submode often.
std::string textOfLength(std::size_t n) {
    static constexpr std::string_view kWords =
        "The quick brown fox jumps over 13 lazy dogs; PDF417 (ISO/IEC 15438) ";
    std::string s;
    while (s.size() < n) s += kWords;
    s.resize(n);
    return s;
}

TEST_F(Pdf417SetUp, SymbolsDecodeToTheirData) {
    std::string binary;
    // The values run from 1 to 127 and never reach 0, which would end the text early. They start
    // 1, 38, 75, 112, 22, and since 37 and 127 share no factor, all 127 values occur within the
    // 300 bytes.
    for (int i = 0; i < 300; ++i) binary.push_back(static_cast<char>(1 + (i * 37) % 127));
    std::string ascii = "\t\r\n";
    for (char c = 32; c < 127; ++c) ascii.push_back(c);
    ascii += "\r\nEND of it; 12:30 - ok? {x|y} ~a`b^c$";
    struct Row {
        const char* name;
        std::string data;
        std::string decoded;
        bool textToo;
    };
    const Row rows[] = {
        {"short", "Hello PDF417 world", "Hello PDF417 world", true},
        {"500 bytes", textOfLength(500), textOfLength(500), true},
        {"1000 bytes", textOfLength(1000), textOfLength(1000), true},
        {"digits only", std::string("0123456789").append("9876543210").append("5555533333"),
         "012345678998765432105555533333", true},
        {"binary", binary, binary, false},
        {"printable ASCII, HT, CR, LF", ascii, ascii, true},
        {"UTF-8 within ISO 8859-1",
         "Gr\xC3\xBC\xC3\x9F"
         "e 5 caf\xC3\xA9\xC3\xA9!",
         "Gr\xFC\xDF"
         "e 5 caf\xE9\xE9!",
         true},
        {"UTF-8 beyond ISO 8859-1, behind ECI 26",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC 5 caf\xC3\xA9\xC3\xA9!",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC 5 caf\xC3\xA9\xC3\xA9!",
         true},
        {"Omega", "50 \xCE\xA9", "50 \xCE\xA9", true},
        {"one character", "A", "A", true},
    };
    for (const Row& r : rows) {
        for (int variation = 0; variation <= 2; ++variation) {
            if (variation == 0 && !r.textToo) continue;  // text compaction drops control characters
            SCOPED_TRACE(std::string(r.name) + ", variation " + std::to_string(variation));
            ASSERT_EQ(create(r.data, variation), 0);
            EXPECT_EQ(decodeGlyphs(currentGlyphs()), r.decoded);
        }
    }
}

TEST_F(Pdf417SetUp, MacroSymbolDecodesToItsData) {
    ASSERT_EQ(create("*L1*Last part", 0), 0);
    // Only the text behind the closing asterisk is read back; the header travels in the control
    // block and is not part of the data.
    EXPECT_EQ(decodeGlyphs(currentGlyphs()), "Last part");
}

// Sizes the set-up must choose at the boundaries of its levels.
TEST_F(Pdf417SetUp, RowsColumnsAndLevelFromTheDataLength) {
    struct Row {
        std::size_t length;
        int level;
        int n;
    };
    // The expected sizes equal the square root, rounded up, of length / 1.2 plus the check
    // codewords, 1.2 being six bytes in five codewords. For 864 that is 720 + 64 = 784, exactly 28
    // squared; one byte more gives 784.83 and so 29. The lengths sit on both sides of each change
    // of level: 40, 160 and 320.
    const Row rows[] = {{0, 2, 3},    {40, 2, 7},   {41, 3, 8},   {160, 3, 13}, {161, 4, 13},
                        {320, 4, 18}, {321, 5, 19}, {864, 5, 28}, {865, 5, 29}, {2047, 5, 43}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        copyText(ds.chMainCode, std::string(r.length, 'x'));
        calcpdfrowcols();
        EXPECT_EQ(ds.BW, r.level);
        EXPECT_EQ(ds.Hei, r.n);
        EXPECT_EQ(ds.Siz, r.n);
    }
}

TEST_F(Pdf417SetUp, RestoresTheDesignAndEmptiesTheAddOn) {
    // BW, Hei and Siz are the fields through which calcpdfrowcols hands on the level and the size,
    // so a build has to put the design's own values back. Odd values make a missed restore
    // visible.
    ds.Hei = 26.26;
    ds.Siz = 87.5;
    ds.BW = 1;
    copyText(ds.chAddCode, "12345");
    ds.len2 = 5;
    ds.len22 = 5;
    ASSERT_EQ(create("Design values come back", 0), 0);
    EXPECT_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.Siz, 87.5);
    EXPECT_EQ(ds.BW, 1);
    EXPECT_STREQ(ds.chAddCode, "");
    EXPECT_EQ(ds.len2, 0);
    EXPECT_EQ(ds.len22, 0);
    EXPECT_STREQ(ds.chMainCode2, "Design values come back");
    EXPECT_EQ(ds.len1, 23);
    EXPECT_EQ(ds.len11, 23);
}

// The size formula alone leaves no room for these lengths; the set-up adds rows.
TEST_F(Pdf417SetUp, LengthsTheSizeFormulaMissesStillBuild) {
    // One byte shows the gap: 1 / 1.2 + 8 gives 3 by 3, or 9 places, but byte compaction needs the
    // length, 913, the byte and 8 checks, 11 in all. At 20 bytes the formula gives 25 places, and
    // 1 + 1 + 15 + 2 + 8 = 27 are needed.
    for (std::size_t n : {1u, 8u, 9u, 19u, 20u, 862u, 1000u}) {
        for (int variation = 1; variation <= 2; ++variation) {
            SCOPED_TRACE(std::to_string(n) + " bytes, variation " + std::to_string(variation));
            const std::string data = textOfLength(n);
            ASSERT_EQ(create(data, variation), 0);
            EXPECT_EQ(decodeGlyphs(currentGlyphs()), data);
        }
    }
}

TEST_F(Pdf417SetUp, NoSymbolMeansResultOne) {
    // Too much data for any symbol: the explanatory text stays for the preview.
    EXPECT_EQ(create(textOfLength(2047), 1), 1);
    EXPECT_EQ(
        currentGlyphs(),
        "Not enough rows and columns for the code, adjust the number of columns or rows in the pdf "
        "calculation, it is easier to increase the number of rows, please remember to increase the rows in "
        "multiples of 3");
    // The design's value must also survive a build that fails.
    EXPECT_EQ(ds.Hei, 26.26);
    // The encoder tells; it shows nothing itself.
    EXPECT_EQ(told, std::vector<std::string>{std::string(kPdfTooMuchDataMessage)});
    EXPECT_TRUE(prompter_.shown().empty());

    // Isolated characters above 127 in text compaction: more than any symbol holds.
    std::string isolated;
    // Each isolated accented letter costs the shift 913 and its byte, and the letter before it a
    // codeword of its own, so 600 pairs need about 1800 codewords against a limit of 928.
    for (int i = 0; i < 600; ++i) isolated += "a\xC3\xA9";
    EXPECT_EQ(create(isolated, 0), 1);

    EXPECT_EQ(create("*abc", 0), 1);  // Macro header not closed
    // Unlike the case of too much data, which leaves its explanation in the glyph string, a bad
    // header leaves the string empty.
    EXPECT_EQ(gSymbol.cu_len, 0);
    EXPECT_EQ(told, std::vector<std::string>{std::string(kPdfMacroHeaderMessage)});

    // The build shows what the encoder told, once.
    ds.code = CodeType::kPdf417;
    // The same bad header now goes through LUDmark, which passes the message to the prompter. The
    // prompter was still empty after the direct calls, so a count of one shows that the message is
    // not shown twice.
    ds.variation1 = 0;
    copyText(ds.chMainCode, "*abc");
    ds.len1 = 4;
    EXPECT_EQ(LUDmark(), 1);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, kPdfMacroHeaderMessage);
}

}  // namespace
}  // namespace ludmark
