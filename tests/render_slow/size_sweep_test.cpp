// Every linear code-type name at the sizes a user may ask for, 10 % to
// 1000 %: the exported symbol keeps every bar, its bars and spaces grow in
// proportion to the size, the page holds them, and zxing-cpp reads the
// rendered page (Ghostscript for EPS, pdftoppm for PDF) as it reads 100 %.
// Large sizes once left a one-bar symbol on a narrow page (the glyph string
// had no second row for the drawing to read).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/make_handler.h"
#include "platform/prompter.h"
#include "production/script_names.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/zint_oracle.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {10, 50, 100, 187, 188, 200, 400, 1000};

// One bar as drawn: left and right edge, and the top and bottom of the path
// (its first and third corner), in points.
struct Bar {
    double left = 0.0, right = 0.0;
    double top = 0.0, bottom = 0.0;
    int corners = 0;
    double width() const { return right - left; }
};

struct Drawing {
    std::vector<Bar> bars;
    double pageWidth = 0.0, pageHeight = 0.0;
};

std::vector<std::string> splitLines(const std::string& doc) {
    std::vector<std::string> lines;
    std::string cur;
    for (const char c : doc) {
        if (c == '\r' || c == '\n') {
            if (!cur.empty()) lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (const char c : line) {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::optional<double> number(const std::string& word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return std::nullopt;
    return v;
}

// The bar rectangles between the writers' "Barcode" and "End Data" comments
// (each a path of corners that starts with a move) and the page width of the
// EPS bounding box or the PDF media box.
Drawing drawingOf(const std::string& doc) {
    Drawing d;
    bool inBars = false;
    std::optional<Bar> bar;
    auto finish = [&] {
        if (bar) d.bars.push_back(*bar);
        bar.reset();
    };
    for (const std::string& line : splitLines(doc)) {
        if (line.rfind("%%BoundingBox:", 0) == 0) {
            const auto w = words(line);
            if (w.size() >= 5) {
                d.pageWidth = number(w[3]).value_or(0.0);
                d.pageHeight = number(w[4]).value_or(0.0);
            }
        }
        // The page's right and top edges: a page that grows to hold ink below or
        // left of the symbol starts below or left of 0.
        if (const auto at = line.find("/MediaBox ["); at != std::string::npos) {
            const auto w = words(line.substr(at + 11));
            if (w.size() >= 4) {
                d.pageWidth = number(w[2]).value_or(0.0);
                std::string h = w[3];
                if (!h.empty() && h.back() == ']') h.pop_back();
                d.pageHeight = number(h).value_or(0.0);
            }
        }
        if (line == "%%Barcode: Barcode") {
            inBars = true;
            continue;
        }
        if (line == "%%Barcode: End Data") {
            finish();
            inBars = false;
            continue;
        }
        if (!inBars) continue;
        const auto w = words(line);
        if (w.size() < 3) continue;
        const auto x = number(w[0]);
        const auto y = number(w[1]);
        if (!x || !y) continue;
        if (w.back() == "m" || w.back() == "moveto") {
            finish();
            bar = Bar{*x, *x, *y, *y, 1};
        } else if (bar) {
            bar->left = std::min(bar->left, *x);
            bar->right = std::max(bar->right, *x);
            if (++bar->corners == 3) bar->bottom = *y;
        }
    }
    finish();
    return d;
}

// Narrow ('n') or wide ('w') for every bar and every space between bars, from
// the narrowest of each: the layout a two-width code keeps whatever wide
// element its magnification chooses.
std::string widthClasses(const std::vector<Bar>& bars) {
    if (bars.empty()) return {};
    double narrowBar = bars[0].width(), narrowSpace = 1e300;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        narrowBar = std::min(narrowBar, bars[i].width());
        if (i > 0) narrowSpace = std::min(narrowSpace, bars[i].left - bars[i - 1].right);
    }
    std::string out;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (i > 0) out += bars[i].left - bars[i - 1].right > 1.5 * narrowSpace ? 'w' : 'n';
        out += bars[i].width() > 1.5 * narrowBar ? 'w' : 'n';
    }
    return out;
}

double narrowestBar(const std::vector<Bar>& bars) {
    double n = 1e300;
    for (const Bar& b : bars) n = std::min(n, b.width());
    return n;
}

// Every bar edge, from the first bar's left edge, k times the reference's
// (within a thousandth of a point, far below a module at 10 %).
bool proportional(const std::vector<Bar>& got, const std::vector<Bar>& ref, double k, std::string& why) {
    constexpr double kTolerance = 0.001;
    if (got.size() != ref.size()) {
        why = std::to_string(got.size()) + " bars, " + std::to_string(ref.size()) + " at 100 %";
        return false;
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double left = got[i].left - got[0].left, refLeft = ref[i].left - ref[0].left;
        if (std::abs(left - k * refLeft) > kTolerance ||
            std::abs(got[i].width() - k * ref[i].width()) > kTolerance) {
            why = "bar " + std::to_string(i) + " at " + std::to_string(left) + " width " +
                  std::to_string(got[i].width()) + ", 100 % scaled: " + std::to_string(k * refLeft) +
                  " width " + std::to_string(k * ref[i].width());
            return false;
        }
    }
    return true;
}

bool isLinear(std::int32_t code) {
    switch (codeType(code).shape) {
        case SymbolShape::kBarRow:
        case SymbolShape::kSmallEan:
        case SymbolShape::kPostalBands:
        case SymbolShape::kStackedRows:
            return true;
        default:
            return false;
    }
}

std::string digitsOf(std::size_t n, std::string_view lead = "") {
    std::string s(lead);
    while (s.size() < n) s += static_cast<char>('1' + s.size() % 9);
    s.resize(n);
    return s;
}

// Data to try for a name, in order: the first that builds at 100 % is used.
std::vector<std::string> candidateData(const ScriptCodeType& row) {
    if (row.gglen > 0) {
        const auto n = static_cast<std::size_t>(row.gglen);
        std::vector<std::string> c = {digitsOf(n),      digitsOf(n, "978"), digitsOf(n, "977"),
                                      digitsOf(n, "0"), digitsOf(n, "50"),  std::string(n, '0') + "1234"};
        c.back().erase(0, 4);
        if (n == 11) c.push_back("01200000345");    // UPC-E: 01234505
        if (n == 12) c.push_back("12345");          // Halfords: the item code behind its prefix
        if (n == 13) c.push_back("9780306406157");  // ISBN-13: the length holds the check digit
        if (n == 1) c.push_back("A");
        return c;
    }
    return {
        "Ab-1234xyz",         "ABC-1234",      "A1234B",    "1234567890",
        "(01)09501101530003", "12345678",      "1234",      "A",
        "BX11LT1A",           "979012345678",  "A12345678", "PZN-1234567",
        "PZN-12345678",       "1234567890123", "123456789", "1234567"};  // PortuPharma takes exactly 7 digits
}

class SizeSweep : public RenderFixture {
   protected:
    // One make event, as the command line sends it; the written file's text,
    // or nothing when no file was written.
    // height: the 'bHEI' text (empty: the start height, 26.26 mm with its
    // text line; negative: millimetres of bars alone).
    // header: the text of a header line over the bars (asked for, as
    // --header answers it), or none when empty.
    std::optional<std::string> make(const char* name, const std::string& data, int size, const char* save,
                                    const std::string& height = "", const std::string& options = "",
                                    const std::string& header = "") {
        ResetBarcodeDefaults();
        if (!header.empty()) {
            ds.HaTex = 2;
            prompter_.answer(header);
        }
        RunReport report;
        report.writePreview = false;
        MakeRecord record{{"type", name},
                          {"pnam", data},
                          {"Psiz", std::to_string(size)},
                          {"bSav", save},
                          {"bTat", out_.string()}};
        if (!height.empty()) record.push_back({"bHEI", height});
        if (!options.empty()) record.push_back({"bOpt", options});
        const std::size_t shownBefore = prompter_.shown().size();
        handleMakeEvent(MakeEvent{{record}}, &report);
        lastMessage_.clear();
        for (std::size_t i = shownBefore; i < prompter_.shown().size(); ++i)
            if (prompter_.shown()[i].kind != platform::ScriptedPrompter::Kind::Question)
                lastMessage_ += prompter_.shown()[i].text;
        EXPECT_EQ(report.refused + report.built, 1);
        if (report.refused != 0) {
            EXPECT_TRUE(report.written.empty());
            return std::nullopt;
        }
        EXPECT_EQ(report.written.size(), 1u);
        if (report.written.size() != 1) return std::nullopt;
        std::string doc = slurpFile(report.written[0]);
        fs::remove(report.written[0]);
        return doc;
    }

    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "sweep";
        fs::create_directories(out_);
    }

    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
    fs::path out_;
    std::string lastMessage_;  // what the last make showed
};

// Checks one drawing against the drawing of the same symbol at 100 %.
void expectInProportion(const Drawing& d, const Drawing& base, int size) {
    const double k = size / 100.0;
    std::string why;
    if (!proportional(d.bars, base.bars, k, why)) {
        // Below 100 % a two-width code may choose a narrower wide element:
        // the layout stays, the narrow element scales.
        ASSERT_LT(size, 100) << why;
        ASSERT_EQ(widthClasses(d.bars), widthClasses(base.bars)) << why;
        EXPECT_NEAR(narrowestBar(d.bars), k * narrowestBar(base.bars), 0.001) << why;
    }
    ASSERT_FALSE(d.bars.empty());
    // The page holds every bar, each standing upright.
    EXPECT_GE(d.pageWidth, d.bars.back().right - 1e-6);
    for (const Bar& b : d.bars) {
        ASSERT_GE(b.left, 0.0);
        ASSERT_GT(b.top, b.bottom) << "a bar of no height";
        ASSERT_GE(b.bottom, -1e-6);
        ASSERT_LE(b.top, d.pageHeight + 1e-6);
    }
    if (size >= 100) {
        EXPECT_GE(d.pageWidth, k * (base.bars.back().right - base.bars[0].left));
    }
}

TEST_F(SizeSweep, EveryLinearNameKeepsEveryBarInProportionAtEverySize) {
    std::vector<std::string> unbuilt;
    int checked = 0, refusedForHeight = 0, refusedForWidth = 0, refusedForText = 0;
    for (const ScriptCodeType& row : scriptCodeTypes()) {
        if (!isLinear(row.code)) continue;
        const char* name = row.names[0];
        SCOPED_TRACE(name);
        std::string data;
        std::optional<std::string> ref;
        for (const std::string& candidate : candidateData(row)) {
            ref = make(name, candidate, 100, "eps");
            if (ref && !drawingOf(*ref).bars.empty()) {
                data = candidate;
                break;
            }
        }
        if (data.empty()) {
            unbuilt.push_back(name);
            continue;
        }
        SCOPED_TRACE(data);
        // At the start height every size builds in proportion or is refused
        // for want of bar height (its text line grows with the size); with
        // 80 mm of bars alone (room for a header line above the bars at
        // 1000 % too) every size builds.
        for (const std::string height : {"", "-80"}) {
            SCOPED_TRACE("height " + height);
            const auto base100 = make(name, data, 100, "eps", height);
            ASSERT_TRUE(base100.has_value()) << lastMessage_;
            const Drawing base = drawingOf(*base100);
            for (const int size : kSizes) {
                SCOPED_TRACE(size);
                for (const char* save : {"eps", "pdf"}) {
                    // PDF at the sizes that collapsed; EPS at all.
                    if (std::string_view(save) == "pdf" && size != 188 && size != 1000) continue;
                    SCOPED_TRACE(save);
                    const auto doc = make(name, data, size, save, height);
                    if (!doc && lastMessage_.starts_with("The text does not fit the width")) {
                        // A type whose text size is set (not the automatic
                        // one, which follows the size) keeps it at every
                        // size: at the smallest its line is wider than the
                        // symbol's page, whatever the height.
                        ASSERT_LT(size, 100) << lastMessage_;
                        ++refusedForWidth;
                        continue;
                    }
                    if (!doc && lastMessage_.starts_with("The text does not stand clear at ")) {
                        // Under the nominal size the room under the bars may
                        // leave the text line no place clear of them, even
                        // at a tenth of its size: refused whatever the height.
                        ASSERT_LT(size, 100) << lastMessage_;
                        ++refusedForText;
                        continue;
                    }
                    if (!doc) {
                        // Postal bands take no bars-alone height: the start
                        // height is all they have.
                        ASSERT_TRUE(height.empty() || codeType(row.code).shape == SymbolShape::kPostalBands)
                            << lastMessage_;
                        ASSERT_TRUE(lastMessage_.starts_with("The bars have no height") ||
                                    lastMessage_.starts_with("The bars are too short to read") ||
                                    lastMessage_.starts_with("The bars do not fit the height"))
                            << lastMessage_;
                        ++refusedForHeight;
                        continue;
                    }
                    expectInProportion(drawingOf(*doc), base, size);
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
        }
        ++checked;
    }
    EXPECT_TRUE(unbuilt.empty()) << "no datum built for " << ::testing::PrintToString(unbuilt);
    EXPECT_GT(checked, 60);
    // The refusal is there: 1000 % leaves no bar in the start height.
    EXPECT_GT(refusedForHeight, 0);
    // And so is the other: "Next" sets a 10 point text, wider than its
    // symbol at 10 %.
    EXPECT_GT(refusedForWidth, 0);
    // And the third: Lwood's digits find no place under its bars at 10 %.
    EXPECT_GT(refusedForText, 0);
}

// The rendered page as zxing-cpp reads it, at a resolution that gives the
// page about 2400 pixels across whatever its size.
std::string renderedText(const std::string& doc, bool pdf, ZXing::BarcodeFormat format, std::string& errors) {
    const Drawing d = drawingOf(doc);
    if (d.pageWidth <= 0.0) return {};
    const int dpi = std::clamp(static_cast<int>(2400.0 * 72.0 / d.pageWidth), 30, 6000);
    const GrayImage img = pdf ? rasterizePdf(doc, dpi, errors) : rasterizeEps(doc, dpi, errors);
    if (img.width == 0) return {};
    return decode(withMargin(img, 100), format).text;
}

TEST_F(SizeSweep, EveryReadableLinearTypeReadsAtEverySize) {
    struct Row {
        const char* name;
        const char* data;
        ZXing::BarcodeFormat format;
        const char* read;
    };
    const Row rows[] = {
        {"Code 128", "Ab-1234xyz", ZXing::BarcodeFormat::Code128, "Ab-1234xyz"},
        {"GS1 128", "(01)09501101530003", ZXing::BarcodeFormat::Code128, "0109501101530003"},
        {"Code 39", "ABC-1234", ZXing::BarcodeFormat::Code39, "ABC-1234"},
        {"Code 93", "ABC-1234", ZXing::BarcodeFormat::Code93, "ABC-1234"},
        {"Codabar", "1234567890", ZXing::BarcodeFormat::Codabar, nullptr},
        {"ITF", "123456789", ZXing::BarcodeFormat::ITF, nullptr},
        {"ITF 14", "1234567890123", ZXing::BarcodeFormat::ITF, "12345678901231"},
        {"EAN 13", "501234567890", ZXing::BarcodeFormat::EAN13, "5012345678900"},
        {"UPC A", "01234567890", ZXing::BarcodeFormat::UPCA, "012345678905"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string atHundred;
        for (const int size : {100, 10, 50, 187, 188, 200, 400, 1000}) {
            SCOPED_TRACE(size);
            // Bars of 15 mm alone: every size builds (the start height
            // leaves the largest sizes no bar height), and the symbol is
            // not too tall for the reader.
            for (const bool pdf : {false, true}) {
                if (pdf && size != 188 && size != 1000) continue;
                SCOPED_TRACE(pdf ? "pdf" : "eps");
                const auto doc = make(r.name, r.data, size, pdf ? "pdf" : "eps", "-15");
                ASSERT_TRUE(doc.has_value()) << lastMessage_;
                std::string errors;
                const std::string read = renderedText(*doc, pdf, r.format, errors);
                EXPECT_EQ(errors, "");
                if (size == 100 && !pdf) {
                    atHundred = read;
                    ASSERT_FALSE(atHundred.empty());
                    if (r.read) {
                        EXPECT_EQ(read, r.read);
                    }
                }
                EXPECT_EQ(read, atHundred);
            }
        }
    }
}

TEST_F(SizeSweep, ASizeThatLeavesNoBarHeightIsRefusedNamingTheHeight) {
    // The start height is 26.26 mm (74.4 points) with its text line; at
    // 1000 % Code 128's text line takes 200 points (70.56 mm).
    EXPECT_FALSE(make("Code 128", "Ab-1234xyz", 1000, "eps").has_value());
    EXPECT_EQ(lastMessage_,
              "The bars have no height: at 1000 % the text takes 70.56 mm of the 26.26 mm height. "
              "Raise the height to at least 77.16 mm (a negative height counts the bars alone) or lower the "
              "size to at most 344 %.");
    EXPECT_TRUE(fs::is_empty(out_));
    // The same size with the bars' own height, and the height named (the
    // text line and the narrowest bar's width, 6.6 mm, of bars), build; a
    // hundredth less leaves the bars too short to read.
    EXPECT_TRUE(make("Code 128", "Ab-1234xyz", 1000, "eps", "-10").has_value()) << lastMessage_;
    EXPECT_TRUE(make("Code 128", "Ab-1234xyz", 1000, "eps", "77.16").has_value()) << lastMessage_;
    EXPECT_FALSE(make("Code 128", "Ab-1234xyz", 1000, "eps", "77.15").has_value());
    EXPECT_TRUE(lastMessage_.starts_with("The bars are too short to read: at 1000 % ")) << lastMessage_;
    EXPECT_TRUE(make("Code 128", "Ab-1234xyz", 344, "eps").has_value()) << lastMessage_;
    EXPECT_FALSE(make("Code 128", "Ab-1234xyz", 345, "eps").has_value());
    // Where it began: 188 % at the start height builds whole.
    EXPECT_TRUE(make("Code 128", "Ab-1234xyz", 188, "eps").has_value()) << lastMessage_;
}

TEST_F(SizeSweep, ASymbolWiderThanAPageCanBeIsRefusedNamingTheLimit) {
    // 200 characters of Code 128: 4211 points wide at 100 %, 42097 at
    // 1000 %, past the 14400 points a PDF reader takes of a page; 342 %
    // fits and keeps every bar, 300 % with its cut marks and gauges too.
    const std::string data = [] {
        std::string d;
        for (int k = 0; k < 20; ++k) d += "ABCDEFGHIJ";
        return d;
    }();
    EXPECT_FALSE(make("Code 128", data, 1000, "eps", "-20").has_value());
    EXPECT_EQ(
        lastMessage_,
        "The Code 128 symbol is too wide: at 1000 % its page is 42097 points (14.86 m), and a page is at "
        "most 14400 points (5.08 m). Lower the size to at most 342 % or shorten the data to at most 65 "
        "characters.");
    EXPECT_TRUE(fs::is_empty(out_));
    EXPECT_FALSE(make("Code 128", data, 343, "eps", "-20").has_value());
    EXPECT_TRUE(make("Code 128", data, 342, "eps", "-20").has_value()) << lastMessage_;
    // The data cut at the count named builds at the size asked; one more does not.
    EXPECT_TRUE(make("Code 128", data.substr(0, 65), 1000, "eps", "-20").has_value()) << lastMessage_;
    EXPECT_FALSE(make("Code 128", data.substr(0, 66), 1000, "eps", "-20").has_value());
    const auto hundred = make("Code 128", data, 100, "eps", "-20");
    const auto three = make("Code 128", data, 300, "eps", "-20", "CutMarks,HGauges");
    ASSERT_TRUE(hundred && three) << lastMessage_;
    expectInProportion(drawingOf(*three), drawingOf(*hundred), 300);
    // Nothing of the item stands left of the page.
    for (const std::string& line : splitLines(*three)) {
        const auto w = words(line);
        if (w.size() >= 3 && number(w[0]) && number(w[1])) {
            EXPECT_GT(*number(w[0]), -2.0) << line;
        }
    }
}

// The y extent (points) of the outlines drawn in a region of the document
// (the text line after the bars, a header line before them): their corners
// and curve control points, which hold the ink.
struct Extent {
    double bottom = 1e300, top = -1e300;
    bool empty() const { return top < bottom; }
};

// from, to: the comment lines the region starts after and ends at (empty:
// the document's start or end).
Extent outlineBox(const std::string& doc, const std::string& from, const std::string& to, double pageHeight) {
    Extent e, path;
    // A path from the page's bottom to its top is the background, not text.
    auto finish = [&] {
        if (!path.empty() && !(path.bottom <= 1e-6 && path.top >= pageHeight - 1e-6)) {
            e.bottom = std::min(e.bottom, path.bottom);
            e.top = std::max(e.top, path.top);
        }
        path = Extent{};
    };
    bool inside = from.empty();
    for (const std::string& line : splitLines(doc)) {
        if (!from.empty() && line == from) {
            inside = true;
            continue;
        }
        if (!to.empty() && line == to) inside = false;
        if (!inside) continue;
        const auto w = words(line);
        if (w.empty()) continue;
        const std::string& op = w.back();
        if (op != "m" && op != "l" && op != "L" && op != "c" && op != "C") continue;
        if (op == "m") finish();
        for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
            const auto y = number(w[i]);
            if (!y) continue;
            path.bottom = std::min(path.bottom, *y);
            path.top = std::max(path.top, *y);
        }
    }
    finish();
    return e;
}

// One column a bar, from the left: the bands it covers, top band first
// ('1' covered, '0' not), the bands being the drawing's height split evenly.
std::vector<std::string> bandColumns(const std::vector<Bar>& rects, int bands) {
    // The band rectangles of one bar joined (the bands are drawn one after
    // the other, each from the left).
    std::map<long long, Bar> byLeft;
    for (const Bar& r : rects) {
        const auto key = std::llround(r.left * 1000.0);
        const auto [at, added] = byLeft.emplace(key, r);
        if (added) continue;
        at->second.top = std::max(at->second.top, r.top);
        at->second.bottom = std::min(at->second.bottom, r.bottom);
    }
    std::vector<Bar> bars;
    for (const auto& [key, b] : byLeft) bars.push_back(b);
    double top = -1e300, bottom = 1e300;
    for (const Bar& b : bars) {
        top = std::max(top, b.top);
        bottom = std::min(bottom, b.bottom);
    }
    const double band = (top - bottom) / bands;
    std::vector<std::string> columns;
    for (const Bar& b : bars) {
        std::string c;
        for (int k = 0; k < bands; ++k) {
            const double middle = top - (k + 0.5) * band;
            c += b.top > middle && b.bottom < middle ? '1' : '0';
        }
        columns.push_back(c);
    }
    return columns;
}

// zint's symbol as the same columns: each column with ink, its rows top first.
std::vector<std::string> zintColumns(const std::vector<std::string>& rows) {
    std::vector<std::string> columns;
    const std::size_t width = rows.empty() ? 0 : rows[0].size();
    for (std::size_t x = 0; x < width; ++x) {
        std::string c;
        for (const std::string& r : rows) c += x < r.size() ? r[x] : '0';
        if (c.find('1') != std::string::npos) columns.push_back(c);
    }
    return columns;
}

// The postal codes hang their bands from the top of the height while their
// text line, under them, grows with the size: at every size each either
// builds with the bars clear of the text line, standing on the page, the
// bands zint's and in proportion to 100 %, or is refused naming the room.
// 200 % once drew Royal Mail's text over its bars.
TEST_F(SizeSweep, PostalBarsStandClearOfTheirTextLineAtEverySize) {
    struct Row {
        const char* name;
        const char* data;
        int symbology;
        int bands;  // as drawn (FIM: one row)
    };
    const Row rows[] = {
        {"Royal Mail", "H1Z9IPF", BARCODE_RM4SCC, 3},
        {"KIX", "1234AB56", BARCODE_KIX, 3},
        {"ZIP 4+", "123456789", BARCODE_POSTNET, 2},
        {"FIM", "C", BARCODE_FIM, 1},
    };
    int built = 0, refusedForText = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<std::string> zint =
            zintColumns(zintRows(r.symbology, r.data, {.mustEncode = true}));
        ASSERT_FALSE(zint.empty());
        for (const auto& [options, header] : {std::pair<std::string, std::string>{"", ""},
                                              {"noHumans", ""},
                                              {"", "HELLO"},
                                              {"noHumans", "HELLO"}}) {
            SCOPED_TRACE("options " + options + ", header " + header);
            const auto base100 = make(r.name, r.data, 100, "eps", "", options, header);
            ASSERT_TRUE(base100.has_value()) << lastMessage_;
            const Drawing base = drawingOf(*base100);
            std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
            sizes.insert(sizes.end(), {140, 145, 150, 250, 300});
            for (const int size : sizes) {
                SCOPED_TRACE(size);
                for (const char* save : {"eps", "pdf"}) {
                    SCOPED_TRACE(save);
                    const auto doc = make(r.name, r.data, size, save, "", options, header);
                    if (!doc) {
                        // (FIM is a row of bars, as tall at least as they are wide.)
                        ASSERT_TRUE(lastMessage_.starts_with("The bars do not fit the height") ||
                                    lastMessage_.starts_with("The bars have no height") ||
                                    lastMessage_.starts_with("The bars are too short to read"))
                            << lastMessage_;
                        if (lastMessage_.find("the text line") != std::string::npos) ++refusedForText;
                        continue;
                    }
                    ++built;
                    const Drawing d = drawingOf(*doc);
                    expectInProportion(d, base, size);
                    if (::testing::Test::HasFatalFailure()) return;
                    EXPECT_EQ(bandColumns(d.bars, r.bands), zint);
                    double barsBottom = 1e300, barsTop = -1e300;
                    for (const Bar& b : d.bars) {
                        barsBottom = std::min(barsBottom, b.bottom);
                        barsTop = std::max(barsTop, b.top);
                    }
                    const Extent head = outlineBox(*doc, "", "%%Barcode: Start", d.pageHeight);
                    if (!header.empty()) {
                        // (FIM's header is a bar row's, with the other linear codes.)
                        ASSERT_FALSE(head.empty());
                        if (r.bands > 1) {
                            EXPECT_GT(head.bottom, barsTop);
                        }
                        EXPECT_LE(head.top, d.pageHeight + 1e-6);
                    }
                    const Extent text = outlineBox(*doc, "%%Barcode: End Data", "", d.pageHeight);
                    if (options == "noHumans" || r.bands < 3) {
                        // No line: POSTNET and FIM have none.
                        EXPECT_TRUE(text.empty()) << text.bottom << " to " << text.top;
                        continue;
                    }
                    ASSERT_FALSE(text.empty());
                    EXPECT_LT(text.top, barsBottom);
                    EXPECT_GE(text.bottom, -1e-6);
                }
            }
        }
    }
    EXPECT_GT(built, 100);
    // The text line's refusals are there: Royal Mail and KIX from 150 %.
    EXPECT_GT(refusedForText, 0);
}

TEST_F(SizeSweep, APostalTextLineThatWouldReachIntoTheBarsIsRefusedNamingItsRoom) {
    // The start height is 74 points: at 200 % the bands take 60 from the
    // top and the line under them about 40 from the bottom.
    EXPECT_FALSE(make("Royal Mail", "H1Z9IPF", 200, "pdf").has_value());
    EXPECT_EQ(
        lastMessage_,
        "The bars do not fit the height: at 200 % they take 21.17 mm and the text line 14.2 mm of "
        "the 26.26 mm height. Raise the height to at least 35.64 mm or lower the size to at most 149 %.");
    EXPECT_TRUE(fs::is_empty(out_));
    // Without the line, or with a height that holds both, 200 % builds: the
    // height named keeps the line half a point clear of the bands, and the
    // build keeps it so (a hundredth less is refused).
    EXPECT_TRUE(make("Royal Mail", "H1Z9IPF", 200, "pdf", "", "noHumans").has_value()) << lastMessage_;
    EXPECT_TRUE(make("Royal Mail", "H1Z9IPF", 200, "pdf", "35.64").has_value()) << lastMessage_;
    EXPECT_FALSE(make("Royal Mail", "H1Z9IPF", 200, "pdf", "35.63").has_value());
    EXPECT_TRUE(make("Royal Mail", "H1Z9IPF", 149, "pdf").has_value()) << lastMessage_;
    // 145 % leaves the line clear of the bars; 150 % would touch them.
    EXPECT_TRUE(make("KIX", "1234AB56", 145, "eps").has_value()) << lastMessage_;
    EXPECT_FALSE(make("KIX", "1234AB56", 150, "eps").has_value());
    EXPECT_TRUE(
        lastMessage_.starts_with("The bars do not fit the height: at 150 % they take 15.88 mm and the "
                                 "text line "))
        << lastMessage_;
    // A header line over the bands moves them down by 0.9 of the text size:
    // the refusal names what it takes from the top.
    EXPECT_TRUE(make("Royal Mail", "H1Z9IPF", 120, "eps", "", "", "HELLO").has_value()) << lastMessage_;
    EXPECT_FALSE(make("Royal Mail", "H1Z9IPF", 140, "eps", "", "", "HELLO").has_value());
    EXPECT_TRUE(
        lastMessage_.starts_with("The bars do not fit the height: at 140 % they take 14.82 mm, the header "
                                 "line 4.75 mm and the text line "))
        << lastMessage_;
    EXPECT_TRUE(make("ZIP 4+", "123456789", 250, "pdf", "", "", "HELLO").has_value()) << lastMessage_;
    EXPECT_FALSE(make("ZIP 4+", "123456789", 300, "pdf", "", "", "HELLO").has_value());
    EXPECT_EQ(
        lastMessage_,
        "The bars do not fit the height: at 300 % they take 21.17 mm and the header line 9.68 mm of the "
        "26.26 mm height. Raise the height to at least 30.7 mm or lower the size to at most 259 %.");
    EXPECT_TRUE(fs::is_empty(out_));
}

}  // namespace
}  // namespace ludmark::test
