// Our own exports verified: every symbology the verifier reads, in every
// vector kind the program writes, passes where the kind draws its bars with
// the line operator the reader knows and fails with the reader's line where
// it does not; and exports edited by a few micrometres fail in exactly the
// elements that were changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/verify_fixture.h"
#include "verify/eps_paths.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::BarRect;

constexpr std::string_view kPass = "Within readable specification - PASS\r\r";
constexpr std::string_view kFail = "Out of readable specification - FAIL\r\r";
constexpr std::string_view kNotValid = "Paths are not a valid barcode (FAIL)\r";

class Roundtrip : public test::PromptedDesignFixture {
   protected:
    std::string verify(const std::string& path) {
        extractPathsFromEPS(path.c_str());
        return test::readVerifierLog();
    }
    std::string verifyBytes(const std::string& bytes) {
        const fs::path file = dataHome() / "edited.eps";
        std::ofstream(file, std::ios::binary) << bytes;
        return verify(file.string());
    }
    std::string exportEps(std::string_view type, std::string_view data,
                          const std::function<void()>& tweak = {}) {
        return test::exportCode(dataHome() / "out", type, data, test::vectorDialects()[3], tweak);
    }
};

void ratioTwoToOne() {
    ds.ratio = 0;
}

// Which kinds give bars: the line operator ("L", in a PDF "l") inside the
// barcode markers; the Type 3 font draws with "rlineto".
bool drawsBarsWithL(const test::Dialect& d) {
    return d.ill != 2;
}

TEST_F(Roundtrip, OurExportsPassInEveryKindThatDrawsBarsWithLines) {
    struct Row {
        int line;
        const char *type, *data;
        void (*tweak)();
        std::string lines;  // type and data lines
    } rows[] = {
        {__LINE__, "EAN 13", "501234567890", nullptr, "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {__LINE__, "EAN 13", "501234567890|12", nullptr, "Code is EAN-GS1 13\rCode reads 5012345678900 12\r"},
        {__LINE__, "EAN 13", "501234567890|12345", nullptr,
         "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r"},
        {__LINE__, "UPC A", "01234567890", nullptr, "Code is UPCA\rCode reads 0012345678905\r"},
        {__LINE__, "ISBN -OCRB", "030640615", nullptr, "Code is ISBN\rCode reads 9780306406157\r"},
        {__LINE__, "EAN 8", "9638507", nullptr, "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {__LINE__, "ITF", "123456789", nullptr, "Code is ITF\rCode reads 1234567895\r"},
        {__LINE__, "ITF 14", "1234567890123", nullptr, "Code is ITF\rCode reads 12345678901231\r"},
        {__LINE__, "Code 128", "HELLO", nullptr, "Code is 128 or MS BEL or MS SHOE\rCode reads HELLO\r"},
        {__LINE__, "Code 128", "1234", nullptr, "Code is 128 or MS BEL or MS SHOE\rCode reads 1234\r"},
        {__LINE__, "GS1 128", "(00)395011010013000013", nullptr,
         "Code is EAN128\rCode reads 00395011010013000013\r"},
        {__LINE__, "Code 39", "ABC", ratioTwoToOne, "Code is 39\rCode reads ABC\r"},
    };
    for (const test::Dialect& kind : test::vectorDialects()) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(kind.name) + ", line " + std::to_string(r.line));
            const std::string file = test::exportCode(dataHome() / "out", r.type, r.data, kind,
                                                      r.tweak ? std::function<void()>(r.tweak) : nullptr);
            ASSERT_FALSE(file.empty());
            const std::string report = verify(file);
            if (drawsBarsWithL(kind)) {
                EXPECT_TRUE(report.starts_with(r.lines)) << report;
                EXPECT_NE(report.find(kPass), std::string::npos) << report;
            } else {
                EXPECT_EQ(report, kNotValid);
            }
            fs::remove(file);
        }
    }
}

// The design in the windows may hold an add-on (an EAN-13 made last); a
// Code 128 read from a file is measured against its own symbol, with no
// refusal for text that is not the file's.
TEST_F(Roundtrip, TheDesignsAddOnIsNoneOfTheSymbolRead) {
    const std::string file = exportEps("Code 128", "HELLO");
    ds.code = 0;
    ds.variation1 = 0;
    copyText(ds.chAddCode, "12");
    copyText(ds.chAddCode2, "12");
    ds.len2 = ds.len22 = 2;
    const std::string report = verify(file);
    EXPECT_NE(report.find("Code reads HELLO\r"), std::string::npos) << report;
    EXPECT_NE(report.find(kPass), std::string::npos) << report;
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(textOf(ds.chAddCode), "12");  // the design is as it was
}

void expectGolden(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::path(LUDMARK_TEST_DATA) / "verify" / name;
    if (const char* regen = std::getenv("LUDMARK_REGENERATE_GOLDEN"); regen && std::string(regen) == "1") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return;
    }
    ASSERT_TRUE(fs::exists(path)) << "missing golden file " << path
                                  << " (LUDMARK_REGENERATE_GOLDEN=1 writes it)";
    EXPECT_EQ(test::slurpFile(path), bytes);
}

