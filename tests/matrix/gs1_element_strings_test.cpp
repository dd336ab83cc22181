// GS1 element strings typed with bracketed AIs, built through the dispatcher
// in every GS1 symbology, against zint's encoding of the same element string:
// an FNC1 separator follows exactly the elements without a predefined length
// (GS1 General Specifications: AIs 00-04, 11-20, 31-36 and 41 have one) that
// another element follows, whatever comes before them.  DataBar Expanded (one
// row and stacked) and its composite components must be zint's own modules;
// GS1-128, GS1 Data Matrix and GS1 QR Code, whose code set and encodation
// choices may differ from zint's, must read back as zint's symbol reads.
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using Rows = std::vector<std::string>;
using test::ModuleMatrix;

constexpr int kGs1Parens = GS1_MODE | GS1PARENS_MODE;

// One element string per class of element and neighbour.
struct Gs1Case {
    const char* name;
    const char* elements;  // as typed, AIs in brackets
};
const Gs1Case kCases[] = {
    {"fixed after (01), variable last", "(01)12345678901231(17)010609(10)D"},
    {"fixed after (02), variable last", "(02)12345678901231(11)010609(37)12"},
    {"(01) and predefined fixed ones only", "(01)12345678901231(3103)000123(15)991231(20)07"},
    {"variable after variable", "(21)XYZ(10)ABC123(30)42"},
    {"fixed without a predefined length", "(422)040(10)12(7001)1234567890123(8005)123456"},
    {"predefined (41x) before (402)", "(410)1234567890128(402)12345678901234560(21)Q"},
    {"SSCC, then variable, then fixed", "(00)123456789012345675(420)123(11)991231"},
};

// zint's own notation of an element string.
std::string withSquareBrackets(std::string s) {
    std::replace(s.begin(), s.end(), '(', '[');
    std::replace(s.begin(), s.end(), ')', ']');
    return s;
}

::testing::AssertionResult sameRows(Rows ours, Rows theirs) {
    std::size_t width = 0;
    for (const auto& r : ours) width = std::max(width, r.size());
    for (const auto& r : theirs) width = std::max(width, r.size());
    ours = test::padRows(ours, width);
    theirs = test::padRows(theirs, width);
    if (ours.size() != theirs.size())
        return ::testing::AssertionFailure() << ours.size() << " rows, zint " << theirs.size();
    for (std::size_t r = 0; r < ours.size(); ++r)
        if (ours[r] != theirs[r])
            return ::testing::AssertionFailure()
                   << "row " << r << "\n ours " << ours[r] << "\n zint " << theirs[r];
    return ::testing::AssertionSuccess();
}

std::string bytesRead(const ModuleMatrix& m, ZXing::BarcodeFormat format) {
    const test::Decoded d = test::decode(test::renderModules(m, 3, 4), format, {.isPure = true});
    return d.ok ? d.symbologyId + std::string(d.bytes.begin(), d.bytes.end()) : "(unread) " + d.error;
}

class Gs1ElementStrings : public test::PromptedDesignFixture {
   protected:
    // Builds the data as code type `code`, variation `variation`, with the
    // option text `option`, as the main window does.
    int build(int code, int variation, const std::string& data, const std::string& option = {}) {
        gSymbol.cu_len = 0;
        ds.code = code;
        ds.variation1 = variation;
        ds.human = 0;
        test::setMainData(data);
        test::setAddOnData(option);
        return LUDmark();
    }
};

// What zxing-cpp reads from a rendered GS1-128 row of signed module runs.
std::string gs1128Read(const std::vector<std::int32_t>& runsUm) {
    const test::Decoded d = test::decode(test::renderRuns(runsUm), ZXing::BarcodeFormat::Code128);
    return d.ok ? d.symbologyId + std::string(d.bytes.begin(), d.bytes.end()) : "(unread) " + d.error;
}

