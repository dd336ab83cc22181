// What is typed is what is encoded: a make event's data, with its escapes, is
// exported as EPS, rendered by Ghostscript and read back by zxing-cpp (or,
// where zxing-cpp has no reader, its bars compared with zint's modules for
// the data the user meant).
#include <gtest/gtest.h>
#include <zint.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/make_handler.h"
#include "platform/prompter.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/zint_oracle.h"

namespace ludmark::test {
namespace {

constexpr int kDpi = 1200;

class TypedData : public RenderFixture {
   protected:
    // The EPS one make event writes (the record as given, saved as EPS in a
    // folder of the test); empty when it wrote none.
    std::string exportEps(MakeRecord record) {
        const std::filesystem::path out = dataHome() / "typed";
        std::filesystem::create_directories(out);
        record.push_back({"bSav", "eps"});
        record.push_back({"bTat", out.string()});
        ResetBarcodeDefaults();
        RunReport report;
        handleMakeEvent(MakeEvent{{record}}, &report);
        if (report.written.size() != 1) return {};
        const std::string doc = slurpFile(report.written[0]);
        std::filesystem::remove(report.written[0]);
        return doc;
    }

    GrayImage render(const std::string& eps) {
        std::string errors;
        const GrayImage img = rasterizeEps(eps, kDpi, errors);
        EXPECT_EQ(errors, "");
        return img;
    }

    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
};

// Each row: the type name and data as a user gives them on the command line
// (--type, --data, --addon), and what a scanner must read.
TEST_F(TypedData, EscapedDataReadsAsMeant) {
    struct Row {
        const char* type;
        std::string data;
        std::string addOn;  // empty: no 'padd'
        ZXing::BarcodeFormat format;
        std::string decoded;
    };
    const std::vector<Row> rows = {
        // A bare '|' would end the data at "A~B{".
        {"Code 128", "A~B{\\|}", "", ZXing::BarcodeFormat::Code128, "A~B{|}"},
        {"Code 128", "C:\\\\dir\\|x", "", ZXing::BarcodeFormat::Code128, "C:\\dir|x"},
        // Bytes of 128 and more go in with FNC4 and read back as ISO 8859-1.
        {"Code 128", "X\\d200Y\\d131\\d009", "", ZXing::BarcodeFormat::Code128, "X\xC3\x88Y\xC2\x83\t"},
        {"Code 128",
         "Gr\xC3\xBC\xC3\x9F"
         "e 1234\xC2\xB0",
         "", ZXing::BarcodeFormat::Code128,
         "Gr\xC3\xBC\xC3\x9F"
         "e 1234\xC2\xB0"},
        // "\d" without three digits once became a NUL byte and ate "ir\".
        {"DataMatrix", "C:\\dir\\file", "", ZXing::BarcodeFormat::DataMatrix, "C:\\dir\\file"},
        {"DataMatrix", "a\\|b\\\\1\\d092c", "", ZXing::BarcodeFormat::DataMatrix, "a|b\\1\\c"},
        {"QRCode", "x\\|y\\\\n|M", "", ZXing::BarcodeFormat::QRCode, "x|y\\n"},
        {"Aztec", "p\\|q\\\\r", "", ZXing::BarcodeFormat::Aztec, "p|q\\r"},
        // Read without the full-ASCII table: a +A, bar %Q, b +B, backslash %L, c +C.
        {"Code 39 Full Ascii", "a\\|b\\\\c", "", ZXing::BarcodeFormat::Code39, "+A%Q+B%L+C"},
        // The option text given apart.
        {"QRCode", "Hello", "H", ZXing::BarcodeFormat::QRCode, "Hello"},
        // The variations without a check once left out the mandatory symbol check.
        {"Code 128 NC", "Ab-1234xyz", "", ZXing::BarcodeFormat::Code128, "Ab-1234xyz"},
        {"Code 93 NC", "AB-1234 XYZ", "", ZXing::BarcodeFormat::Code93, "AB-1234 XYZ"},
        {"Code 93", "AB-1234 XYZ", "", ZXing::BarcodeFormat::Code93, "AB-1234 XYZ"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.data);
        MakeRecord record{{"type", r.type}, {"pnam", r.data}};
        if (!r.addOn.empty()) record.push_back({"padd", r.addOn});
        const std::string eps = exportEps(record);
        ASSERT_FALSE(eps.empty());
        // The title names the data as typed, to its end (a build that made it
        // shorter once cut it).
        // (The comments of the EPS header are ASCII: other bytes show there as '-'.)
        std::string typed = r.data.substr(0, addOnBarPosition(r.data));
        for (char& c : typed)
            if (static_cast<unsigned char>(c) >= 128) c = '-';
        EXPECT_NE(eps.find("%%Title: " + typed + "\r"), std::string::npos) << eps.substr(0, 200);
        const GrayImage img = render(eps);
        ASSERT_GT(img.width, 0);
        const Decoded got = decode(withMargin(img, 200), r.format);
        EXPECT_EQ(got.text, r.decoded) << got.error;
    }
}

// Full-ASCII Telepen keeps its blanks and hyphens (they once vanished on the
// way to the export); the numeric form is unchanged.  zxing-cpp reads no
// Telepen: the bars are compared with zint's.
TEST_F(TypedData, TelepenKeepsEveryCharacterItCanEncode) {
    struct Row {
        std::string data, addOn;
        int symbology;
        std::string zintData;
    };
    const std::vector<Row> rows = {
        {"Tel-123x", "", BARCODE_TELEPEN, "Tel-123x"},
        {"A B-C", "", BARCODE_TELEPEN, "A B-C"},
        {"123456", "5", BARCODE_TELEPEN_NUM, "123456"},
        {"12345X", "5", BARCODE_TELEPEN_NUM, "12345X"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data + "|" + r.addOn);
        MakeRecord record{{"type", "Telepen"}, {"pnam", r.data}};
        if (!r.addOn.empty()) record.push_back({"padd", r.addOn});
        const std::string eps = exportEps(record);
        ASSERT_FALSE(eps.empty());
        const GrayImage img = render(eps);
        const InkBox box = inkBox(img);
        ASSERT_FALSE(box.empty());
        const std::string modules = zintModules(r.symbology, r.zintData);
        // A scan line through the bars, above the text line.
        const std::vector<int> runs = scanLine(img, box.top + (box.bottom - box.top) / 4);
        EXPECT_EQ(modulesOfRuns(runs, spanOf(runs) / static_cast<double>(modules.size())), modules);
    }
}

// What a scanner reads from zint's symbol for the same element string.
Decoded zintRead(int symbology, const std::string& elements, ZXing::BarcodeFormat format) {
    const ZintOptions gs1{.inputMode = GS1_MODE | GS1PARENS_MODE, .mustEncode = true};
    if (symbology == BARCODE_GS1_128) {
        std::vector<std::int32_t> runsUm;
        for (const int modules : runsOfModules(zintModules(symbology, elements, gs1)))
            runsUm.push_back(modules * 330);
        return decode(renderRuns(runsUm), format);
    }
    ModuleMatrix m = zintMatrix(symbology, elements, gs1);
    if (symbology == BARCODE_DBAR_EXP) m.resize(30, m.at(0));  // one row, made tall
    return decode(renderModules(m, 4, 10), format);
}

// GS1 element strings as typed on the command line, exported, rendered and
// read: the same bytes (FNC1 as GS where one ends an element) as zint's
// symbol for the same element string.  An element of fixed length after (01)
// or (02) once got a separator of its own (and the element before it lost
// its last digit to it); fixed elements without a predefined length, such as
// (422) and (8005), once got none.
TEST_F(TypedData, Gs1ElementStringsReadAsZintEncodesThem) {
    struct Row {
        const char* type;
        std::string elements;
        int symbology;
        ZXing::BarcodeFormat format;
    };
    const std::string afterGtin = "(01)12345678901231(17)010609(10)D";
    const std::string unlisted = "(422)040(10)12(8005)123456(21)X";
    const std::vector<Row> rows = {
        {"GS1 128", afterGtin, BARCODE_GS1_128, ZXing::BarcodeFormat::Code128},
        {"GS1 128", "(02)12345678901231(11)010609(37)12", BARCODE_GS1_128, ZXing::BarcodeFormat::Code128},
        {"GS1 128", unlisted, BARCODE_GS1_128, ZXing::BarcodeFormat::Code128},
        {"DataBar Expanded", afterGtin, BARCODE_DBAR_EXP, ZXing::BarcodeFormat::DataBarExpanded},
        {"GS1 DataMatrix", afterGtin, BARCODE_DATAMATRIX, ZXing::BarcodeFormat::DataMatrix},
        {"GS1 DataMatrix", unlisted, BARCODE_DATAMATRIX, ZXing::BarcodeFormat::DataMatrix},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.elements);
        const std::string eps = exportEps(MakeRecord{{"type", r.type}, {"pnam", r.elements}});
        ASSERT_FALSE(eps.empty());
        const Decoded got = decode(withMargin(render(eps), 200), r.format);
        ASSERT_TRUE(got.ok) << got.error;
        const Decoded zint = zintRead(r.symbology, r.elements, r.format);
        ASSERT_TRUE(zint.ok) << zint.error;
        EXPECT_EQ(got.symbologyId, zint.symbologyId);
        EXPECT_EQ(got.bytes, zint.bytes);
        EXPECT_EQ(got.text, zint.text);
    }
}

// Data at the edge of what a type takes as typed: the eight-digit UPC-E form
// keeps its number system 1 (any other once became 0), and a GS1-128 symbol of
// the 48 data characters GS1 allows reads as zint's; what lies past the edge
// writes no file.
TEST_F(TypedData, DataAtTheEdgeReadsAsTypedAndPastItIsRefused) {
    const Decoded upcE =
        decode(withMargin(render(exportEps(MakeRecord{{"type", "UPC E 8 Digit"}, {"pnam", "1234567"}})), 200),
               ZXing::BarcodeFormat::UPCE);
    EXPECT_EQ(upcE.text, "12345670") << upcE.error;
    // (91) and 46 characters: 48 data characters.
    const std::string longest = "(91)" + std::string(46, 'K');
    const std::string eps = exportEps(MakeRecord{{"type", "GS1 128"}, {"pnam", longest}});
    ASSERT_FALSE(eps.empty());
    const Decoded got = decode(withMargin(render(eps), 200), ZXing::BarcodeFormat::Code128);
    const Decoded zint = zintRead(BARCODE_GS1_128, longest, ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.bytes, zint.bytes);
    for (const auto& [type, data] : std::vector<std::pair<std::string, std::string>>{
             {"GS1 128", "(91)" + std::string(47, 'K')},
             {"GS1 128", "(10)ABC(91)" + std::string(43, 'K')},  // the FNC1 between elements counts
             {"UPC E 8 Digit", "2123456"},
             {"UPC E 8 Digit", "A123456"},
             {"Small EAN", "1A"},
             {"GS1 128", "()"},
             {"EAN 128", "("},
             {"GS1 128", "\x1b"},
             {"GS1 128", "(pnam)12"},
             {"DataBar Expanded", "(ab)12"},
             {"GS1 DataMatrix", "(ab)12"},
         }) {
        SCOPED_TRACE(type + " " + data);
        EXPECT_TRUE(exportEps(MakeRecord{{"type", type}, {"pnam", data}}).empty());
        ASSERT_FALSE(prompter_.shown().empty());
        EXPECT_NE(prompter_.shown().back().text, "");
    }
}

}  // namespace
}  // namespace ludmark::test
