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

}  // namespace
}  // namespace ludmark::test
