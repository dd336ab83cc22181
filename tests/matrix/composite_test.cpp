// GS1 composite components and the element-string compaction: component rows
// against libzint for mixed data, the check codewords against the PDF417
// encoder, sizes and refusals, and the encodation methods' bit fields.
#include "matrix/composite.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>
#include <vector>

#include "matrix/databar.h"
#include "matrix/gs1_compaction.h"
#include "matrix/pdf417.h"
#include "matrix/pdf417_patterns.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/matrix/databar_driver.h"
#include "tests/support/composite_reader.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/recorded_notes.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using Rows = std::vector<std::string>;

Rows zintCompositeRows(const std::string& data, const std::string& primary) {
    return test::zintRows(BARCODE_DBAR_OMN_CC, data,
                          {.inputMode = UNICODE_MODE, .primary = primary, .mustEncode = true});
}

// Our DataBar composite rows, from the second module on (zint starts the
// 4-column component at its column 0, our rows with one light module).
Rows ourCompositeRows() {
    Rows rows;
    for (const auto& r : test::splitRows(test::currentGlyphs()).rows) {
        std::string m;
        for (const unsigned char c : r) m += c == 190 ? '1' : '0';
        rows.push_back(m.substr(1));
    }
    return rows;
}

// Codewords of component rows laid out in `pattern` (4 columns).
std::vector<int> codewordsOf(const std::uint8_t (*pattern)[kCcRowBytes], int rows) {
    std::vector<int> out;
    for (int r = 0; r < rows; ++r) {
        std::string m;
        bool dark = false;
        for (int e = 0; e < kCcRowBytes; ++e, dark = !dark) m.append(pattern[r][e], dark ? '1' : '0');
        for (const int col : {11, 28, 55, 72}) {
            std::int32_t bits = 0;
            for (int x = col; x < col + 17; ++x) bits = (bits << 1) | (m[static_cast<std::size_t>(x)] == '1');
            int found = -1;
            for (int t = 0; t < 3 && found < 0; ++t)
                for (int c = 0; c < 929; ++c)
                    if (PDF417_BITS[t][c] == bits) found = c;
            out.push_back(found);
        }
    }
    return out;
}

std::string bitText(const std::uint8_t* bits, int from, int count) {
    std::string s;
    for (int i = from; i < from + count; ++i) s += getBit(bits, i) ? '1' : '0';
    return s;
}

using test::base928ToBits;

template <std::size_t N>
std::string bin(unsigned long v) {
    return std::bitset<N>(v).to_string();
}

class CompositeTest : public test::DesignFixture {
   protected:
    test::RecordedNotes notes_;  // what the encoders note for a developer
    void SetUp() override {
        DesignFixture::SetUp();
        ds.code = 37;
        ds.human = 0;
    }
    int buildDataBar(const std::string& text) {
        copyText(ds.chMainCode, text);
        ds.len1 = static_cast<std::int64_t>(text.size());
        ds.variation1 = 0;
        return test::runDataBarDriver(1);
    }
    // Compacts `data` as a composite of `sizes`.
    int packComposite(std::string data, const std::int32_t* sizes) {
        CompactionTarget target;
        target.linFlag = 0;
        target.CCSizes = sizes;
        std::memset(bits_, 0, sizeof bits_);
        return pack(data.data(), bits_, target);
    }
    // Compacts `data` for DataBar Expanded (one row), linkage flag 0.
    int packExpanded(std::string data) {
        CompactionTarget target;
        target.linFlag = 1;
        target.rowWidth = 22;
        std::memset(bits_, 0, sizeof bits_);
        return pack(data.data(), bits_, target);
    }
    std::uint8_t bits_[kCompactBytes] = {};
    CcPattern ccPattern = {};
    // The component encoders flag a failure on the symbol of their writer and
    // put the message into their result.
    GlyphWriter out_{gSymbol, glyphDesignOf(ds)};
    BuildResult result_;
};

// ---- components against zint ------------------------------------------------------

