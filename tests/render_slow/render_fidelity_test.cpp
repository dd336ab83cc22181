// What is exported reads as it was built: every code type that zint also
// encodes is exported as EPS (Illustrator 5 dialect) and as PDF, rendered at
// 1200 dpi by Ghostscript and by pdftoppm, and its bars are read back from
// the pixels: one scan line for a one-row symbol, every pixel row for a
// stacked or matrix symbol.  The modules (or, for the symbologies of narrow
// and wide elements, the narrow/wide pattern) must equal zint's for the same
// data, and where zxing-cpp reads the symbology it must read the data.
#include <gtest/gtest.h>
#include <zint.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/eps_headers.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;
using ZXing::BarcodeFormat;

constexpr int kDpi = 1200;

// How the rendered bars are compared with zint's.
enum class Read {
    Modules,     // one row of modules, read along one scan line
    NarrowWide,  // one row of narrow and wide elements (ratios differ from zint's by design)
    Grid,        // every module row: stacked, composite, postal and matrix symbols
};

struct Case {
    int line;
    const char* name;
    std::int32_t code, variation, nCheck;
    std::string data, addOn;
    int symbology;
    std::string zintData;
    ZintOptions zint;
    Read read;
    BarcodeFormat format;  // None: zxing-cpp 1.4 does not read it (or must not be shown it)
    std::string decoded;
};

// zint's GS1 data with the AIs in brackets.
ZintOptions gs1() {
    return {.inputMode = GS1_MODE};
}
ZintOptions gs1Primary(std::string primary) {
    return {.inputMode = GS1_MODE, .primary = std::move(primary)};
}
ZintOptions option2(int v) {
    return {.option2 = v};
}

const std::string kHighBytes =
    "\x80\x91\xA2\xB3\xC4\xD5\xE6\xF7\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF\x81\x92\xA3\xB4\xC5\xD6\xE7\xF8";