TEST_F(Gs1ElementStrings, Gs1128ReadsAsZintsSymbol) {
    for (const Gs1Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.elements);
        ASSERT_EQ(build(CodeType::kGs1128, 0, c.elements), 0) << testing::PrintToString(messages());
        const std::string row = test::splitRows(test::currentGlyphs()).rows.at(0);
        std::vector<std::int32_t> zint;
        for (const int modules :
             test::runsOfModules(test::zintModules(BARCODE_GS1_128, c.elements, {.inputMode = kGs1Parens})))
            zint.push_back(modules * 330);
        const std::string read = gs1128Read(test::widthRuns(row, CodeType::kGs1128));
        EXPECT_EQ(read, gs1128Read(zint));
        EXPECT_EQ(read.substr(0, 3), "]C1");
    }
}

// An element string gives one GS1-128 symbol however it comes: typed with
// brackets, with FNC1 escapes where the separators go (the form a reader
// gives back, which the verifier rebuilds from), or as Code 128 data after
// FNC1.  FNC1 is a character of every code set, so the symbol stays in set C
// across it, and takes no more symbol characters than zint's.
TEST_F(Gs1ElementStrings, Gs1128FormsGiveOneSymbolInNoMoreCharactersThanZint) {
    struct Row {
        const char* typed;
        const char* escaped;
        int characters;  // start, data and check
    };
    const Row rows[] = {
        {"(37)12(17)260101", "3712\\117260101", 10},
        {"(10)12(17)260101", "1012\\117260101", 10},
        {"(01)64199478233435(37)88(17)520307(21)51GEA1B6", "01641994782334353788\\1175203072151GEA1B6", 27},
        {"(01)10672067728394(37)044(3103)302868", "011067206772839437044\\13103302868", 21},
        {"(21)ABC(30)12345678(11)991231", "21ABC\\13012345678\\111991231", 20},
        {"(422)040(8005)123456(7001)1234567890123", "422040\\18005123456\\170011234567890123", 23},
        {"(10)1(21)2(240)3", "101\\1212\\12403", 13},
        {"(01)12345678901231(3103)000123(15)991231(20)07",
         "0112345678901231310300012315991231"
         "2007",
         22},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ASSERT_EQ(build(CodeType::kGs1128, 0, r.typed), 0) << testing::PrintToString(messages());
        const std::string typed = test::splitRows(test::currentGlyphs()).rows.at(0);
        ASSERT_EQ(build(CodeType::kGs1128, 0, r.escaped), 0) << testing::PrintToString(messages());
        EXPECT_EQ(test::splitRows(test::currentGlyphs()).rows.at(0), typed) << "escaped";
        ASSERT_EQ(build(CodeType::kCode128, 0, std::string("\\1") + r.escaped), 0)
            << testing::PrintToString(messages());
        EXPECT_EQ(test::splitRows(test::currentGlyphs()).rows.at(0), typed) << "as Code 128";

        const std::string modules = test::trimLight(test::moduleString(typed, 330, CodeType::kGs1128));
        const std::string zint = test::zintModules(BARCODE_GS1_128, r.typed, {.inputMode = kGs1Parens});
        ASSERT_EQ((modules.size() - 13) % 11, 0U);
        EXPECT_EQ(static_cast<int>(modules.size() - 13) / 11, r.characters);
        EXPECT_LE(modules.size(), zint.size());
    }
}

