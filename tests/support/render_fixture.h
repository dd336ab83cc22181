// Shared pieces of the export tests: a fixed clock, a hand-made EAN-13 glyph
// string (ISO/IEC 15420 L/G/R patterns), one document written into memory,
// and the Ghostscript + zxing-cpp read-back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_services.h"
#include "render/builtin_outlines.h"
#include "tests/support/design_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {

// 14 Dec 2026 05:00:00 UTC.
inline constexpr std::int64_t kFixedTime = 1797224400;

class FixedClock : public platform::SystemServices {
   public:
    std::int64_t now() const override { return kFixedTime; }
};

// The design fixture with the fixed clock and UTC as local time.
class RenderFixture : public DesignFixture {
   protected:
    void SetUp() override;
    void TearDown() override;

   private:
    FixedClock clock_;
    ScopedServices useClock_{servicesWith(&Services::systemServices, &clock_)};
    std::string oldTz_;
    bool hadTz_ = false;
};

// Puts the EAN-13 of the 13 digits into gSymbol.chNum (two identical rows, quiet
// zones of 11 and 7 modules) and the data fields; code type 0, 26.26 mm.
// Nothing is stored in the label item.
void setEan13(std::string_view digits);

// One document of the current design with the glyph string as it stands (no
// rebuild): the writer's frame around the barcode item drawing.
std::string writeDocumentNoRebuild();
// One document through EPSout (rebuilds the symbol from the design).
std::string writeDocument();
// The same in EPS (dialect 95) or in PDF.
std::string writeDocumentAs(bool pdf);

// The render fixture that records the glyph outlines each document writes.
class GlyphLogFixture : public RenderFixture {
   protected:
    void SetUp() override;
    void TearDown() override;
    // writeDocumentAs(pdf), the glyphs it wrote (and those alone) in `drawn`.
    std::string writeAs(bool pdf);

    std::vector<DrawnGlyph> drawn;
};

// Renders PostScript bytes with Ghostscript (pnggray, 600 dpi, EPSCrop) and
// returns the text zxing-cpp reads from the first page; stderr must be empty.
struct RenderResult {
    bool rendered = false;
    std::string stderrText;
    std::string decoded;
    std::string symbologyId;  // e.g. "]Q3" for a GS1 QR Code; empty when nothing was read
    int width = 0;
    int height = 0;
};
RenderResult renderAndDecode(const std::string& document, const std::string& tag);

}  // namespace ludmark::test

namespace ludmark::test {
// The design of an EAN-13 for the 12 data digits, stored in a fresh label
// item and built once (as Generate leaves it), ready for EPSout.
void designEan13Item(std::string_view data12);
// A design with a text line, at 100 %, 20 mm, black bars: code type, data,
// the line's font and what else the text-line tests set.  A setting left
// empty keeps what the design holds.
struct TextLineDesign {
    std::int32_t code = 0;
    std::string_view data;
    std::string_view font = "LudmarkAB";
    std::int32_t variation = 0;
    std::int32_t human = 1;  // the text line below (1), or none (0)
    std::optional<std::int32_t> nCheck;
    std::optional<std::int32_t> attTop;
    std::optional<std::int32_t> nonLight = 0;
    std::optional<std::string_view> addOn = "";  // with its display copy
};
// The design stored in a fresh label item and built once (as Generate leaves
// it), ready for EPSout.
void designTextLineItem(const TextLineDesign& design);
// The design of code type `code` for `data`, its text line in `font`.
void designTextLineItem(std::int32_t code, std::string_view data, std::string_view font);

// The fonts the text-line tests set a line in: the bar font and installed ones.
inline constexpr const char* kTextLineFonts[] = {"LudmarkAB", "Helvetica", "Courier", "OCRB", "DejaVu Sans"};
// The characters of the UTF-8 text but its blanks (a blank draws no glyph);
// text that is no UTF-8 fails the test.
std::u32string nonBlankCharacters(std::string_view utf8);

// The lines of a written document (each ended by CR, the writers' line end);
// with keepTail a last piece without CR is a line too.
std::vector<std::string> crLines(std::string_view doc, bool keepTail = false);
// The number in the blank-separated field `which` (0 first) of a line; 0 when none.
double numberAt(const std::string& line, int which);
// The operator skeleton of a drawing: runs of m/l/c lines collapse into "P",
// the white colour line is "W", other colour lines "K", other lines stand as they are.
std::string pathSkeleton(std::string_view doc, bool keepTail = false);
}  // namespace ludmark::test
