// Data Matrix ECC 200 encoder: codewords from ISO/IEC 16022 and its worked
// figures, module grids compared with zint for the same data and size, and
// symbols read back with zxing-cpp.
#define ZX_USE_UTF8 1
#include "matrix/datamatrix.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <memory>
#include <string>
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

// ISO/IEC 16022 Table 7: the ECC 200 sizes in the order zint numbers them
// (option_2 = index + 1) and the add-on field names them.
struct Size {
    const char* name;
    int rows, cols, dataCodewords;
};
constexpr Size kSizes[30] = {
    {"10X10", 10, 10, 3},        {"12X12", 12, 12, 5},        {"14X14", 14, 14, 8},
    {"16X16", 16, 16, 12},       {"18X18", 18, 18, 18},       {"20X20", 20, 20, 22},
    {"22X22", 22, 22, 30},       {"24X24", 24, 24, 36},       {"26X26", 26, 26, 44},
    {"32X32", 32, 32, 62},       {"36X36", 36, 36, 86},       {"40X40", 40, 40, 114},
    {"44X44", 44, 44, 144},      {"48X48", 48, 48, 174},      {"52X52", 52, 52, 204},
    {"64X64", 64, 64, 280},      {"72X72", 72, 72, 368},      {"80X80", 80, 80, 456},
    {"88X88", 88, 88, 576},      {"96X96", 96, 96, 696},      {"104X104", 104, 104, 816},
    {"120X120", 120, 120, 1050}, {"132X132", 132, 132, 1304}, {"144X144", 144, 144, 1558},
    {"8X18", 8, 18, 5},          {"8X32", 8, 32, 10},         {"12X26", 12, 26, 16},
    {"12X36", 12, 36, 22},       {"16X36", 16, 36, 32},       {"16X48", 16, 48, 49},
};

// What the last build() made.
DataMatrixBuildInfo lastBuild;

// Builds into gSymbol and shows what the build has to say, as LUDmark does.
int build(std::string text) {
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    BuildResult result;
    const int rc =
        doDataMatrixCode(out, result, text.data(), static_cast<std::int64_t>(text.size()), lastBuild);
    for (const std::string& message : result.messages) showText(message);
    return rc;
}

const DataMatrixBuildInfo& dataMatrixLastBuild() {
    return lastBuild;
}

void requestSize(std::string_view name) {
    copyText(ds.chAddCode, name);
    ds.len2 = static_cast<std::int64_t>(name.size());
}

ModuleMatrix builtMatrix() {
    return test::nibbleSymbol(test::currentGlyphs());
}

std::vector<int> dataCodewords() {
    const DataMatrixBuildInfo info = dataMatrixLastBuild();
    return std::vector<int>(info.encoded.begin(), info.encoded.begin() + info.dataCount);
}

// zint's Data Matrix grid; sizeIndex 0 lets zint choose among the squares.
ModuleMatrix zintDm(std::string_view data, int sizeIndex, int inputMode = DATA_MODE) {
    return test::zintMatrix(BARCODE_DATAMATRIX, data,
                            {.option2 = sizeIndex, .option3 = DM_SQUARE, .inputMode = inputMode});
}

// Renders a module matrix with a two-module quiet zone and reads it back.
ZXing::Result decode(const ModuleMatrix& m) {
    const test::GrayImage img = test::renderModules(m, 3, 2);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setIsPure(true);
    return ZXing::ReadBarcode(
        ZXing::ImageView(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum), hints);
}

std::string bytesOf(const ZXing::Result& r) {
    return std::string(r.bytes().begin(), r.bytes().end());
}

std::string digits(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

// Text that takes one codeword per character (no two digits side by side).
std::string oneCodewordEach(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i % 2 ? 'a' + i % 26 : '0' + i % 10);
    return s;
}

class DataMatrixTest : public test::PromptedDesignFixture {};

TEST_F(DataMatrixTest, WorkedExample123456) {
    ASSERT_EQ(build("123456"), 0);
    const DataMatrixBuildInfo info = dataMatrixLastBuild();
    EXPECT_EQ(info.rows, 10);
    EXPECT_EQ(info.cols, 10);
    EXPECT_EQ(std::vector<int>(info.finalBlock.begin(), info.finalBlock.end()),
              (std::vector<int>{142, 164, 186, 114, 25, 5, 88, 102}));
    EXPECT_EQ(builtMatrix(), zintDm("123456", 1)) << test::matrixText(builtMatrix());
    // Ten columns per band, three bands (the last one half empty), each ended by CR.
    EXPECT_EQ(gSymbol.cu_len, 3 * 11);
    EXPECT_EQ(gSymbol.chNum[gSymbol.cu_len], 0);
    EXPECT_TRUE(prompter_.shown().empty());
}