// DataBar Expanded completes the check digit of a (00), (01) or (02) typed
// without it, whether another element follows it or not: zint's symbol for
// the element string with its check digit.
TEST_F(Gs1ElementStrings, DataBarExpandedCompletesTheCheckDigit) {
    struct Row {
        const char* typed;
        const char* complete;
    };
    const Row rows[] = {
        {"(01)0068230848951", "(01)00682308489512"},
        {"(01)0068230848951(10)AB", "(01)00682308489512(10)AB"},
        {"(10)AB(01)0068230848951", "(10)AB(01)00682308489512"},
        {"(00)12345678901234567", "(00)123456789012345675"},
        {"(17)260101(02)1234567890123", "(17)260101(02)12345678901231"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ASSERT_EQ(build(CodeType::kDataBar, DataBarVariation::kExpanded, r.typed), 0)
            << testing::PrintToString(messages());
        EXPECT_TRUE(sameRows(
            test::currentModuleRows(),
            test::zintRows(BARCODE_DBAR_EXP, r.complete, {.inputMode = kGs1Parens, .mustEncode = true})));
        ASSERT_EQ(build(CodeType::kDataBar, DataBarVariation::kExpandedStacked, r.typed, "2"), 0)
            << testing::PrintToString(messages());
        EXPECT_TRUE(sameRows(test::currentModuleRows(),
                             test::zintRows(BARCODE_DBAR_EXPSTK, r.complete,
                                            {.option2 = 1, .inputMode = kGs1Parens, .mustEncode = true})));
    }
}

TEST_F(Gs1ElementStrings, DataBarExpandedIsZintsSymbol) {
    for (const Gs1Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.elements);
        ASSERT_EQ(build(CodeType::kDataBar, DataBarVariation::kExpanded, c.elements), 0)
            << testing::PrintToString(messages());
        EXPECT_TRUE(sameRows(
            test::currentModuleRows(),
            test::zintRows(BARCODE_DBAR_EXP, c.elements, {.inputMode = kGs1Parens, .mustEncode = true})));
        ASSERT_EQ(build(CodeType::kDataBar, DataBarVariation::kExpandedStacked, c.elements, "4"), 0)
            << testing::PrintToString(messages());
        EXPECT_TRUE(sameRows(test::currentModuleRows(),
                             test::zintRows(BARCODE_DBAR_EXPSTK, c.elements,
                                            {.option2 = 2, .inputMode = kGs1Parens, .mustEncode = true})));
    }
}

// The element string as the composite component over a DataBar Expanded
// symbol, whose own element string ends in a variable element or not.
TEST_F(Gs1ElementStrings, CompositeComponentIsZints) {
    const char* const linears[] = {"(01)12345678901231", "(01)12345678901231(10)AB"};
    for (const char* linear : linears) {
        for (const Gs1Case& c : kCases) {
            SCOPED_TRACE(std::string(linear) + "|" + c.elements);
            ASSERT_EQ(build(CodeType::kDataBar, DataBarVariation::kExpanded,
                            std::string(linear) + "|" + c.elements),
                      0)
                << testing::PrintToString(messages());
            EXPECT_TRUE(sameRows(
                test::currentModuleRows(),
                test::zintRows(
                    BARCODE_DBAR_EXP_CC, withSquareBrackets(c.elements),
                    {.inputMode = GS1_MODE, .primary = withSquareBrackets(linear), .mustEncode = true})));
        }
    }
}

TEST_F(Gs1ElementStrings, DataMatrixAndQrReadAsZintsSymbols) {
    struct Type {
        int code, variation;
        int symbology;
        ZXing::BarcodeFormat format;
    };
    const Type types[] = {
        {CodeType::kDataMatrix, DataMatrixVariation::kGs1, BARCODE_DATAMATRIX,
         ZXing::BarcodeFormat::DataMatrix},
        {CodeType::kQrCode, kGs1MatrixVariation, BARCODE_QRCODE, ZXing::BarcodeFormat::QRCode},
    };
    for (const Type& t : types) {
        for (const Gs1Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + ": " + c.elements);
            ASSERT_EQ(build(t.code, t.variation, c.elements), 0) << testing::PrintToString(messages());
            const ModuleMatrix ours = test::nibbleSymbol(test::currentGlyphs());
            const ModuleMatrix zint =
                test::zintMatrix(t.symbology, c.elements, {.inputMode = kGs1Parens, .mustEncode = true});
            EXPECT_EQ(bytesRead(ours, t.format), bytesRead(zint, t.format));
        }
    }
}

}  // namespace
}  // namespace ludmark