// One row a case, as the columns of the struct stand.
// clang-format off
const std::vector<Case>& cases() {
    static const std::vector<Case> kCases = {
        // EAN/UPC and their book and serial forms.
        {__LINE__, "EAN-13", 0, 0, 0, "400638133393", "", BARCODE_EANX, "400638133393", {}, Read::Modules,
         BarcodeFormat::EAN13, "4006381333931"},
        {__LINE__, "EAN-13 + 2", 0, 0, 0, "590123412345", "12", BARCODE_EANX, "590123412345+12", {}, Read::Modules,
         BarcodeFormat::EAN13, "5901234123457"},
        {__LINE__, "ISBN", 1, 0, 0, "030640615", "", BARCODE_EANX, "978030640615", {}, Read::Modules,
         BarcodeFormat::EAN13, "9780306406157"},
        {__LINE__, "ISSN", 2, 0, 0, "0317847", "", BARCODE_EANX, "977031784700", {}, Read::Modules,
         BarcodeFormat::EAN13, "9770317847001"},
        {__LINE__, "EAN-8", 3, 0, 0, "9638507", "", BARCODE_EANX, "9638507", {}, Read::Modules, BarcodeFormat::EAN8,
         "96385074"},
        {__LINE__, "UPC-A", 10, 0, 0, "01234567890", "", BARCODE_UPCA, "01234567890", {}, Read::Modules,
         BarcodeFormat::UPCA, "012345678905"},
        {__LINE__, "UPC-E", 11, 0, 0, "04210000526", "", BARCODE_UPCE, "0425261", {}, Read::Modules,
         BarcodeFormat::UPCE, "04252614"},
        // Code 128 family.
        {__LINE__, "Code 128", 5, 0, 0, "AB1234CD", "", BARCODE_CODE128, "AB1234CD", {}, Read::Modules,
         BarcodeFormat::Code128, "AB1234CD"},
        // A bar of the data escaped; "NC" keeps the mandatory symbol check.
        {__LINE__, "Code 128 escaped bar", 5, 0, 0, "A~B{\\|}", "", BARCODE_CODE128, "A~B{|}", {}, Read::Modules,
         BarcodeFormat::Code128, "A~B{|}"},
        {__LINE__, "Code 128 NC", 5, 1, 0, "Ab-1234xyz", "", BARCODE_CODE128, "Ab-1234xyz", {}, Read::Modules,
         BarcodeFormat::Code128, "Ab-1234xyz"},
        {__LINE__, "GS1-128", 7, 0, 0, "(01)12345678901231(10)ABC(21)XYZ", "", BARCODE_GS1_128,
         "[01]12345678901231[10]ABC[21]XYZ", gs1(), Read::Modules, BarcodeFormat::Code128,
         "01123456789012311" "0ABC\x1D" "21XYZ"},
        // Narrow and wide elements.
        {__LINE__, "Code 39", 6, 0, 0, "CODE39", "", BARCODE_CODE39, "CODE39", option2(1), Read::NarrowWide,
         BarcodeFormat::Code39, "CODE39W"},
        {__LINE__, "Code 39 full ASCII", 6, 10, 0, "Code 39!", "", BARCODE_EXCODE39, "Code 39!", option2(1),
         Read::NarrowWide, BarcodeFormat::None, ""},
        {__LINE__, "Codabar", 8, 0, 1, "A1234B", "", BARCODE_CODABAR, "A1234B", {}, Read::NarrowWide,
         BarcodeFormat::Codabar, "1234"},
        {__LINE__, "ITF", 4, 0, 1, "12345670", "", BARCODE_C25INTER, "12345670", {}, Read::NarrowWide,
         BarcodeFormat::ITF, "12345670"},
        {__LINE__, "Code 11", 19, 0, 1, "*123-45*", "", BARCODE_CODE11, "123-45", option2(2), Read::NarrowWide,
         BarcodeFormat::None, ""},
        {__LINE__, "MSI", 35, 0, 0, "1234567", "", BARCODE_MSI_PLESSEY, "1234567", option2(1), Read::NarrowWide,
         BarcodeFormat::None, ""},
        {__LINE__, "Industrial 2 of 5", 21, 0, 0, "12345", "", BARCODE_C25IND, "12345", {}, Read::NarrowWide,
         BarcodeFormat::None, ""},
        {__LINE__, "IATA 2 of 5", 21, 1, 0, "12345", "", BARCODE_C25IATA, "12345", {}, Read::NarrowWide,
         BarcodeFormat::None, ""},
        {__LINE__, "Matrix 2 of 5", 21, 2, 0, "12345", "", BARCODE_C25STANDARD, "12345", {}, Read::NarrowWide,
         BarcodeFormat::None, ""},
        // Module symbologies of their own.
        {__LINE__, "Code 93 NC", 28, 0, 1, "AB-1234 XYZ", "", BARCODE_CODE93, "AB-1234 XYZ", {}, Read::Modules,
         BarcodeFormat::Code93, "AB-1234 XYZ"},
        {__LINE__, "Code 93", 28, 0, 0, "TEST93", "", BARCODE_CODE93, "TEST93", {}, Read::Modules,
         BarcodeFormat::Code93, "TEST93"},
        {__LINE__, "Telepen blanks and hyphens", 36, 0, 0, "Tel-12 3x", "", BARCODE_TELEPEN, "Tel-12 3x", {},
         Read::Modules, BarcodeFormat::None, ""},
        {__LINE__, "Telepen", 36, 0, 0, "ABC", "", BARCODE_TELEPEN, "ABC", {}, Read::Modules, BarcodeFormat::None,
         ""},
        {__LINE__, "Laetus pharmacode", 17, 0, 0, "1234", "", BARCODE_PHARMA, "1234", {}, Read::Modules,
         BarcodeFormat::None, ""},
        {__LINE__, "FIM A", 32, 0, 0, "A", "", BARCODE_FIM, "A", {}, Read::Modules, BarcodeFormat::None, ""},
        // Postal codes: bands of one symbol.
        {__LINE__, "Royal Mail", 30, 0, 0, "SN34RD1A", "", BARCODE_RM4SCC, "SN34RD1A", {}, Read::Grid,
         BarcodeFormat::None, ""},
        {__LINE__, "KIX", 30, 1, 0, "2500GG30250", "", BARCODE_KIX, "2500GG30250", {}, Read::Grid,
         BarcodeFormat::None, ""},
        {__LINE__, "POSTNET", 31, 0, 0, "12345", "", BARCODE_POSTNET, "12345", {}, Read::Grid,
         BarcodeFormat::None, ""},
        // GS1 DataBar: linear, stacked and composite rows.
        {__LINE__, "DataBar", 37, 0, 0, "0501234567890", "", BARCODE_DBAR_OMN, "0501234567890", {}, Read::Modules,
         BarcodeFormat::DataBar, "05012345678900"},
        {__LINE__, "DataBar Truncated", 37, 1, 0, "0501234567890", "", BARCODE_DBAR_OMN, "0501234567890", {},
         Read::Modules, BarcodeFormat::DataBar, "05012345678900"},
        {__LINE__, "DataBar Stacked", 37, 2, 0, "0501234567890", "", BARCODE_DBAR_STK, "0501234567890", {},
         Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Stacked Omni", 37, 3, 0, "0501234567890", "", BARCODE_DBAR_OMNSTK, "0501234567890", {},
         Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Limited", 37, 4, 0, "0501234567890", "", BARCODE_DBAR_LTD, "0501234567890", {},
         Read::Modules, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Expanded", 37, 5, 0, "(01)98898765432106(3202)012345(15)991231", "", BARCODE_DBAR_EXP,
         "[01]98898765432106[3202]012345[15]991231", gs1(), Read::Modules, BarcodeFormat::DataBarExpanded,
         "(01)98898765432106(3202)012345(15)991231"},
        {__LINE__, "DataBar Expanded Stacked", 37, 6, 0, "(01)00012345678905(10)ABC123(21)XYZ", "4",
         BARCODE_DBAR_EXPSTK, "[01]00012345678905[10]ABC123[21]XYZ", {.option2 = 2, .inputMode = GS1_MODE},
         Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar composite", 37, 0, 0, "0501234567890|(21)12345", "", BARCODE_DBAR_OMN_CC, "[21]12345",
         gs1Primary("0501234567890"), Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Stacked composite", 37, 2, 0, "0501234567890|(21)12345", "", BARCODE_DBAR_STK_CC,
         "[21]12345", gs1Primary("0501234567890"), Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Limited composite", 37, 4, 0, "0501234567890|(21)12345", "", BARCODE_DBAR_LTD_CC,
         "[21]12345", gs1Primary("0501234567890"), Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Expanded composite", 37, 5, 0, "(01)98898765432106|(21)12345", "", BARCODE_DBAR_EXP_CC,
         "[21]12345", gs1Primary("[01]98898765432106"), Read::Grid, BarcodeFormat::None, ""},
        {__LINE__, "DataBar Expanded Stacked composite", 37, 6, 0, "(01)98898765432106|(21)12345", "4",
         BARCODE_DBAR_EXPSTK_CC, "[21]12345",
         {.option2 = 2, .inputMode = GS1_MODE, .primary = "[01]98898765432106"}, Read::Grid, BarcodeFormat::None,
         ""},
        // PDF417 and the matrix codes.
        // Bytes above 127, which both take in byte compaction, 24 of them:
        // both choose 10 rows of 4 columns.
        {__LINE__, "MicroPDF417", 41, 0, 0, kHighBytes, "", BARCODE_MICROPDF417, kHighBytes, option2(4), Read::Grid,
         BarcodeFormat::None, ""},
        // Capital letters and blanks, which every PDF417 text compaction
        // writes alike; 5 rows of 5 columns at level 2, what our set-up takes
        // for their length.
        {__LINE__, "PDF417", 42, 0, 0, "LUDMARK EXPORT TEST", "", BARCODE_PDF417, "LUDMARK EXPORT TEST",
         {.option1 = 2, .option2 = 5, .option3 = 5}, Read::Grid, BarcodeFormat::PDF417, "LUDMARK EXPORT TEST"},
        // Version 1, level L and mask 0: what our encoder's rules give for this data.
        {__LINE__, "QR Code", 40, 0, 0, "Hello QR", "", BARCODE_QRCODE, "Hello QR",
         {.option1 = 1, .option2 = 1, .option3 = 1 << 8}, Read::Grid, BarcodeFormat::QRCode, "Hello QR"},
        // Digits, which both encode as digit pairs.
        {__LINE__, "Data Matrix", 38, 0, 0, "0123456789012345", "", BARCODE_DATAMATRIX, "0123456789012345",
         {.option3 = DM_SQUARE}, Read::Grid, BarcodeFormat::DataMatrix, "0123456789012345"},
        {__LINE__, "Aztec", 43, 0, 0, "AZTEC 12345", "", BARCODE_AZTEC, "AZTEC 12345", {.option1 = 3}, Read::Grid,
         BarcodeFormat::Aztec, "AZTEC 12345"},
        {__LINE__, "Code One", 44, 0, 0, "Code One", "", BARCODE_CODEONE, "Code One", {}, Read::Grid,
         BarcodeFormat::None, ""},
        {__LINE__, "Micro QR", 45, 0, 0, "12345", "", BARCODE_MICROQR, "12345", {.option1 = 1}, Read::Grid,
         BarcodeFormat::MicroQRCode, "12345"},
    };
    return kCases;
}
// clang-format on