// ASCII encodation and the escapes (ISO/IEC 16022 5.2.3, 5.4.1, 5.6).
TEST_F(DataMatrixTest, AsciiEncodationAndEscapes) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<int> codewords;
    };
    const std::vector<Row> rows = {
        {"one letter", "A", {66}},
        {"odd digits: the last alone", "1234567", {142, 164, 186, 56}},
        {"byte 200 by upper shift", "\xC8", {235, 73}},
        {"ECI 3", "\\7000003", {241, 4}},
        {"ECI 127", "\\7000127ab", {241, 128, 1, 98, 99}},
        {"ECI 999999", "\\7999999", {241, 207, 63, 129}},
        {"byte by number", "\\d065", {66}},
        {"byte above 255", "\\d999", {235, 128}},
        {"control by letter", "\\A", {2}},
        {"NUL by at sign", "x\\@y", {121, 1, 122}},
        {"NUL byte within the given length", std::string("a\0b", 3), {98, 1, 99}},
        {"backslash", "\\\\", {93}},
        {"FNC1", "\\10112", {232, 131, 142}},
        {"structured append", "\\2abcz", {233, 97, 98, 99, 123}},
        {"reader programming at the start", "\\3ab", {234, 98, 99}},
        {"macro 05 at the start", "\\5abc", {236, 98, 99, 100}},
        {"macro 06 at the start", "\\6a", {237, 98}},
        // A function escape out of place, or an ECI without its six digits,
        // is no escape: the backslash stays as typed, never dropped.
        {"reader programming later stays as typed", "a\\3", {98, 93, 52}},
        {"macro later stays as typed", "x\\5", {121, 93, 54}},
        {"structured append later stays as typed", "a\\2bcd", {98, 93, 51, 99, 100, 101}},
        {"ECI without digits stays as typed", "C:\\7zip", {68, 59, 93, 56, 123, 106, 113}},
        {"ECI with five digits stays as typed", "\\712345x", {93, 201, 153, 175, 121}},
        // What is typed is what is encoded: a backslash outside the table, before
        // a \d without three digits and at the end stays as typed.
        {"unknown escape keeps the backslash", "\\q", {93, 114}},
        {"trailing backslash kept", "ab\\", {98, 99, 93}},
        {"\\d without three digits", "C:\\dir\\file", {68, 59, 93, 101, 106, 115, 93, 103, 106, 109, 102}},
        {"\\d with two digits", "\\d12x", {93, 101, 142, 121}},
        {"\\d with two digits at the end", "\\d12", {93, 101, 142}},
        {"literal bar", "a\\|b", {98, 125, 99}},
        {"literal backslash before an escape letter", "\\\\1", {93, 50}},
        // Bytes equal to function codewords stay data (UTF-8 of U+82B1, then 0xF1).
        {"UTF-8 lead bytes are data", "\xE8\x8A\xB1\xF1", {235, 105, 235, 11, 235, 50, 235, 114}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(build(row.text), 0);
        EXPECT_EQ(dataCodewords(), row.codewords);
    }
}

TEST_F(DataMatrixTest, PadsAreRandomised) {
    ASSERT_EQ(build("A"), 0);
    const DataMatrixBuildInfo info = dataMatrixLastBuild();
    EXPECT_EQ(std::vector<int>(info.encoded.begin(), info.encoded.end()), (std::vector<int>{66, 129, 70}));
}

// Every size, forced by its name, module for module as zint builds it
// (the block interleaving of the large sizes included), and read back.
TEST_F(DataMatrixTest, EverySizeMatchesZintAndDecodes) {
    for (int i = 0; i < 30; ++i) {
        const Size& size = kSizes[i];
        SCOPED_TRACE(size.name);
        const std::string full = digits(std::min(2 * size.dataCodewords, 2046));
        requestSize(size.name);
        ASSERT_EQ(build(full), 0);
        ASSERT_EQ(dataMatrixLastBuild().format, i);
        const ModuleMatrix ours = builtMatrix();
        ASSERT_EQ(ours.size(), static_cast<std::size_t>(size.rows));
        ASSERT_EQ(ours[0].size(), static_cast<std::size_t>(size.cols));
        EXPECT_EQ(ours, zintDm(full, i + 1));

        const std::string mixed =
            oneCodewordEach(static_cast<std::size_t>(std::max(1, size.dataCodewords - 1)));
        requestSize(size.name);
        ASSERT_EQ(build(mixed), 0);
        const ZXing::Result r = decode(builtMatrix());
        ASSERT_TRUE(r.isValid());
        EXPECT_EQ(bytesOf(r), mixed);
        EXPECT_EQ(r.symbologyIdentifier(), "]d1");
    }
    EXPECT_TRUE(prompter_.shown().empty());
}

// Without a size name the smallest square that holds the data is taken, as
// zint takes it for digits (which both encode as digit pairs).
TEST_F(DataMatrixTest, AutomaticSizeIsTheSmallestSquare) {
    for (std::size_t n = 1; n <= 2046; n += (n < 100 ? 3 : 47)) {
        SCOPED_TRACE(n);
        const std::string text = digits(n);
        ASSERT_EQ(build(text), 0);
        EXPECT_EQ(builtMatrix(), zintDm(text, 0));
        EXPECT_LT(dataMatrixLastBuild().format, 24);  // never a rectangle
    }
}