TEST_F(CompositeTest, ComponentsMatchZintForEveryMethodAndMode) {
    struct Row {
        const char* ours;  // element string, FNC1 as '#'
        const char* zint;
    };
    const Row rows[] = {
        {"2112345678", "[21]12345678"},  // method 0, numeric
        {"11991231", "[11]991231"},      // method 10, no AI 10 after the date
        {"17991231", "[17]991231"},
        {"1799123110ABC12", "[17]991231[10]ABC12"},  // date, then the batch without its AI
        {"1799123121XY", "[17]991231[21]XY"},
        {"21ABCdef12345", "[21]ABCdef12345"},  // alphanumeric and ISO/IEC 646 modes
        {"21A1B2C3D4E5", "[21]A1B2C3D4E5"},
        {"2112345ABCDEFGHIJ", "[21]12345ABCDEFGHIJ"},
        {"21abc/def-123456", "[21]abc/def-123456"},
        {"400Hello#2112", "[400]Hello[21]12"},  // FNC1 between elements
        {"9012QABC", "[90]12QABC"},             // method 11: AI 90, alphabetic
        {"9012QABC#2112", "[90]12QABC[21]12"},  // AI 90 with AI 21 after it
        {"90123A1234", "[90]123A1234"},         // long AI 90 number
        {"9012Q12345", "[90]12Q12345"},         // AI 90, numeric
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.zint);
        ASSERT_EQ(buildDataBar(std::string("0501234567890|") + r.ours), 0);
        EXPECT_EQ(ourCompositeRows(), zintCompositeRows(r.zint, "0501234567890"));
    }
}