// zint's rows cut to the columns that hold ink, each row padded to that width.
std::vector<std::string> inkRows(const std::vector<std::string>& rows, const InkColumns& cols) {
    std::vector<std::string> out;
    for (std::string r : rows) {
        r.resize(static_cast<std::size_t>(cols.last + 1), '0');
        out.push_back(r.substr(static_cast<std::size_t>(cols.first)));
    }
    return out;
}

// Rendered images are kept for a person to look at when LUDMARK_TEST_OUTPUT names a folder.
void keepImage(const GrayImage& img, const std::string& name) {
    const char* dir = std::getenv("LUDMARK_TEST_OUTPUT");
    if (!dir || !*dir) return;
    fs::create_directories(dir);
    std::string file;
    for (const char c : name) file += (c == ' ' || c == '/') ? '-' : c;
    writePng(img, (fs::path(dir) / (file + ".png")).string());
}

class RenderFidelity : public RenderFixture {
   protected:
    // The design as Generate leaves it: stored in label item 0 and built;
    // with a box of `line_` points when that is not 0.
    bool design(const Case& c) {
        addNewCode();
        ds.line = ds.gline = line_;
        ds.code = c.code;
        ds.variation1 = c.variation;
        ds.nCheck = c.nCheck;
        ds.Siz = 100;
        ds.Hei = 20;
        ds.cuHei = 20;
        ds.human = 0;
        ds.BWidthRed = 0;
        ds.non_light = 0;  // no light-margin marks beside the bars
        setMainData(c.data);
        setAddOnData(c.addOn);
        setItemData(0, 2);
        ds.BW = 0;
        if (LUDmark() != 0) return false;
        getItemData(0);
        return true;
    }

