// QR Code encoder: checked against ISO/IEC 18004 worked figures, against
// zint's module grid for the same data, version, level and mask, and by
// reading the rendered symbol back with zxing-cpp.
#define ZX_USE_UTF8 1
#include "matrix/qr.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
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

using test::ModuleMatrix;

constexpr int kL = 0, kM = 1, kQ = 2, kH = 3;

// What the last build() made.
QrBuildInfo lastBuild;

// Builds into gSymbol and shows what the build has to say, as LUDmark does.
int build(std::string_view data, int level, int version = 1, int mask = -1) {
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    BuildResult result;
    const int rc = QRencodeData(out, result, reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<std::int64_t>(data.size()), level, version, 1, mask, lastBuild);
    for (const std::string& message : result.messages) showText(message);
    return rc;
}

const QrBuildInfo& qrLastBuild() {
    return lastBuild;
}

// The symbol of the glyph string: one row per module row, trimmed to the symbol.
ModuleMatrix builtMatrix() {
    return test::nibbleSymbol(test::currentGlyphs());
}

// zint's QR Code grid for the same data, version (0 automatic), level and mask (-1 automatic).
ModuleMatrix zintQr(std::string_view data, int level, int version, int mask, int inputMode = DATA_MODE) {
    return test::zintMatrix(BARCODE_QRCODE, data,
                            {.option1 = level + 1,
                             .option2 = version,
                             .option3 = mask >= 0 ? (mask + 1) << 8 : 0,
                             .inputMode = inputMode});
}

// Renders a module matrix with a four-module quiet zone and reads it back.
ZXing::Result decode(const ModuleMatrix& m) {
    const test::GrayImage img = test::renderModules(m, 3, 4);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setIsPure(true);
    return ZXing::ReadBarcode(
        ZXing::ImageView(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum), hints);
}

std::string bytesOf(const ZXing::Result& r) {
    return std::string(r.bytes().begin(), r.bytes().end());
}

// Reads the segment headers of the data bit stream: mode indicator and count.
struct Segment {
    int mode;   // 1 numeric, 2 alphanumeric, 4 byte, 5 FNC1 first position
    int count;  // characters (0 for FNC1)
    bool operator==(const Segment&) const = default;
};
std::vector<Segment> segments() {
    const QrBuildInfo info = qrLastBuild();
    const int group = info.version < 10 ? 0 : (info.version < 27 ? 1 : 2);
    const int numLen[3] = {10, 12, 14}, alnLen[3] = {9, 11, 13}, byteLen[3] = {8, 16, 16};
    int pos = 0;
    auto read = [&](int bits) {
        int v = 0;
        for (int k = 0; k < bits; ++k, ++pos)
            v = v * 2 + ((info.dataCodewords[pos / 8] >> (7 - pos % 8)) & 1);
        return v;
    };
    std::vector<Segment> out;
    while (pos + 4 <= info.dataBits) {
        const int mode = read(4);
        if (mode == 0) break;
        if (mode == 5) {
            out.push_back({5, 0});
            continue;
        }
        if (mode == 7) {  // ECI: a one-byte designator (below 128)
            out.push_back({7, read(8)});
            continue;
        }
        const int count = read(mode == 1 ? numLen[group] : mode == 2 ? alnLen[group] : byteLen[group]);
        out.push_back({mode, count});
        if (mode == 1)
            pos += count / 3 * 10 + (count % 3 == 2 ? 7 : count % 3 == 1 ? 4 : 0);
        else if (mode == 2)
            pos += count / 2 * 11 + (count % 2) * 6;
        else
            pos += count * 8;
    }
    return out;
}

