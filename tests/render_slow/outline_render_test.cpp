// Built-in digits and font outline text inside real documents of every
// dialect: Ghostscript renders them without a word on stderr (every operator
// the outlines use is defined by the prologs), the EAN-13 still reads back
// with zxing-cpp, and the pictures stay in test-output/ for a person to see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/item_drawing.h"
#include "render/outline_paths.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class OutlineRender : public RenderFixture {};

// The writer's frame and barcode item with the human-readable digits drawn
// from the built-in outlines, and a line of font outline text, in between.
std::string documentWithDigits(const std::string& digits) {
    auto sink = OutputSink::memory();
    rs.filRef = sink.get();
    EpsStart(sink.get(), 0, gSymbol);
    auto a = static_cast<std::int32_t>(sink->position());
    a += static_cast<std::int32_t>(drawPageContent([&] {
        Rect16 page{};
        EPSbcode(sink.get(), gSymbol, 0, page, 0.0, 0.0);
        // A white strip under the bars for the digits, one above them for samples
        // of the other sets and of font outline text (the bars keep 55 points).
        const double width = rs.gCodeWidthBox;
        const double top = rs.gCodeHeightBox;
        // (A Type 3 glyph has no colours: there the characters stand on the bars.)
        if (!isType3()) {
            doBackColour(3, 0, 0, 0, 0);
            FillPostBox(0, 0, width, 9, 0);
            doBackColour(3, 0, 0, 0, 0);
            FillPostBox(0, top - 10, width, top, 0);
        }
        SetDrawTxtSize(90);
        const double module = 330 * 72.0 / 25400.0;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const double mx = i == 0 ? 4 : 11 + 3 + 7 * (static_cast<double>(i) - 1) + (i > 6 ? 5 : 0);
            getCharacterOut(&digits[i], static_cast<std::int64_t>((mx * module + 1.0) * 100000), 0);
        }
        const auto topY = static_cast<std::int64_t>((top - 9) * 100000);
        rs.bol = 1;
        getCharacterOut("8", 200000, topY);
        rs.bol = 0;
        const unsigned char geo = 182;
        getCharacterOut(&geo, 900000, topY);
        getCharacterOut("B", 1600000, topY);
        getCharacterOut("R", 2300000, topY);
        getCharacterOutPeacock("P", 3000000, topY);
        getCharacterOutPeacock("S", 3700000, topY);
        SetDrawTxtSize2(70);
        getCharacterOut2("8", 4500000, topY + 100000);
        getCharacterOut2("B", 5200000, topY + 100000);
        drawOutlineText("Helvetica", "O8B", 3, 0, 8, 62, top - 8.5);
        drawHGauge(4, 9200000, topY);
        doTrailer();
    }));
    if (isPdf()) {
        doColour(3);
        const auto b = static_cast<std::int32_t>(sink->position());
        rs.p1[0] = b - a;
        rs.p1[1] = b;
    }
    EpsEnd(sink.get());
    rs.filRef = nullptr;
    sink->close();
    return sink->bytes();
}

TEST_F(OutlineRender, DigitsInEveryDialect) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
    struct Dialect {
        int ill;
        const char* name;
        const char* ext;
    };
    const Dialect dialects[] = {{1, "ai11", "eps"},  {88, "ai88", "eps"}, {93, "ai3", "eps"},
                                {95, "ai5", "eps"},  {25, "ilyt", "eps"}, {2, "type3", "ps"},
                                {1115, "pdf", "pdf"}};
    const fs::path dir = fs::path(LUDMARK_BINARY).parent_path() / "test-output";
    fs::create_directories(dir);
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.name);
        designEan13Item("501234567890");
        ds.ill = d.ill;
        const std::string doc = documentWithDigits("5012345678900");
        const fs::path in = dir / (std::string("outline_digits_") + d.name + "." + d.ext);
        const fs::path png = dir / (std::string("outline_digits_") + d.name + ".png");
        const fs::path err = dir / (std::string("outline_digits_") + d.name + ".err");
        std::ofstream(in, std::ios::binary) << doc;
        const std::string cmd =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r300 -sOutputFile='" + png.string() +
            "' '" + in.string() + "' >/dev/null 2>'" + err.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream errIn(err);
        const std::string errText((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
        EXPECT_EQ(errText, "");
        const GrayImage img = readPng(png).gray;
        ASSERT_FALSE(img.pixels.empty());
        const Decoded got = decode(img, ZXing::BarcodeFormat::EAN13);
        EXPECT_EQ(got.text, "5012345678900") << got.error;
    }
}

}  // namespace
}  // namespace ludmark::test
