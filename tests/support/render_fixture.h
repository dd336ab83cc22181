// Shared pieces of the export tests: a fixed clock, a hand-made EAN-13 glyph
// string (ISO/IEC 15420 L/G/R patterns), one document written into memory,
// and the Ghostscript + zxing-cpp read-back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_services.h"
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
// The design of code type `code` for `data` at 100 %, 20 mm, its text line in
// `font`, stored in a fresh label item and built once, ready for EPSout.
void designTextLineItem(std::int32_t code, std::string_view data, std::string_view font);

// The lines of a written document (each ended by CR, the writers' line end);
// with keepTail a last piece without CR is a line too.
std::vector<std::string> crLines(std::string_view doc, bool keepTail = false);
// The number in the blank-separated field `which` (0 first) of a line; 0 when none.
double numberAt(const std::string& line, int which);
// The operator skeleton of a drawing: runs of m/l/c lines collapse into "P",
// the white colour line is "W", other colour lines "K", other lines stand as they are.
std::string pathSkeleton(std::string_view doc, bool keepTail = false);
}  // namespace ludmark::test