std::string digits(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

class QrTest : public test::PromptedDesignFixture {};

// ISO/IEC 18004 Table C.1 (format information bit sequences).
TEST(QrFormat, FormatInformationMatchesTheStandardTable) {
    EXPECT_EQ(qrFormatBits(kM, 0), 0x5412u);
    EXPECT_EQ(qrFormatBits(kL, 0), 0x77C4u);
    EXPECT_EQ(qrFormatBits(kQ, 0), 0x355Fu);
    EXPECT_EQ(qrFormatBits(kH, 0), 0x1689u);
    EXPECT_EQ(qrFormatBits(kH, 7), 0x083Bu);
    EXPECT_EQ(qrFormatBits(kL, 7), 0x6976u);
}

// The widely published worked example: HELLO WORLD in 1-Q.
TEST_F(QrTest, HelloWorldAtLevelQIsVersionOneWithTheStandardCodewords) {
    ASSERT_EQ(build("HELLO WORLD", kQ), 0);
    const QrBuildInfo info = qrLastBuild();
    EXPECT_EQ(info.version, 1);
    EXPECT_EQ(segments(), (std::vector<Segment>{{2, 11}}));
    const std::vector<int> data(info.dataCodewords.begin(), info.dataCodewords.end());
    EXPECT_EQ(data, (std::vector<int>{32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236}));
    const std::vector<int> check(info.allCodewords.begin() + 13, info.allCodewords.end());
    EXPECT_EQ(check, (std::vector<int>{168, 72, 22, 82, 217, 54, 156, 0, 46, 15, 180, 122, 16}));

    const ModuleMatrix ours = builtMatrix();
    EXPECT_EQ(ours, zintQr("HELLO WORLD", kQ, 1, info.mask)) << test::matrixText(ours);
    const ZXing::Result r = decode(ours);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.text(), "HELLO WORLD");
    EXPECT_EQ(r.ecLevel(), "Q");
}

// Every version at every level, each with a mask of its own, module for
// module as zint lays it out: block structure, check codewords, alignment
// and version information all have to agree.
TEST_F(QrTest, EveryVersionAndLevelMatchesZintGrid) {
    const std::string data = digits(17);
    for (int version = 1; version <= 40; ++version) {
        for (int level = kL; level <= kH; ++level) {
            SCOPED_TRACE("version " + std::to_string(version) + " level " + std::to_string(level));
            const int mask = (version + level) % 8;
            ASSERT_EQ(build(data, level, version, mask), 0);
            ASSERT_EQ(qrLastBuild().version, version);
            const ModuleMatrix ours = builtMatrix();
            ASSERT_EQ(ours.size(), static_cast<std::size_t>(4 * version + 17));
            EXPECT_EQ(ours, zintQr(data, level, version, mask));
        }
    }
}

// Every version with the automatic mask, holding mixed text, reads back.
TEST_F(QrTest, EveryVersionDecodesToItsData) {
    for (int version = 1; version <= 40; ++version) {
        for (int level = kL; level <= kH; ++level) {
            SCOPED_TRACE("version " + std::to_string(version) + " level " + std::to_string(level));
            std::string data = std::to_string(version) + ":";
            // Fill roughly two thirds of version - 1 so the data is spread over the blocks.
            const std::size_t extra = static_cast<std::size_t>(version - 1) * (version + 3) * (4 - level) / 3;
            for (std::size_t i = 0; i < extra; ++i)
                data += static_cast<char>(i % 3 == 0 ? 'a' + i % 26 : '0' + i % 10);
            ASSERT_EQ(build(data, level, version), 0);
            EXPECT_EQ(qrLastBuild().version, version);
            const ZXing::Result r = decode(builtMatrix());
            ASSERT_TRUE(r.isValid());
            EXPECT_EQ(bytesOf(r), data);
            EXPECT_EQ(r.ecLevel(), std::string(1, "LMQH"[level]));
        }
    }
}

// For numeric data both encoders write the same bits, so the automatic version
// must agree across the whole range: this checks every capacity of the table.
TEST_F(QrTest, AutomaticVersionMatchesZintForNumericData) {
    for (int level = kL; level <= kH; ++level) {
        for (std::size_t n = 1; n <= 7089; n += (n < 200 ? 7 : 61)) {
            const std::string data = digits(n);
            const ModuleMatrix z = zintQr(data, level, 0, 0);
            SCOPED_TRACE("level " + std::to_string(level) + " digits " + std::to_string(n));
            if (z.empty()) {
                EXPECT_EQ(build(data, level), 1);
                continue;
            }
            ASSERT_EQ(build(data, level, 1, 0), 0);
            EXPECT_EQ(4 * qrLastBuild().version + 17, static_cast<int>(z.size()));
        }
    }
}