TEST_F(Roundtrip, TheEan13ReportByteForByte) {
    expectGolden("ean13_5012345678900.report", verify(exportEps("EAN 13", "501234567890")));
}

class EditedEan13 : public Roundtrip {
   protected:
    void SetUp() override {
        Roundtrip::SetUp();
        eps_ = test::slurpFile(exportEps("EAN 13", "501234567890"));
        rects_ = test::barRects(eps_);
        ASSERT_EQ(rects_.size(), 30u);
    }
    std::string verifyRects(const std::vector<BarRect>& rects) {
        return verifyBytes(test::withBarRects(eps_, rects));
    }
    // The deviation cells that are not " 0.00", by element number.
    std::map<int, std::string> offCells(const std::string& report) {
        std::map<int, std::string> off;
        for (const auto& [element, cell] : test::tableCells(report, "Bar/Space Deviances"))
            if (cell != " 0.00    ") off[element] = cell;
        return off;
    }
    std::string eps_;
    std::vector<BarRect> rects_;
};

// Bar 6 (element 11) widened to the right: the bar and the space after it.
TEST_F(EditedEan13, AWiderBarFailsInItsTwoCells) {
    auto rects = rects_;
    rects[5].x1 += 2 * test::kPointsPerMicron;
    std::string report = verifyRects(rects);
    EXPECT_NE(report.find("\rAverage Bar Deviance   0.06 microns\r\rMax Bar Deviance   2.00 microns\r" +
                          std::string(kFail)),
              std::string::npos)
        << report;
    EXPECT_EQ(offCells(report), (std::map<int, std::string>{{11, " 2.00    "}, {12, " -2.00   "}}));

    // One micrometre: not below the tolerance, but within it.
    rects = rects_;
    rects[5].x1 += 1 * test::kPointsPerMicron;
    report = verifyRects(rects);
    EXPECT_NE(report.find("\rMax Bar Deviance   1.00 microns\r" + std::string(kPass)), std::string::npos)
        << report;
    EXPECT_EQ(offCells(report), (std::map<int, std::string>{{11, " 1.00    "}, {12, " -1.00   "}}));
}

TEST_F(EditedEan13, AMovedBarFailsOnItsSpacesOnly) {
    auto rects = rects_;
    rects[5].x0 += 2 * test::kPointsPerMicron;
    rects[5].x1 += 2 * test::kPointsPerMicron;
    const std::string report = verifyRects(rects);
    EXPECT_NE(report.find("\rMax Bar Deviance Within Specification\r" + std::string(kFail)),
              std::string::npos)
        << report;
    EXPECT_EQ(offCells(report), (std::map<int, std::string>{{10, " 2.00    "}, {12, " -2.00   "}}));
}

TEST_F(EditedEan13, BarsDrawnFromRightToLeftReadTheSame) {
    const std::string upright = verifyRects(rects_);
    std::vector<BarRect> reversed;
    for (auto it = rects_.rbegin(); it != rects_.rend(); ++it)
        reversed.push_back({it->x1, it->y0, it->x0, it->y1});
    const std::string report = verifyRects(reversed);
    ASSERT_NE(report.find(kPass), std::string::npos) << report;
    // All but the symbol length, which counts the position of the first bar drawn.
    auto tail = [](const std::string& r) { return r.substr(r.find("\rCode is Sized")); };
    EXPECT_EQ(report.substr(0, report.find("\rSymbol")), upright.substr(0, upright.find("\rSymbol")));
    EXPECT_EQ(tail(report), tail(upright));
}

TEST_F(EditedEan13, ASymbolOffItsMagnificationFails) {
    // Drawn at 100.4 %: measured as such, and measured against the 100 % its
    // file names, or, its file naming no size, against the whole percent
    // nearest: either way not what it says.
    auto rects = rects_;
    for (BarRect& b : rects) b.x0 *= 1.004, b.x1 *= 1.004;
    std::string report = verifyRects(rects);
    EXPECT_NE(report.find("\rCode is Sized at 100.000000%"), std::string::npos) << report;
    EXPECT_NE(
        report.find(std::string(kFail) +
                    "The bars measure 100.400000%; measured against 100.000000%, the size the file names.\r"),
        std::string::npos)
        << report;
    const std::string edited = test::withBarRects(eps_, rects);
    const std::size_t size = edited.find("size:\"100.000000\",");
    ASSERT_NE(size, std::string::npos);
    report = verifyBytes(std::string(edited).erase(size, std::string_view("size:\"100.000000\",").size()));
    EXPECT_NE(report.find("\rCode is Sized at 100.000000%"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string(kFail) +
                          "The bars measure 100.400000%; measured against 100.000000%, the whole percent "
                          "nearest, as the file names no size.\r"),
              std::string::npos)
        << report;
}