    // One export kind: the document, rendered, compared and read.
    void check(const Case& c, bool pdf) {
        SCOPED_TRACE(pdf ? "PDF" : "EPS");
        ASSERT_TRUE(design(c));
        ds.ill = pdf ? 1115 : 95;
        ds.tool = pdf ? 2 : 0;
        const std::string doc = writeDocument();
        std::string errors;
        const GrayImage img = pdf ? rasterizePdf(doc, kDpi, errors) : rasterizeEps(doc, kDpi, errors);
        EXPECT_EQ(errors, "");
        keepImage(img, std::string(c.name) + (pdf ? "-pdf" : "-eps"));
        const InkBox box = inkBox(img);
        ASSERT_FALSE(box.empty());

        ZintOptions options = c.zint;
        options.mustEncode = true;
        const std::vector<std::string> zint = zintRows(c.symbology, c.zintData, options);
        ASSERT_FALSE(zint.empty());
        if (c.read == Read::Grid) {
            const InkColumns cols = inkColumns(zint);
            const double pixelsPerModule = (box.right - box.left + 1) / static_cast<double>(cols.count());
            EXPECT_EQ(sampledRows(img, box, cols.count(), pixelsPerModule),
                      withoutRepeats(inkRows(zint, cols)));
        } else {
            // One scan line through the middle of the bars, from its first to its last bar.
            const std::vector<int> runs = scanLine(img, box.centreY());
            const std::string modules = trimLight(zint.front());
            if (c.read == Read::Modules)
                EXPECT_EQ(modulesOfRuns(runs, spanOf(runs) / static_cast<double>(modules.size())), modules);
            else
                EXPECT_EQ(narrowWideClasses(runs, 15), narrowWideClasses(runsOfModules(modules), 15));
        }
        if (c.format != BarcodeFormat::None) {
            const Decoded got = decode(withMargin(img, 200), c.format);
            EXPECT_EQ(got.text, c.decoded) << got.error;
        }
    }

    double line_ = 0.0;
};

TEST_F(RenderFidelity, ExportsReadBackAsZintEncodes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.name) + " (line " + std::to_string(c.line) + ")");
        check(c, false);
        check(c, true);
    }
}