// The mask score as the encoder's rule states it, over a finished symbol with
// its format information blanked (the score is taken before it is written).
int maskScore(ModuleMatrix m) {
    const int n = static_cast<int>(m.size());
    for (int k = 0; k <= 8; ++k) {
        if (k != 6) {
            m[8][k] = false;
            m[k][8] = false;
        }
    }
    for (int k = n - 8; k < n; ++k) {
        m[8][k] = false;
        m[k][8] = false;
    }
    int score = 0, light = 0;
    for (int dir = 0; dir < 2; ++dir) {
        for (int a = 0; a < n; ++a) {
            auto at = [&](int b) { return dir == 0 ? m[a][b] : m[b][a]; };
            for (int b = 0; b < n;) {
                int e = b;
                while (e < n && at(e) == at(b)) ++e;
                if (e - b >= 5) score += 3 + (e - b - 5);
                b = e;
            }
            static const bool kFinderLike[7] = {true, false, true, true, true, false, true};
            for (int b = 0; b + 7 <= n; ++b) {
                bool match = (b == 0 || !at(b - 1)) && (b + 7 == n || !at(b + 7));
                for (int k = 0; k < 7 && match; ++k) match = at(b + k) == kFinderLike[k];
                if (match) score += 40;
            }
        }
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            light += m[y][x] ? 0 : 1;
            if (y + 1 < n && x + 1 < n && m[y][x] == m[y][x + 1] && m[y][x] == m[y + 1][x] &&
                m[y][x] == m[y + 1][x + 1])
                score += 3;
        }
    return score + 10 * (std::abs(50 - 100 * light / (n * n)) / 5);
}

TEST_F(QrTest, AutomaticMaskIsTheFirstLowestScore) {
    const std::vector<std::pair<std::string, int>> rows = {
        {"HELLO WORLD", kQ},         {"01234567", kM}, {"ludmark", kH}, {digits(300), kL},
        {std::string(150, 'z'), kM},
    };
    for (const auto& [data, level] : rows) {
        SCOPED_TRACE(data);
        int best = -1, bestScore = 0;
        for (int mask = 0; mask < 8; ++mask) {
            ASSERT_EQ(build(data, level, 1, mask), 0);
            const int score = maskScore(builtMatrix());
            if (best < 0 || score < bestScore) {
                best = mask;
                bestScore = score;
            }
        }
        ASSERT_EQ(build(data, level), 0);
        EXPECT_EQ(qrLastBuild().mask, best);
    }
}