// A size with a fraction is measured against itself, as its file names it:
// its own export passes, at every fraction; a file that names another size
// than its bars are drawn at fails, and so does one that names none (then
// measured against the whole percent nearest the magnification read).
TEST_F(Roundtrip, ASizeWithAFractionIsMeasuredAgainstTheSizeItsFileNames) {
    struct Row {
        int line;
        const char *type, *data;
        double size;
        const char* sized;  // the report's magnification line
    } rows[] = {
        {__LINE__, "EAN 13", "501234567890", 87.5, "87.500000"},
        {__LINE__, "EAN 13", "501234567890", 100.5, "100.500000"},
        {__LINE__, "EAN 13", "501234567890", 100.1, "100.100000"},
        {__LINE__, "UPC A", "01234567890", 100.25, "100.250000"},
        {__LINE__, "Code 128", "HELLO", 99.9, "99.900000"},
        {__LINE__, "ITF 14", "1234567890123", 150.5, "150.500000"},
        {__LINE__, "Code 39", "ABC", 99.9, "99.900000"},
        {__LINE__, "Codabar", "40156", 66.75, "66.750000"},
        // ITF Ethel Austin's 100 % draws half the ITF module: read at 50.25 %.
        {__LINE__, "ITF Ethel Austin", "1234567890", 100.5, "50.250000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string file = exportEps(r.type, r.data, [&] { ds.Siz = r.size; });
        ASSERT_FALSE(file.empty());
        const std::string eps = test::slurpFile(file);
        std::string report = verify(file);
        EXPECT_NE(report.find("\rCode is Sized at " + std::string(r.sized) + "%"), std::string::npos)
            << report;
        EXPECT_NE(report.find(kPass), std::string::npos) << report;

        const std::string named = "size:\"" + formatFixed(r.size, 6) + "\",";
        const std::size_t at = eps.find(named);
        ASSERT_NE(at, std::string::npos) << eps.substr(0, 300);
        // Another size named: a tenth of a percent more, the whole percent
        // nearest, none, one that cannot be read.  The report names the size
        // measured against, and after the grade the size the bars measure.
        const double factor = std::stod(r.sized) / r.size;  // the form's 100 % in its symbology's
        const double nearest = std::round(r.size * factor);
        const struct {
            std::string field;
            double against;
            std::string why;
        } others[] = {
            {"size:\"" + formatFixed(r.size + 0.1, 6) + "\",", (r.size + 0.1) * factor,
             "the size the file names"},
            {"size:\"" + formatFixed(std::round(r.size), 6) + "\",", std::round(r.size) * factor,
             "the size the file names"},
            {"", nearest, "the whole percent nearest, as the file names no size"},
            {"size:\"" + formatFixed(r.size / 100, 6) + "e2\",", nearest,
             "the whole percent nearest, as the file's size \"" + formatFixed(r.size / 100, 6) +
                 "e2\" cannot be read"},
        };
        for (const auto& other : others) {
            SCOPED_TRACE(other.field);
            report = verifyBytes(std::string(eps).replace(at, named.size(), other.field));
            EXPECT_NE(report.find("\rCode is Sized at " + formatFixed(other.against, 6) + "%\r"),
                      std::string::npos)
                << report;
            // Read from two elements, each to the nearest hundredth of a micrometre.
            const std::string bars = "The bars measure ";
            const std::size_t note = report.find(std::string(kFail) + bars);
            ASSERT_NE(note, std::string::npos) << report;
            const std::size_t measured = note + kFail.size() + bars.size();
            EXPECT_NEAR(std::stod(report.substr(measured)), std::stod(r.sized), 0.005) << report;
            EXPECT_EQ(report.substr(report.find('%', measured),
                                    report.find('\r', measured) - report.find('%', measured)),
                      "%; measured against " + formatFixed(other.against, 6) + "%, " + other.why + ".")
                << report;
        }
    }
}

TEST_F(Roundtrip, EveryRatioOfCode39Passes) {
    // Code 39 reads at every ratio the program draws (2:1, 2.2:1, 2.5:1, 3:1
    // and the one the magnification chooses) and is rebuilt at the ratio read.
    for (const std::int32_t ratio : {0, 2, 5, 3, -1}) {
        SCOPED_TRACE(ratio);
        const std::string report = verify(exportEps("Code 39", "ABC", [&] { ds.ratio = ratio; }));
        EXPECT_TRUE(report.starts_with("Code is 39\rCode reads ABC\r")) << report;
        EXPECT_NE(report.find(kPass), std::string::npos) << report;
    }
}

TEST_F(Roundtrip, ABarWidthReductionIsMeasuredBack) {
    const std::string file = exportEps("EAN 13", "501234567890", [] { ds.BWidthRed = 80; });
    ds.BWidthRed = 80;  // the design it was made with
    std::string report = verify(file);
    EXPECT_NE(report.find("\rBWR Measured As   80 microns\rMax Bar Deviance Within Specification\r" +
                          std::string(kPass)),
              std::string::npos)
        << report;
    // A design without it reads the same symbol: the module counts come from
    // bar-and-space sums, which the reduction leaves alone, and the deviations
    // allow for the reduction measured.
    ds.BWidthRed = 0;
    report = verify(file);
    EXPECT_TRUE(report.starts_with("Code is EAN-GS1 13\rCode reads 5012345678900\r")) << report;
    EXPECT_NE(report.find("\rBWR Measured As   80 microns\rMax Bar Deviance Within Specification\r" +
                          std::string(kPass)),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace ludmark
