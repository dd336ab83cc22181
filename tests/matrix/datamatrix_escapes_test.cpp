// The backslash escapes of the Data Matrix types as a reader sees the symbol
// built: every escape of the type's table where it belongs, and nothing else
// taken as one.  A backslash that starts no escape of GS1 data is refused by
// name (GS1 data holds no backslash), a structured append out of its place
// too; in plain Data Matrix it stays in the data as typed.  Never other data
// than typed: each symbol built is read back with zxing-cpp, its bytes, its
// symbology identifier (]d2 for GS1) and its structured append.
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

// What a reader makes of the symbol in the glyph string: "]d2 10AB", with
// " [symbol 5 of 16]" for a structured append; "(unread)" when it reads none.
std::string readSymbol() {
    const test::GrayImage img = test::renderModules(test::nibbleSymbol(test::currentGlyphs()), 4, 4);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    hints.setIsPure(true);
    const ZXing::ImageView view(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (!r.isValid()) return "(unread)";
    std::string out = r.symbologyIdentifier() + " ";
    for (std::uint8_t b : r.bytes()) out += static_cast<char>(b);
    if (r.sequenceSize() > 0 || r.sequenceIndex() >= 0)
        out += " [symbol " + std::to_string(r.sequenceIndex() + 1) + " of " +
               std::to_string(r.sequenceSize()) + "]";
    return out;
}

class DataMatrixEscapes : public test::PromptedDesignFixture {
   protected:
    int build(int variation, const std::string& data) {
        gSymbol.cu_len = 0;
        ds.code = CodeType::kDataMatrix;
        ds.variation1 = variation;
        test::setMainData(data);
        test::setAddOnData("");
        return LUDmark();
    }
};

const std::string kSet82 =
    ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; < = "
    "> ? _ only.";

TEST_F(DataMatrixEscapes, Gs1DataIsReadAsTypedOrRefusedByName) {
    struct Row {
        std::string data;
        std::string read;     // what a reader reads; empty: refused
        std::string refusal;  // after "Data Matrix " (the family: no type chosen by name)
    };
    const std::string backslash = "cannot encode the character \"\\\"" + kSet82;
    const std::vector<Row> rows = {
        {"(10)AB12", "]d2 10AB12", ""},
        // FNC1 typed in front is the one the build puts there: one, never two
        // (two would read as no GS1 symbol).
        {"\\1(10)AB12", "]d2 10AB12", ""},
        {"(10)AB\\1(21)XY",
         "]d2 10AB\x1d"
         "21XY",
         ""},
        // Structured append first, before the FNC1: place 5 of 16 ('A' is
        // 0x41), the file "BC".
        {"\\2ABC(10)AB", "]d2 10AB [symbol 5 of 16]", ""},
        {"\\2ABC\\1(10)AB", "]d2 10AB [symbol 5 of 16]", ""},
        {"\\2\x01"
         "BC(10)AB",
         "]d2 10AB [symbol 1 of 16]", ""},
        // Its bytes may be brackets: they are no AIs.
        {"\\2(BC(10)AB", "]d2 10AB [symbol 3 of 9]", ""},
        {"\\2A)C(01)09501101020917", "]d2 0109501101020917 [symbol 5 of 16]", ""},
        // An ECI takes its six digits; its bytes make no data.
        {"(10)AB\\7000003CD", "]d2 10ABCD", ""},
        // Escapes of no GS1 Data Matrix table, and those out of place:
        // refused, never taken with their backslash dropped.
        {"(10)AB\\512", "", backslash},
        {"(21)XY\\39", "", backslash},
        {"(10)A\\6B", "", backslash},
        {"(10)AB\\9", "", backslash},
        {"(10)AB\\7ABCDEFG", "", backslash},
        {"(10)AB\\700003", "", backslash},
        {"(21)XY\\29", "",
         "cannot encode \"\\29\" (structured append) there: it stands first in the data, before "
         "the first AI."},
        {"(10)AB\\2ABC12", "",
         "cannot encode \"\\2ABC\" (structured append) there: it stands first in the data, before the first "
         "AI."},
        {"\\1\\2ABC(10)AB", "",
         "cannot encode \"\\2ABC\" (structured append) there: it stands first in the data, before the first "
         "AI."},
        {"\\2AB", "",
         "cannot encode \"\\2AB\" (structured append): it takes three bytes after \"\\2\", the symbol's "
         "place and "
         "count and two of the file."},
        {"\\2@BC(10)AB", "",
         "cannot encode \"\\2@BC\" (structured append): its first byte \"@\" gives no place among 2 to 16 "
         "symbols (the high four bits the place less one, the low four 17 less the count)."},
        {"\\2\x10"
         "BC(10)AB",
         "",
         "cannot encode \"\\2\\x10BC\" (structured append): its first byte \"\\x10\" gives no place among 2 "
         "to 16 "
         "symbols (the high four bits the place less one, the low four 17 less the count)."},
        {"\\2A\xff"
         "C(10)AB",
         "",
         "cannot encode \"\\2A\\xFFC\" (structured append): its file byte \"\\xFF\" is none of 1 to 254."},
    };
    for (const int variation : {DataMatrixVariation::kGs1, DataMatrixVariation::kCip13}) {
        for (const Row& r : rows) {
            // CIP data without brackets is plain Data Matrix data (its table
            // makes "\2" the byte 129).
            if (variation == DataMatrixVariation::kCip13 && r.data.find('(') == std::string::npos) continue;
            SCOPED_TRACE(std::to_string(variation) + ": " + r.data);
            const std::size_t before = messages().size();
            if (r.read.empty()) {
                EXPECT_EQ(build(variation, r.data), 1);
                ASSERT_EQ(messages().size(), before + 1);
                EXPECT_EQ(messages().back(), "Data Matrix " + r.refusal);
                EXPECT_EQ(gSymbol.cu_len, 0);
                continue;
            }
            ASSERT_EQ(build(variation, r.data), 0) << testing::PrintToString(messages());
            EXPECT_EQ(readSymbol(), r.read);
        }
    }
}

// Plain Data Matrix: the escapes of its table where they belong; a function
// escape out of place, an ECI without its six digits and any other
// backslash stay in the data as typed.
TEST_F(DataMatrixEscapes, PlainDataKeepsEveryBackslashThatStartsNoEscape) {
    struct Row {
        std::string data;
        std::string read;
    };
    const std::vector<Row> rows = {
        {"A\\5B", "]d1 A\\5B"},
        {"A\\6", "]d1 A\\6"},
        {"A\\7", "]d1 A\\7"},
        {"A\\70000", "]d1 A\\70000"},
        {"C:\\7zip\\file", "]d1 C:\\7zip\\file"},
        {"C:\\dir\\file", "]d1 C:\\dir\\file"},
        {"A\\7000003B", "]d1 AB"},
        {"A\\d066\\2", "]d1 AB\x81"},
        {"\\\\5", "]d1 \\5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        ASSERT_EQ(build(DataMatrixVariation::kPlain, r.data), 0) << testing::PrintToString(messages());
        EXPECT_EQ(readSymbol(), r.read);
    }
}

}  // namespace
}  // namespace ludmark