TEST_F(QrTest, SegmentsFollowTheLookAheadRules) {
    struct Row {
        const char* name;
        std::string data;
        std::vector<Segment> expected;
        std::string carried = {};  // the bytes read back, when not the data
    };
    const std::vector<Row> rows = {
        {"digits then letters", "12345678901234567890ABC", {{1, 20}, {2, 3}}},
        {"digits then one sign", "12345!", {{1, 5}, {4, 1}}},
        {"sign within the first four", "123!5", {{4, 5}}},
        {"letters", "HELLO WORLD", {{2, 11}}},
        {"lower case is bytes", "hello", {{4, 5}}},
        {"a long digit run ends a byte segment", "abc123456", {{4, 3}, {1, 6}}},
        {"a short digit run stays in bytes", "abc12345", {{4, 8}}},
        {"thirteen digits end letters", "AB1234567890123", {{2, 2}, {1, 13}}},
        // UTF-8 is never read as Kanji (these would be Shift JIS pairs): it
        // goes in bytes behind ECI 26 (mode 7, designator 26).
        {"UTF-8 Chinese", "\xE6\xBC\xA2\xE5\xAD\x97", {{7, 26}, {4, 6}}, "\xE6\xBC\xA2\xE5\xAD\x97"},
        // Text within ISO 8859-1 goes as its ISO 8859-1 bytes behind ECI 3.
        {"UTF-8 Latin",
         "\xC3\x81"
         "A",
         {{7, 3}, {4, 2}},
         "\xC1"
         "A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(build(row.data, kL), 0);
        EXPECT_EQ(segments(), row.expected);
        const ZXing::Result r = decode(builtMatrix());
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(bytesOf(r), row.carried.empty() ? row.data : row.carried);
    }
}

TEST_F(QrTest, VersionIsTheLargerOfRequestedAndNeeded) {
    const std::string fitsThree = digits(100);  // 1-L holds 41 digits, 3-L 127
    ASSERT_EQ(build(fitsThree, kL, 5), 0);
    EXPECT_EQ(qrLastBuild().version, 5);
    ASSERT_EQ(build(fitsThree, kL, 1), 0);
    EXPECT_EQ(qrLastBuild().version, 3);

    // 340 bytes with a 16-bit count need 343 codewords: 11-L holds 324, 12-L 370.
    std::string bytes(340, 'x');
    ASSERT_EQ(build(bytes, kL, 1), 0);
    EXPECT_EQ(qrLastBuild().version, 12);
    EXPECT_EQ(segments(), (std::vector<Segment>{{4, 340}}));  // the 16-bit count of versions 10 and up
    const ZXing::Result r = decode(builtMatrix());
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(bytesOf(r), bytes);
}

TEST_F(QrTest, GlyphStringHasOneBandPerFourRows) {
    ASSERT_EQ(build("1", kL), 0);
    EXPECT_EQ(gSymbol.cu_len, 6 * 22);
    const std::string one = test::currentGlyphs();
    for (int band = 0; band < 6; ++band) EXPECT_EQ(one[static_cast<std::size_t>(band * 22 + 21)], '\r');
    EXPECT_EQ(gSymbol.chNum[gSymbol.cu_len], 0);
    // The top band of version 1: finder rows 0-3 give 't' (all dark) in column 0.
    EXPECT_EQ(one[0], 't');

    ASSERT_EQ(build("1", kL, 40), 0);
    EXPECT_EQ(gSymbol.cu_len, 45 * 178);
    for (unsigned char g : test::currentGlyphs()) {
        if (g != '\r') {
            ASSERT_TRUE(g >= 'e' && g <= 't') << int(g);
        }
    }
}

TEST_F(QrTest, TooMuchDataBuildsNothingAndSaysSo) {
    gSymbol.cu_len = 7;
    EXPECT_EQ(build(digits(7090), kL), 1);
    EXPECT_EQ(gSymbol.cu_len, 0);
    EXPECT_EQ(build(std::string(1664, 'x'), kH), 1);  // 40-H holds 1273 bytes
    EXPECT_EQ(gSymbol.cu_len, 0);
    EXPECT_EQ(build(digits(7089), kL), 0);  // exactly the 40-L capacity
    EXPECT_EQ(qrLastBuild().version, 40);
    EXPECT_EQ(build("", kL), 1);
    EXPECT_EQ(build("\x86", kL), 1);  // FNC1 alone
    ASSERT_EQ(prompter_.shown().size(), 4u);
    EXPECT_EQ(prompter_.shown()[0].text, qrTooMuchData());
    EXPECT_EQ(prompter_.shown()[2].text, qrNoData());
    EXPECT_EQ(prompter_.shown()[3].text, qrNoData());
}

// The encoder shows nothing itself: its refusal comes back in the result, with
// an emptied symbol; the build shows it, once.
TEST_F(QrTest, ARefusalComesBackInTheResultAndTheBuildShowsItOnce) {
    auto symbol = std::make_unique<GlyphSymbol>();
    symbol->cu_len = 7;
    GlyphWriter out(*symbol, glyphDesignOf(ds));
    BuildResult result;
    const std::string tooLong(1664, 'x');  // 40-H holds 1273 bytes
    EXPECT_EQ(QRencodeData(out, result, reinterpret_cast<const unsigned char*>(tooLong.data()),
                           static_cast<std::int64_t>(tooLong.size()), kH, 1, 1, -1),
              1);
    EXPECT_FALSE(result.built());
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], qrTooMuchData());
    EXPECT_EQ(symbol->cu_len, 0);
    EXPECT_TRUE(prompter_.shown().empty());

    ds.code = 40;
    ds.variation1 = 0;
    copyText(ds.chMainCode, tooLong);
    ds.len1 = static_cast<std::int64_t>(tooLong.size());
    copyText(ds.chAddCode, "H");
    ds.len2 = 1;
    EXPECT_EQ(LUDmark(), 1);
    EXPECT_EQ(gSymbol.cu_len, 0);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    // The build tells how much of the data fits at the level asked.
    EXPECT_EQ(prompter_.shown()[0].text,
              "QR Code takes at most 1273 characters of this data at error correction level H, not 1664.");
}

