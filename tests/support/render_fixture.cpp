/*
 * Sets up designs for the export tests, writes them as documents in memory and reads the results
 * back. There are two ways in: setEan13 puts a ready glyph string into gSymbol for
 * writeDocumentNoRebuild, while the design...Item functions store an item and build it with
 * LUDmark before writeDocument exports it through EPSout. Both ways share the globals ds, rs and
 * gSymbol, so settings made by one call are still there for the next. The output then goes to
 * renderAndDecode for a barcode read, or to crLines, numberAt and pathSkeleton for a look at its
 * text.
 */
#include "tests/support/render_fixture.h"

#include <png.h>

#include "render/render_state.h"

// Has to stand before the ZXing include: it makes result.text() a UTF-8 std::string instead of a
// wide string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/item_drawing.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/files.h"

namespace ludmark::test {

namespace fs = std::filesystem;

void RenderFixture::SetUp() {
    DesignFixture::SetUp();
    // The old value is copied before setenv replaces it; hadTz_ tells an unset TZ from an empty
    // one, so TearDown can restore either.
    if (const char* tz = std::getenv("TZ")) {
        hadTz_ = true;
        oldTz_ = tz;
    }
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
}

void RenderFixture::TearDown() {
    if (hadTz_)
        ::setenv("TZ", oldTz_.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    // A test that ends early could leave this pointing at a sink that is already gone.
    rs.filRef = nullptr;
    DesignFixture::TearDown();
}

namespace {

// Element widths in modules, ISO/IEC 15420: set A (odd parity, space first).
constexpr std::array<const char*, 10> kSetA{"3211", "2221", "2122", "1411", "1132",
                                            "1231", "1114", "1312", "1213", "3112"};
// Each entry is the set A entry of the same digit read backwards: 0 is 3211 there and 1123 here.
constexpr std::array<const char*, 10> kSetB{"1123", "1222", "2212", "1141", "2311",
                                            "1321", "4111", "2131", "3121", "2113"};
// Chosen by the first of the 13 digits, which gets no bars of its own: a leading 4 sets the left
// half as ABAABB.
constexpr std::array<const char*, 10> kParity{"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                              "ABBAAB", "ABBBAB", "ABABAB", "ABABBA", "ABBABA"};

unsigned char barGlyph(int modules) {
    return static_cast<unsigned char>(190 + 6 * (modules - 1));
}  // 190 196 202 208
unsigned char spaceGlyph(int modules) {
    constexpr unsigned char kSpaces[] = {';', ':', '=', '?'};
    return kSpaces[modules - 1];
}

// Needs 13 decimal digits and draws the last one as given, without computing a check digit. Bars
// and spaces alternate through all the put calls, so the right half starts with a bar and can
// reuse the set A widths. The row has 11 + 3 + 24 + 5 + 24 + 3 + 7 = 77 glyphs and spans 113
// modules.
std::string eanRow(std::string_view d) {
    std::string row(11, ';');
    bool bar = true;
    auto put = [&](std::string_view widths) {
        for (char w : widths) {
            row += bar ? static_cast<char>(barGlyph(w - '0')) : static_cast<char>(spaceGlyph(w - '0'));
            bar = !bar;
        }
    };
    put("111");
    const char* parity = kParity[d[0] - '0'];
    for (int i = 1; i <= 6; ++i) put(parity[i - 1] == 'A' ? kSetA[d[i] - '0'] : kSetB[d[i] - '0']);
    put("11111");
    for (int i = 7; i <= 12; ++i) put(kSetA[d[i] - '0']);
    put("111");
    row += std::string(7, ';');
    return row;
}

}  // namespace

void setEan13(std::string_view digits) {
    ds.code = 0;
    ds.variation1 = 0;
    ds.Siz = 100.0;
    ds.Hei = 26.26;
    copyText(ds.chMainCode, digits);
    ds.len1 = static_cast<std::int64_t>(digits.size());
    copyText(ds.chMainCode2, digits);
    ds.len11 = ds.len1;
    copyText(ds.TeF, "EAN 13");
    const std::string row = eanRow(digits);
    std::string all = row + "\r" + row + "\r";
    // No terminating zero is copied; cu_len carries the length, here 2 * (77 + 1) = 156 with the
    // two CRs.
    std::copy(all.begin(), all.end(), gSymbol.chNum);
    gSymbol.cu_len = static_cast<std::int64_t>(all.size());
}

std::string writeDocumentNoRebuild() {
    auto sink = OutputSink::memory();
    rs.filRef = sink.get();
    EpsStart(sink.get(), 0, gSymbol);
    auto a = static_cast<std::int32_t>(sink->position());
    a += static_cast<std::int32_t>(drawPageContent([&] {
        Rect16 page{};
        EPSbcode(sink.get(), gSymbol, 0, page, 0.0, 0.0);
        doTrailer();
    }));
    if (isPdf()) {
        doColour(3);
        const auto b = static_cast<std::int32_t>(sink->position());
        // Length and end of the page content, taken before EpsEnd writes more: a = 500 and b =
        // 1700 store 1200 and 1700.
        rs.p1[0] = b - a;
        rs.p1[1] = b;
    }
    EpsEnd(sink.get());
    rs.filRef = nullptr;
    sink->close();
    return sink->bytes();
}

std::string writeDocument() {
    auto sink = OutputSink::memory();
    rs.filRef = sink.get();
    EPSout(sink.get(), 0, gSymbol);
    rs.filRef = nullptr;
    sink->close();
    return sink->bytes();
}

std::string writeDocumentAs(bool pdf) {
    // Both fields stay set after the call, so a later writeDocument uses the same format.
    ds.ill = pdf ? 1115 : 95;
    ds.tool = pdf ? 2 : 0;
    return writeDocument();
}

void GlyphLogFixture::SetUp() {
    RenderFixture::SetUp();
    setDrawnGlyphLog(&drawn);
}

void GlyphLogFixture::TearDown() {
    // The log is detached while drawn still exists, so no later drawing writes into a destroyed
    // vector.
    setDrawnGlyphLog(nullptr);
    RenderFixture::TearDown();
}

std::string GlyphLogFixture::writeAs(bool pdf) {
    drawn.clear();
    return writeDocumentAs(pdf);
}

namespace {

bool readPngGray(const fs::path& file, std::vector<std::uint8_t>& pixels, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace

RenderResult renderAndDecode(const std::string& document, const std::string& tag) {
    RenderResult r;
    const fs::path dir = fs::temp_directory_path() / ("ludmark-gs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / (tag + ".eps");
    // Ghostscript replaces %d with the page number, counted from 1, which is why the first page is
    // read from "-1.png".
    const fs::path png = dir / (tag + "-%d.png");
    const fs::path err = dir / (tag + ".err");
    std::ofstream(in, std::ios::binary) << document;
    const std::string cmd =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r600 -sOutputFile='" + png.string() +
        "' '" + in.string() + "' >/dev/null 2>'" + err.string() + "'";
    const int rc = std::system(cmd.c_str());
    r.stderrText = slurpFile(err);
    std::vector<std::uint8_t> pixels;
    const fs::path page1 = dir / (tag + "-1.png");
    if (rc == 0 && readPngGray(page1, pixels, r.width, r.height)) {
        r.rendered = true;
        // The view refers to pixels without copying them, so the vector has to outlive the
        // decoding.
        ZXing::ImageView view(pixels.data(), r.width, r.height, ZXing::ImageFormat::Lum);
        const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setTryHarder(true));
        if (result.isValid()) {
            r.decoded = result.text();
            r.symbologyId = result.symbologyIdentifier();
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

}  // namespace ludmark::test

#include "dispatch/dispatcher.h"
#include "platform/utf8.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {

void designEan13Item(std::string_view data12) {
    ds.code = 0;
    ds.variation1 = 0;
    ds.Siz = 100.0;
    ds.Hei = 26.26;
    ds.cuHei = 26.26;
    copyText(ds.chMainCode, data12);
    ds.len1 = static_cast<std::int64_t>(data12.size());
    copyText(ds.chMainCode2, data12);
    ds.len11 = ds.len1;
    // Clears an add-on left from an earlier design.
    ds.chAddCode[0] = 0;
    ds.len2 = 0;
    copyText(ds.TeF, "EAN 13");
    addNewCode();
    setItemData(0, 2);
    // Generate builds before anything is exported: the header measures the
    // symbol of that build.  The data texts come back from the item.
    ds.BW = 0;
    LUDmark();
    getItemData(0);
}

void designTextLineItem(const TextLineDesign& design) {
    addNewCode();
    ds.code = design.code;
    ds.variation1 = design.variation;
    // An empty optional leaves the field alone. nonLight and addOn default to 0 and "", so they
    // are reset unless the caller passes nullopt.
    if (design.nCheck) ds.nCheck = *design.nCheck;
    ds.Siz = 100;
    ds.Hei = 20;
    ds.cuHei = 20;
    ds.human = design.human;
    if (design.attTop) ds.attTop = *design.attTop;
    if (design.nonLight) ds.non_light = *design.nonLight;
    pstrSet(ds.fontBelow, design.font);
    setMainData(design.data);
    if (design.addOn) setAddOnData(*design.addOn);
    setItemData(0, 2);
    ds.BW = 0;
    // On failure ASSERT_EQ returns from this function at once, which requires a void return type,
    // and getItemData is not reached.
    ASSERT_EQ(LUDmark(), 0);
    getItemData(0);
}

void designTextLineItem(std::int32_t code, std::string_view data, std::string_view font) {
    designTextLineItem({.code = code, .data = data, .font = font});
}

std::u32string nonBlankCharacters(std::string_view utf8) {
    std::u32string decoded;
    // A failed check marks the test but does not stop it; the loop below still runs.
    EXPECT_TRUE(platform::decodeUtf8(utf8, decoded));
    std::u32string out;
    for (const char32_t c : decoded)
        if (c != ' ') out += c;
    return out;
}

}  // namespace ludmark::test

namespace ludmark::test {

// "a\rb" gives {"a"}, and with keepTail {"a", "b"}. Two CRs in a row give an empty line, but an
// empty tail is not added.
std::vector<std::string> crLines(std::string_view doc, bool keepTail) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : doc) {
        if (c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (keepTail && !cur.empty()) out.push_back(cur);
    return out;
}

double numberAt(const std::string& line, int which) {
    std::size_t at = 0;
    for (int k = 0; k < which; ++k) at = line.find(' ', at) + 1;
    double v = 0;
    // In "12.5 40 m" field 1 starts at 5 and ends before the blank at 7, giving 40. For the last
    // field substr stops at the line's end.
    parseDouble(line.substr(at, line.find(' ', at) - at), v);
    return v;
}

std::string pathSkeleton(std::string_view doc, bool keepTail) {
    std::string out;
    for (const std::string& l : crLines(doc, keepTail)) {
        std::string tok = l;
        // White is tested first because its line also ends in " k". The lines "0 0 m", "5 0 l", "0
        // 0 0 0 k", "f" give "P W f".
        if (l == "0 0 0 0 k")
            tok = "W";
        else if (l.size() >= 2 && l.substr(l.size() - 2) == " k")
            tok = "K";
        else if (l.size() >= 2 && l[l.size() - 2] == ' ' &&
                 (l.back() == 'm' || l.back() == 'l' || l.back() == 'c'))
            tok = "P";
        if (tok == "P" && !out.empty() && out.back() == 'P') continue;
        if (!out.empty()) out += ' ';
        out += tok;
    }
    return out;
}

}  // namespace ludmark::test