TEST_F(DataMatrixTest, RequestedSizeTooSmallIsDroppedWithTheMessage) {
    requestSize("12X12");
    ASSERT_EQ(build("abcde"), 0);  // five codewords fit 12 x 12
    EXPECT_EQ(dataMatrixLastBuild().format, 1);
    EXPECT_EQ(textOf(ds.chAddCode), "12X12");
    EXPECT_TRUE(prompter_.shown().empty());

    ASSERT_EQ(build("abcdef"), 0);               // six do not
    EXPECT_EQ(dataMatrixLastBuild().format, 2);  // 14 x 14 holds 8
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, kDataMatrixTooSmall);
    EXPECT_EQ(textOf(ds.chAddCode), "");
    EXPECT_EQ(ds.len2, 0);

    ASSERT_EQ(build("abcdef"), 0);  // the design keeps the automatic size
    EXPECT_EQ(prompter_.shown().size(), 1u);
}

// A warning of a build that goes on comes back in the result beside the
// symbol, and the build shows it once: the symbol is built all the same.
TEST_F(DataMatrixTest, AWarningComesBackInTheResultBesideTheSymbol) {
    requestSize("12X12");
    auto symbol = std::make_unique<GlyphSymbol>();
    GlyphWriter out(*symbol, glyphDesignOf(ds));
    BuildResult result;
    std::string text = "abcdef";
    EXPECT_EQ(doDataMatrixCode(out, result, text.data(), static_cast<std::int64_t>(text.size())), 0);
    EXPECT_TRUE(result.built());
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], kDataMatrixTooSmall);
    EXPECT_EQ(symbol->cu_len, 4 * 15);  // 14 x 14: four bands of 14 glyphs and CR
    EXPECT_TRUE(prompter_.shown().empty());

    requestSize("12X12");
    ds.code = 38;
    ds.variation1 = 0;
    copyText(ds.chMainCode, "abcdef");
    ds.len1 = 6;
    EXPECT_EQ(LUDmark(), 0);
    EXPECT_EQ(textOf(ds.chMainCode3), "abcdef");
    EXPECT_EQ(std::string(symbol->glyphs()), test::currentGlyphs());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, kDataMatrixTooSmall);
}

TEST_F(DataMatrixTest, SizeNamesAreExactAndMayEndWithReturn) {
    requestSize("16X48\r");
    ASSERT_EQ(build("rectangle"), 0);
    EXPECT_EQ(dataMatrixLastBuild().rows, 16);
    EXPECT_EQ(dataMatrixLastBuild().cols, 48);
    EXPECT_EQ(gSymbol.cu_len, 4 * 49);

    requestSize("16x48");  // not a size name: automatic
    ASSERT_EQ(build("rectangle"), 0);
    EXPECT_EQ(dataMatrixLastBuild().cols, 16);
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(DataMatrixTest, LargestSymbolHasThirtySixBands) {
    requestSize("144X144");
    ASSERT_EQ(build(oneCodewordEach(1558)), 0);
    EXPECT_EQ(gSymbol.cu_len, 36 * 145);
    const ZXing::Result r = decode(builtMatrix());
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(bytesOf(r), oneCodewordEach(1558));
}

TEST_F(DataMatrixTest, RefusedDataBuildsNothingAndSaysSo) {
    gSymbol.cu_len = 9;
    EXPECT_EQ(build(oneCodewordEach(1559)), 1);
    EXPECT_EQ(gSymbol.cu_len, 0);
    requestSize("10X10");
    EXPECT_EQ(build(std::string(800, '\xE9')), 1);  // 1600 codewords by upper shift
    EXPECT_EQ(textOf(ds.chAddCode), "10X10");       // the size stays: no resizing was done
    EXPECT_EQ(build(""), 1);
    ASSERT_EQ(prompter_.shown().size(), 3u);
    EXPECT_EQ(prompter_.shown()[0].text, dataMatrixTooMuchData());
    EXPECT_EQ(prompter_.shown()[1].text, dataMatrixTooMuchData());
    EXPECT_EQ(prompter_.shown()[2].text, dataMatrixNoData());
}

// Through the dispatcher: the GS1 variation reads back as GS1, the size field
// is cleaned of blanks and small letters.
TEST_F(DataMatrixTest, DispatcherGs1AndSizeField) {
    ds.code = 38;
    ds.variation1 = 2;
    copyText(ds.chMainCode, "(01)09501101020917(10)AB12(17)201231");
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    ASSERT_EQ(LUDmark(), 0);
    ZXing::Result r = decode(builtMatrix());
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.symbologyIdentifier(), "]d2");  // FNC1 (232) in first position
    EXPECT_EQ(r.contentType(), ZXing::ContentType::GS1);
    EXPECT_EQ(bytesOf(r),
              "0109501101020917"
              "10AB12\x1D"
              "17201231");

    ds.variation1 = 0;
    copyText(ds.chMainCode, "ludmark");
    ds.len1 = 7;
    requestSize("16 x 48");
    ASSERT_EQ(LUDmark(), 0);
    const ModuleMatrix rectangle = builtMatrix();
    ASSERT_EQ(rectangle.size(), 16u);
    EXPECT_EQ(rectangle[0].size(), 48u);
    r = decode(rectangle);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(bytesOf(r), "ludmark");
}

}  // namespace
}  // namespace ludmark