// GS1 data: FNC1 first position, separators as GS in byte segments and as
// '%' in alphanumeric ones; a literal '%' is doubled.  Where zint segments the
// same way, its GS1 grid must match ours module for module.
TEST_F(QrTest, Gs1DataReadsBackAsGs1) {
    struct Row {
        const char* name;
        std::string data;      // as the dispatcher hands it over
        std::string expected;  // the element string a reader returns
        const char* zint;      // the same in zint's GS1 syntax, or nullptr
    };
    // zxing-cpp 1.4 drops whatever follows a doubled '%' in GS1 alphanumeric
    // data, so the literal '%' stands at the end here.
    const std::vector<Row> rows = {
        {"fixed length only",
         "\x86"
         "0109501101020917",
         "0109501101020917", "[01]09501101020917"},
        {"separator between digits",
         "\x86"
         "10123456\x86"
         "21987",
         "10123456\x1D"
         "21987",
         nullptr},
        {"separator in letters",
         "\x86"
         "10ABC\x86"
         "21XYZ%",
         "10ABC\x1D"
         "21XYZ%",
         "[10]ABC[21]XYZ%"},
        {"separator in bytes",
         "\x86"
         "10abc\x86"
         "21xyz",
         "10abc\x1D"
         "21xyz",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(build(row.data, kM, 1, 2), 0);
        EXPECT_EQ(segments().front(), (Segment{5, 0}));
        const ModuleMatrix ours = builtMatrix();
        if (row.zint) {
            EXPECT_EQ(ours, zintQr(row.zint, kM, qrLastBuild().version, 2, GS1_MODE));
        }
        const ZXing::Result r = decode(ours);
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(r.symbologyIdentifier(), "]Q3");
        EXPECT_EQ(r.contentType(), ZXing::ContentType::GS1);
        EXPECT_EQ(bytesOf(r), row.expected);
    }
}

// Through the dispatcher: the add-on field picks level and version, and the
// GS1 variation reaches the encoder with its FNC1 bytes.
TEST_F(QrTest, DispatcherOptionsAndGs1Variation) {
    ds.code = 40;
    ds.variation1 = 0;
    copyText(ds.chMainCode, "ludmark");
    ds.len1 = 7;
    copyText(ds.chAddCode, "M12");
    ds.len2 = 3;
    ASSERT_EQ(LUDmark(), 0);
    const ModuleMatrix m12 = builtMatrix();
    EXPECT_EQ(m12.size(), 65u);  // version 12
    const ZXing::Result r12 = decode(m12);
    ASSERT_TRUE(r12.isValid());
    EXPECT_EQ(r12.ecLevel(), "M");

    ds.variation1 = 1;
    copyText(ds.chMainCode, "(01)09501101020917(10)AB-12");
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    copyText(ds.chAddCode, "");
    ds.len2 = 0;
    ASSERT_EQ(LUDmark(), 0);
    const ZXing::Result r = decode(builtMatrix());
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.symbologyIdentifier(), "]Q3");
    EXPECT_EQ(bytesOf(r), "010950110102091710AB-12");
}

}  // namespace
}  // namespace ludmark