// A small EAN is an EAN-8 drawn from its whole-character glyphs, with a
// bracket over the upper half: read along a scan line below the bracket, its
// modules are zint's EAN-8 for the same seven digits, and it reads as that
// EAN-8 with its check digit.
TEST_F(RenderFidelity, SmallEanReadsAsItsEan8) {
    const Case c{
        __LINE__,      "Small EAN",         9,         0, 0, "1234567", "", BARCODE_EANX, "1234567", {},
        Read::Modules, BarcodeFormat::EAN8, "12345670"};
    for (const bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF" : "EPS");
        ASSERT_TRUE(design(c));
        ds.ill = pdf ? 1115 : 95;
        ds.tool = pdf ? 2 : 0;
        std::string errors;
        const std::string doc = writeDocument();
        const GrayImage img = pdf ? rasterizePdf(doc, kDpi, errors) : rasterizeEps(doc, kDpi, errors);
        EXPECT_EQ(errors, "");
        keepImage(img, std::string("Small EAN") + (pdf ? "-pdf" : "-eps"));
        const InkBox box = inkBox(img);
        ASSERT_FALSE(box.empty());
        const std::vector<int> runs = scanLine(img, box.bottom - (box.bottom - box.top) / 4);
        const std::string modules = trimLight(zintRow(c.symbology, c.zintData, -1, {.mustEncode = true}));
        ASSERT_EQ(modules.size(), 67u);
        EXPECT_EQ(modulesOfRuns(runs, spanOf(runs) / static_cast<double>(modules.size())), modules);
        const Decoded got = decode(withMargin(img, 200), c.format);
        EXPECT_EQ(got.text, c.decoded) << got.error;
    }
}

// The image with everything outside the rectangle [left, right] x [top,
// bottom] (pixels, inclusive) made paper.
GrayImage onlyInside(GrayImage img, int left, int top, int right, int bottom) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (x < left || x > right || y < top || y > bottom)
                img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                           static_cast<std::size_t>(x)] = 255;
    return img;
}

// The DataBar, stacked and matrix symbols inside the box option's frame
// (13.6 points of line): the box covers no module, so inside its inner edge
// the modules are zint's, and the export as a whole still reads.
TEST_F(RenderFidelity, BoxedTwoDimensionalSymbolsKeepEveryModule) {
    line_ = 13.606302;
    for (const Case& c : cases()) {
        if (c.code != 37 && c.code != 38 && (c.code < 40 || c.code > 45)) continue;
        SCOPED_TRACE(std::string(c.name) + " (line " + std::to_string(c.line) + ")");
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(pdf ? "PDF" : "EPS");
            ASSERT_TRUE(design(c));
            ds.ill = pdf ? 1115 : 95;
            ds.tool = pdf ? 2 : 0;
            std::string errors;
            const std::string doc = writeDocument();
            const GrayImage img = pdf ? rasterizePdf(doc, 600, errors) : rasterizeEps(doc, 600, errors);
            EXPECT_EQ(errors, "");
            keepImage(img, std::string(c.name) + " boxed" + (pdf ? "-pdf" : "-eps"));
            // The box's inner edge lies a line's width inside the page box.
            const double px = img.width / rs.gCodeWidthBox;
            const int in = static_cast<int>(std::ceil(line_ * px)) + 2;
            const GrayImage inner = onlyInside(img, in, in, img.width - 1 - in, img.height - 1 - in);
            const InkBox box = inkBox(inner);
            ASSERT_FALSE(box.empty());
            ZintOptions options = c.zint;
            options.mustEncode = true;
            const std::vector<std::string> zint = zintRows(c.symbology, c.zintData, options);
            const InkColumns cols = inkColumns(zint);
            const double pixelsPerModule = (box.right - box.left + 1) / static_cast<double>(cols.count());
            EXPECT_EQ(sampledRows(inner, box, cols.count(), pixelsPerModule),
                      withoutRepeats(inkRows(zint, cols)));
            if (c.format != BarcodeFormat::None) {
                const Decoded got = decode(withMargin(img, 200), c.format);
                EXPECT_EQ(got.text, c.decoded) << got.error;
            }
        }
    }
}

// A strip of pixel rows [top, bottom) of an image.
GrayImage strip(const GrayImage& img, int top, int bottom) {
    GrayImage out;
    out.width = img.width;
    out.height = bottom - top;
    out.pixels.assign(img.pixels.begin() + static_cast<std::ptrdiff_t>(top) * img.width,
                      img.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * img.width);
    return out;
}