// Three columns (the width over DataBar Limited): CC-A rows have no left row
// address pattern and zint starts them with a light module, as ours do; CC-B
// rows have one, which zint puts at its column 0: compare those from our
// second module on.
TEST_F(CompositeTest, ThreeColumnComponentsMatchZint) {
    for (const int digits : {2, 12, 20, 30, 60, 120, 200}) {
        std::string ours = "21", zint = "[21]";
        for (int i = 0; i < digits; ++i) {
            if (i == 20 || i == 110) {
                ours += "#9" + std::to_string(i == 20 ? 1 : 2);
                zint += "[9" + std::to_string(i == 20 ? 1 : 2) + "]";
            }
            const char d = static_cast<char>('0' + (i * 7 + 3) % 10);
            ours += d;
            zint += d;
        }
        SCOPED_TRACE(zint);
        zint_symbol* s = ZBarcode_Create();
        s->symbology = BARCODE_DBAR_LTD_CC;
        std::strncpy(s->primary, "0501234567890", sizeof s->primary - 1);
        ASSERT_LT(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(zint.c_str()),
                                  static_cast<int>(zint.size())),
                  ZINT_ERROR)
            << s->errtxt;
        const int rows = CC3enc(out_, result_, ours.data(), ccPattern);
        ASSERT_EQ(rows, s->rows - 2);
        const int elements = rows <= 8 ? 39 : 45;
        for (int r = 0; r < rows; ++r) {
            std::string m;
            bool dark = false;
            for (int e = 0; e < elements; ++e, dark = !dark) m.append(ccPattern[r][e], dark ? '1' : '0');
            if (elements == 45) m.erase(0, 1);
            std::string z;
            for (int x = 0; x < s->width; ++x) z += ((s->encoded_data[r][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
            const std::size_t width = std::max(m.size(), z.size());
            m.resize(width, '0');
            z.resize(width, '0');
            EXPECT_EQ(m, z) << "row " << r;
        }
        ZBarcode_Delete(s);
    }
}

// What a reader gets from the component is the element string as typed, in
// every width (2 columns over DataBar Stacked, 3 over Limited, 4 over
// DataBar), also where our mode choices differ from zint's.  zint's component
// read by the same reader must give the same: that keeps the reader honest.
TEST_F(CompositeTest, ComponentCarriesTheTypedElementString) {
    struct Row {
        const char* ours;  // element string, FNC1 as '#'
        const char* zint;
    };
    const std::string longText = "ABCDEFabcdef0123456789-./*,!%&()+:;<=>?_ ";
    const std::string longOurs =
        "21" + longText + "#10" + longText.substr(0, 18) + "#400" + longText.substr(20);
    const std::string longZint =
        "[21]" + longText + "[10]" + longText.substr(0, 18) + "[400]" + longText.substr(20);
    const Row rows[] = {
        {"2112345", "[21]12345"},  // a last lone digit
        {"21A1B2C3D4E5", "[21]A1B2C3D4E5"},
        {"21abc!\"%&'()*+,-./:;<=#22>?_xyz", "[21]abc!\"%&'()*+,-./:;<=[22]>?_xyz"},
        // A digit closing alphanumeric data before FNC1: ours stays alphanumeric, zint latches to numeric.
        {"421276J1#8018395044579950589824", "[421]276J1[8018]395044579950589824"},
        {"10AB#0112345678901231", "[10]AB[01]12345678901231"},
        {"10ABC", "[10]ABC"},  // zint: the date method without a date
        {"11991231", "[11]991231"},
        {"1799123110ABC#2112", "[17]991231[10]ABC[21]12"},
        {"1799123121XY", "[17]991231[21]XY"},
        // AI 90: the number field gives back no leading zeros, so those take the general method.
        {"90Q", "[90]Q"},
        {"900Q", "[90]0Q"},
        {"9000A#8004123", "[90]00A[8004]123"},
        {"90012Q", "[90]012Q"},
        {"9012Q#2112", "[90]12Q[21]12"},
        {"90123A1234", "[90]123A1234"},
        {"909Z#8004ab1", "[90]9Z[8004]ab1"},
        {"9012Qab-c", "[90]12Qab-c"},
        // CC-B in every width.
        {"21ABCDEFabcdef012345#10xyz-./*,!%#400ABC123456789012",
         "[21]ABCDEFabcdef012345[10]xyz-./*,!%[400]ABC123456789012"},
    };
    struct Width {
        int type, variation, zintSymbology;
    };
    for (const Width w :
         {Width{kDataBar, 0, BARCODE_DBAR_OMN_CC}, Width{kDataBarStacked, 2, BARCODE_DBAR_STK_CC},
          Width{kDataBarLimited, 4, BARCODE_DBAR_LTD_CC}}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << r.zint << " as type " << w.type);
            const std::string text = std::string("0501234567890|") + r.ours;
            copyText(ds.chMainCode, text);
            ds.len1 = static_cast<std::int64_t>(text.size());
            ds.variation1 = w.variation;
            ASSERT_EQ(test::runDataBarDriver(w.type), 0);
            const auto ours = test::readComponent(test::currentModuleRows());
            EXPECT_EQ(ours.elements, r.ours) << ours.error;
            EXPECT_EQ(ours.columns, w.type == kDataBar ? 4 : w.type == kDataBarStacked ? 2 : 3);
            const auto theirs = test::readComponent(
                test::zintRows(w.zintSymbology, r.zint,
                               {.inputMode = UNICODE_MODE, .primary = "0501234567890", .mustEncode = true}));
            EXPECT_EQ(theirs.elements, r.ours) << theirs.error;
            // Another mode choice, never more rows.
            EXPECT_EQ(ours.codewords.size(), theirs.codewords.size());
        }
    }
}