// Codablock F as exported: its rows stand one under the other in equal
// bands, first row on top, and each band reads as the Code 128 symbol of its
// row: the first ten data characters, then the next seven, the fill (FNC4 in
// set B, which a reader joins to the next character) and the two message
// check characters.
TEST_F(RenderFidelity, CodablockRowsReadOneByOne) {
    const std::string data = "CODABLOCKEXPORT42";  // 17 characters: two rows
    for (const bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF" : "EPS");
        addNewCode();
        ds.code = 39;
        ds.variation1 = 0;
        ds.Siz = 100;
        ds.Hei = 20;
        ds.cuHei = 20;
        ds.non_light = 0;
        setMainData(data);
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
        getItemData(0);
        ds.ill = pdf ? 1115 : 95;
        ds.tool = pdf ? 2 : 0;
        std::string errors;
        const std::string doc = writeDocument();
        const GrayImage img = pdf ? rasterizePdf(doc, 600, errors) : rasterizeEps(doc, 600, errors);
        EXPECT_EQ(errors, "");
        keepImage(img, std::string("Codablock F") + (pdf ? "-pdf" : "-eps"));
        const InkBox box = inkBox(img);
        ASSERT_FALSE(box.empty());
        const int band = (box.bottom - box.top + 1) / 2;
        std::vector<std::vector<std::uint8_t>> rows;
        for (int r = 0; r < 2; ++r) {
            // The band less a few pixel rows at either edge, where a renderer
            // inks the pixel row both bands touch.
            const GrayImage row = strip(img, box.top + r * band + 4, box.top + (r + 1) * band - 4);
            const Decoded got = decode(withMargin(row, 200), BarcodeFormat::Code128);
            EXPECT_TRUE(got.ok) << "row " << r << ": " << got.error;
            rows.push_back(got.bytes);
        }
        EXPECT_EQ(std::string(rows[0].begin(), rows[0].end()), "CODABLOCKE");
        ASSERT_GE(rows[1].size(), 7u);
        EXPECT_EQ(std::string(rows[1].begin(), rows[1].begin() + 7), "XPORT42");
        EXPECT_EQ(rows[1].size(), 9u);  // the fill joined to K1, then K2
    }
}

// The text line as printed: under a Code 39 symbol in the bar font, "CODE39"
// is six glyphs side by side below the bars, in EPS and in PDF.
TEST_F(RenderFidelity, Code39LineShowsSixGlyphs) {
    for (const bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF" : "EPS");
        addNewCode();
        ds.code = 6;
        ds.variation1 = 0;
        ds.nCheck = 1;
        ds.Siz = 100;
        ds.Hei = 20;
        ds.cuHei = 20;
        ds.human = 1;
        ds.non_light = 0;
        pstrSet(ds.fontBelow, "LudmarkAB");
        setMainData("CODE39");
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
        getItemData(0);
        ds.ill = pdf ? 1115 : 95;
        ds.tool = pdf ? 2 : 0;
        std::string errors;
        const std::string doc = writeDocument();
        const GrayImage img = pdf ? rasterizePdf(doc, 600, errors) : rasterizeEps(doc, 600, errors);
        EXPECT_EQ(errors, "");
        keepImage(img, std::string("Code 39 line") + (pdf ? "-pdf" : "-eps"));
        const InkBox box = inkBox(img);
        ASSERT_FALSE(box.empty());
        // The bars end where the first bar's centre line leaves the ink.
        const int top = box.top + 2;
        int x = 0;
        while (x < img.width && !isInk(img, x, top)) ++x;
        int bar = x;
        while (bar < img.width && isInk(img, bar, top)) ++bar;
        const int centre = (x + bar) / 2;
        int barsEnd = top;
        while (barsEnd <= box.bottom && isInk(img, centre, barsEnd)) ++barsEnd;
        // Below them: the columns that hold ink, in runs, one run a glyph.
        int glyphs = 0;
        bool inGlyph = false;
        for (int cx = 0; cx < img.width; ++cx) {
            bool ink = false;
            for (int y = barsEnd + 1; y <= box.bottom && !ink; ++y) ink = isInk(img, cx, y);
            if (ink && !inGlyph) ++glyphs;
            inGlyph = ink;
        }
        EXPECT_EQ(glyphs, 6);
    }
}

}  // namespace
}  // namespace ludmark::test