TEST_F(CompositeTest, IllegalCharacterAnywhereIsNamed) {
    struct Row {
        const char* text;
        const char* note;   // the character in the developer's note
        const char* shown;  // and in the user's message
        const char* why;    // the reason, in the words of every GS1 type's rule
    };
    const char* set82 =
        "GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; < "
        "= > "
        "? _ only.";
    const char* control = "GS1 element strings hold no control characters.";
    const char* ascii = "GS1 element strings hold ASCII characters only.";
    for (const Row r :
         {Row{"$21", "$", "\"$\"", set82}, Row{"21A$", "$", "\"$\"", set82},
          Row{"21A\\B", "\\", "\"\\\"", set82}, Row{"21a|b", "|", "\"|\"", set82},
          Row{"21A\nB", "\\x0A", "\"\\x0A\" (line feed)", control},
          Row{"21A\x7F", "\\x7F", "\"\\x7F\" (delete)", control},
          Row{"21\xC3\xA9", "\xC3\xA9", "\"\xC3\xA9\"", ascii}, Row{"21\xC3", "\\xC3", "\"\\xC3\"", ascii}}) {
        SCOPED_TRACE(r.text);
        std::string t = r.text;
        gSymbol.errFlag = 0;
        result_ = BuildResult{};
        notes_.take();
        EXPECT_EQ(CC4enc(out_, result_, t.data(), ccPattern), 0);
        // The note stays one line; the user's message comes back in the result, not shown.
        EXPECT_EQ(notes_.take(), std::string("illegal character in 2D data = '") + r.note + "'\n");
        EXPECT_EQ(gSymbol.errFlag, 1);
        EXPECT_FALSE(result_.built());
        EXPECT_EQ(result_.messages,
                  std::vector<std::string>{std::string("GS1 DataBar cannot encode the character ") + r.shown +
                                           " in its composite data (after the '|'): " + r.why});
    }
    EXPECT_EQ(check2DData("$12"), 0);
    EXPECT_EQ(check2DData("12|"), 2);
    EXPECT_EQ(check2DData("21AZaz*,-./^#!\"%&'()+:;<=>?_ 09"), -1);
}

TEST_F(CompositeTest, TooMuchDataIsADataError) {
    std::string t = "21" + std::string(98, '7');  // 351 bits, above 336
    gSymbol.errFlag = 0;
    notes_.take();
    EXPECT_EQ(CC2enc(out_, result_, t.data(), ccPattern), 0);
    EXPECT_EQ(notes_.take(), "data error\n");
    EXPECT_EQ(gSymbol.errFlag, 1);
    EXPECT_FALSE(result_.built());
    // 95 digits of numeric pairs take 7 bits a pair: 333 bits of the largest 2-column size's 336.
    EXPECT_EQ(result_.messages,
              std::vector<std::string>{"The composite data (after the '|') is too long for GS1 "
                                       "DataBar: only the first 95 of its 100 characters fit "
                                       "(the brackets around the AIs not counted)."});
}

// 57 digits: 197 bits fill the largest CC-A; the last digit paired with FNC1
// takes 7 more, so the first CC-B size of 10 rows follows: 920, 901 (26 bytes).
TEST_F(CompositeTest, FirstCcbSizeAfterLargestCca) {
    std::string fits = "21" + std::string(54, '3');  // 56 digits: 197 bits
    EXPECT_EQ(CC4enc(out_, result_, fits.data(), ccPattern), 7);
    std::string over = "21" + std::string(55, '3');  // 57 digits
    ASSERT_EQ(CC4enc(out_, result_, over.data(), ccPattern), 10);
    EXPECT_TRUE(result_.messages.empty());
    const auto cw = codewordsOf(ccPattern, 10);
    ASSERT_EQ(cw.size(), 40u);
    EXPECT_EQ(cw[0], 920);
    EXPECT_EQ(cw[1], 901);
}

// The composite's check codewords are PDF417's for the same data and count.
TEST_F(CompositeTest, CheckCodewordsEqualPdf417) {
    gSymbol.cu_len = 0;
    Pdf417Build build;
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    ASSERT_EQ(BuildPDF417(out, build, 10, 3, 1, "HELLO COMPOSITE", 0),
              kPdfBuilt);  // level 1: 4 check codewords
    const auto& pdf = build.codewords;
    ASSERT_GT(pdf.size(), 4u);
    std::vector<std::int32_t> cw(pdf.begin(), pdf.end() - 4);
    const int n = static_cast<int>(cw.size());
    cw.resize(cw.size() + 4);
    genECC(n, 4, cw.data());
    EXPECT_EQ(std::vector<std::int32_t>(cw.begin() + n, cw.end()),
              std::vector<std::int32_t>(pdf.end() - 4, pdf.end()));
}

TEST(CompositeArithmetic, Base928AndBytes) {
    // 69 bits of ones: 2^69 - 1 in base 928.
    std::uint8_t ones[9];
    std::memset(ones, 0xFF, sizeof ones);
    std::int32_t cw[8] = {};
    ASSERT_EQ(encode928(ones, cw, 69), 7);
    EXPECT_EQ(base928ToBits(std::vector<int>(cw, cw + 7), 69), std::string(69, '1'));
    EXPECT_EQ(encode928(ones, cw, 9), 1);
    EXPECT_EQ(cw[0], 511);
    // PDF417 byte compaction: "ABCDEF" gives 109, 326, 368, 127, 330 (ISO/IEC 15438 example form).
    const std::uint8_t abc[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    encode900(abc, cw, 7);
    EXPECT_EQ(std::vector<std::int32_t>(cw, cw + 6),
              (std::vector<std::int32_t>{109, 326, 368, 127, 330, 'G'}));
    EXPECT_EQ(gfMul(3, 310), 1);  // 3 x 310 = 930 = 1 mod 929
    EXPECT_EQ(gfMul(0, 5), 0);
}

// ---- MicroPDF417 byte path -------------------------------------------------------

TEST_F(CompositeTest, MicroByteSizes) {
    struct Row {
        int bytes, rows;
    };
    for (const Row r : {Row{1, 10}, Row{26, 10}, Row{27, 12}, Row{33, 12}, Row{34, 15}, Row{148, 44}}) {
        SCOPED_TRACE(r.bytes);
        const std::string text(static_cast<std::size_t>(r.bytes), 'x');
        EXPECT_EQ(CC4encmicrobyte(out_, text.c_str(), ccPattern, 4), r.rows);
    }
    const std::string big(149, 'x');
    gSymbol.errFlag = 0;
    notes_.take();
    EXPECT_EQ(CC4encmicrobyte(out_, big.c_str(), ccPattern, 4), 0);
    EXPECT_EQ(notes_.take(), "data error\n");
    EXPECT_EQ(gSymbol.errFlag, 1);
}

// Only the text is carried: byte compaction of its bytes, then pad codewords,
// and the check codewords make a valid Reed-Solomon word.
TEST_F(CompositeTest, MicroByteCarriesTheTextAndPads) {
    ASSERT_EQ(CC4encmicrobyte(out_, "ABCDEFG", ccPattern, 4), 10);
    const auto cw = codewordsOf(ccPattern, 10);
    ASSERT_EQ(cw.size(), 40u);  // 24 data, 16 check
    EXPECT_EQ(std::vector<int>(cw.begin(), cw.begin() + 8),
              (std::vector<int>{901, 109, 326, 368, 127, 330, 'G', 900}));
    for (int i = 8; i < 24; ++i) EXPECT_EQ(cw[static_cast<std::size_t>(i)], 900);
    for (int j = 1; j <= 16; ++j) {
        long long x = 1;
        for (int i = 0; i < j; ++i) x = x * 3 % 929;
        long long v = 0;
        for (const int c : cw) v = (v * x + c) % 929;
        EXPECT_EQ(v, 0) << "root 3^" << j;
    }
}

// ---- compaction ---------------------------------------------------------------------

TEST(Compaction, CharacterClasses) {
    struct Row {
        char c;
        int cls;
    };
    for (const Row r :
         {Row{'0', 13}, Row{'9', 13}, Row{'#', 15}, Row{'A', 12}, Row{'Z', 12}, Row{'^', 12},  Row{'/', 12},
          Row{'a', 8},  Row{' ', 8},  Row{'_', 8},  Row{'?', 8},  Row{'$', 0},  Row{'@', 0},   Row{'[', 0},
          Row{'\\', 0}, Row{'`', 0},  Row{'|', 0},  Row{'~', 0},  Row{'{', 0},  Row{'\x80', 0}}) {
        EXPECT_EQ(iswhat[static_cast<unsigned char>(r.c)], r.cls) << r.c;
    }
    EXPECT_EQ(iswhat[0], 128);
}

TEST_F(CompositeTest, ExpandedWeightMethods) {
    const std::string gtin = "0199898765432106";
    const std::string cnv12 = bin<10>(989) + bin<10>(876) + bin<10>(543) + bin<10>(210);
    // AI 3103, weight below 32768: method 0100 and the weight in 15 bits.
    EXPECT_EQ(packExpanded(gtin + "3103032767"), 5);
    EXPECT_EQ(bitText(bits_, 0, 60), "0" + std::string("0100") + cnv12 + bin<15>(32767));
    // 032768 no longer fits: method 0111000 with 3 x 100000 + 32768 and no date.
    EXPECT_EQ(packExpanded(gtin + "3103032768"), 7);
    EXPECT_EQ(bitText(bits_, 0, 84), "0" + std::string("0111000") + cnv12 + bin<20>(332768) + bin<16>(38400));
    // AI 3203: up to 022767 method 0101 with weight + 10000.
    EXPECT_EQ(packExpanded(gtin + "3203022767"), 5);
    EXPECT_EQ(bitText(bits_, 0, 60), "0" + std::string("0101") + cnv12 + bin<15>(32767));
    EXPECT_EQ(packExpanded(gtin + "3203022768"), 7);
    EXPECT_EQ(bitText(bits_, 1, 7), "0111001");
    EXPECT_EQ(bitText(bits_, 48, 20), bin<20>(322768));
    // With a date, AI 17: 0111000 + 2 x 3 = 0111110.
    EXPECT_EQ(packExpanded(gtin + "3103001234" + "17991231"), 7);
    EXPECT_EQ(bitText(bits_, 1, 7), "0111110");
    EXPECT_EQ(bitText(bits_, 68, 16), bin<16>(38399));
}

TEST_F(CompositeTest, ExpandedGeneralMethods) {
    // AI 01 not starting with 9: method 1, 00, then 13 digits (4 + 40 bits).
    EXPECT_GE(packExpanded("0100012345678905"), 3);
    EXPECT_EQ(bitText(bits_, 0, 48),
              "0" + std::string("100") + bin<4>(0) + bin<10>(1) + bin<10>(234) + bin<10>(567) + bin<10>(890));
    // Anything else: 00 and 00, then the modes.
    EXPECT_GE(packExpanded("2112"), 3);
    EXPECT_EQ(bitText(bits_, 0, 12), "0" + std::string("0000") + bin<7>(11 * 2 + 1 + 8));
}

TEST_F(CompositeTest, DateMethodPutsFnc1First) {
    EXPECT_EQ(packComposite("11991231", CC4Sizes), 0);
    EXPECT_EQ(bitText(bits_, 0, 19), "10" + bin<16>(38399) + "0");
    // The FNC1 before whatever follows: numeric latch 0000, then FNC1 01111.
    EXPECT_EQ(bitText(bits_, 19, 9), "000001111");
}

TEST_F(CompositeTest, FinalLoneDigit) {
    const std::string data = "21" + std::string(24, '5') + "7";  // 13 pairs after method 0: 92 bits
    // Three columns: 98 bits leave 6 free: the digit + 1 in 4 bits, then 00.
    EXPECT_EQ(packComposite(data, CC3Sizes), 1);
    EXPECT_EQ(bitText(bits_, 92, 6), "100000");
    // Four columns: 108 bits leave 16: (7, FNC1), four zeros, pad 00100.
    EXPECT_EQ(packComposite(data, CC4Sizes), 1);
    EXPECT_EQ(bitText(bits_, 92, 16), bin<7>(11 * 7 + 10 + 8) + "0000" + "00100");
}

TEST_F(CompositeTest, Ai90NumberAndLetterFields) {
    // 12Q: short form, number in 5 bits and Q's index 9 in 4 bits.
    EXPECT_EQ(packComposite("9012QABC", CC4Sizes), 0);
    EXPECT_EQ(bitText(bits_, 0, 14), "11" + std::string("11") + "0" + bin<5>(12) + bin<4>(9));
    // 123A: 11111, 123 in 10 bits, A - 'A' in 5 bits.
    EXPECT_EQ(packComposite("90123A1234", CC4Sizes), 0);
    EXPECT_EQ(bitText(bits_, 0, 25), "11" + std::string("10") + "0" + "11111" + bin<10>(123) + bin<5>(0));
}

TEST_F(CompositeTest, PadPattern) {
    // Method 0 + 5 pairs = 36 bits, the end of numeric data 0000 = 40; the
    // 59-bit size leaves 19: 00100 00100 00100 0010.
    EXPECT_EQ(packComposite("2112345678", CC2Sizes), 0);
    EXPECT_EQ(bitText(bits_, 36, 23), "0000" + std::string("0010000100001000010"));
    // DataBar Expanded: methods 00 00, 2 pairs and 0000 = 23 bits of 36:
    // 13 free bits are 00100 00100 001.
    EXPECT_EQ(packExpanded("2112"), 3);
    EXPECT_EQ(bitText(bits_, 23, 13), "0010000100001");
}

// DataBar Expanded sizes: at least 3 data characters, never a last row of one
// symbol character, never more than 21 data characters.
TEST(Compaction, ExpandedSizes) {
    CompactionTarget target;
    target.linFlag = 1;
    struct Row {
        int bits, rowWidth, free, size;
    };
    for (const Row r : {Row{10, 22, 26, 3}, Row{37, 22, 11, 4}, Row{250, 22, 2, 21}, Row{250, 4, 2, 21},
                        Row{250, 3, -1, 0}, Row{253, 22, -1, 0}, Row{100, 0, 8, 9}}) {
        SCOPED_TRACE(testing::Message() << r.bits << " bits, " << r.rowWidth << " per row");
        target.rowWidth = r.rowWidth;
        int size = 0;
        EXPECT_EQ(getUnusedBitCnt(target, r.bits, &size), r.free);
        if (r.free >= 0) {
            EXPECT_EQ(size, r.size);
        }
    }
    // 4 per row: 4 data characters and the check character would leave one
    // alone in the second row, so 5 data characters.
    target.rowWidth = 4;
    int size = 0;
    EXPECT_EQ(getUnusedBitCnt(target, 40, &size), 20);
    EXPECT_EQ(size, 5);
}

TEST(Compaction, PutBitsBeyondTheBuffer) {
    test::RecordedNotes notes_;
    std::uint8_t bits[kCompactBytes] = {};
    EXPECT_FALSE(putBits(bits, kCompactBits - 4, 5, 31));
    EXPECT_EQ(notes_.take(), "putBits error, 1180, 5\n");
    EXPECT_EQ(bits[kCompactBytes - 1], 0);
    EXPECT_TRUE(putBits(bits, kCompactBits - 4, 4, 15));
    EXPECT_EQ(bits[kCompactBytes - 1], 0x0F);
}

// Data that runs past the bit buffer: the writes past it are refused and the
// compaction answers no size, for a composite and for DataBar Expanded alike.
TEST_F(CompositeTest, DataPastTheBitBufferHasNoSize) {
    const std::string digits = "21" + std::string(400, '7');  // 1400 bits of numeric pairs
    notes_.take();
    EXPECT_EQ(packComposite(digits, CC4Sizes), -1);
    EXPECT_EQ(packExpanded(digits), -1);
    const std::string err = notes_.take();
    EXPECT_NE(err.find("putBits error"), std::string::npos) << err;
}

}  // namespace
}  // namespace ludmark
