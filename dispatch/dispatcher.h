// The build dispatcher: LUDmark sizes the current design, checks and prepares
// its data for the code type and runs the type's encoder
// (symbology/core/encoders.h) into the caller's symbol.  It calls every encoder family, the two-dimensional
// ones included, so it sits above them all; the routines the encoders share are in
// symbology/core/data_prep.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/data_prep.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Builds the current design's symbol into symbol, which starts empty.  0:
// built; 1: not built (empty data, data refused after a message, an add-on
// text the type would not read, an encoder that refused or left nothing).
// Empty data is refused with kNoDataMessage (data_prep.h) in every code type.
int LUDmark(GlyphSymbol& symbol);

// While one lives, LUDmark still tells why it refused data but keeps to
// itself the warnings of a build that went on (a Data Matrix size given up):
// an export's writer builds its item again after the design's build that
// told them, so each is told once an export.
class RebuildWarningsTold {
   public:
    RebuildWarningsTold();
    ~RebuildWarningsTold();
    RebuildWarningsTold(const RebuildWarningsTold&) = delete;
    RebuildWarningsTold& operator=(const RebuildWarningsTold&) = delete;

   private:
    bool kept_;
};

// Whether the build of code type (code, variation) reads the add-on (or
// option) text: the EAN/UPC add-ons, the ITF bearer marks, the Code 39 ratio,
// the pharmacode options, the Plus and PIP header lines, the Telepen mode, the
// Data Matrix size, the QR Code level and version, the "ASDA 8" characters
// and the segments of DataBar Expanded Stacked and the coupon form.  The
// build refuses any other add-on text, with two exceptions: the DataBar forms
// with a composite part (dataBarTakesComposite) take it as the composite, and
// Micro QR takes "L", the level it is built at.
bool takesAddOnText(std::int32_t code, std::int32_t variation);
// The message the build refuses add-on text `addOn` of code type (code,
// variation) with; empty when the build takes it (a DataBar composite part
// included).
std::string addOnRefusal(std::int32_t code, std::int32_t variation, std::string_view addOn);
// The DataBar variations whose data may carry a composite part after a '|'.
bool dataBarTakesComposite(std::int32_t variation);

// The data-length check of the fixed-length types: cuts longer data to `need`
// characters, refuses shorter data with dataLengthMessage and
// an add-on whose length is neither add1 nor add2 with addOnLengthMessage
// (add1 0: any add-on is kept).  `name` is a PString.  0: go on; 1: refused.
int CheckLength(const unsigned char* name, std::int32_t need, std::int32_t add1, std::int32_t add2);
// The refusal of an add-on text of another length than add1 or add2 digits:
// "The add-on takes 2 or 5 digits, not "123" (3 characters)."
std::string addOnLengthMessage(std::int32_t add1, std::int32_t add2, std::string_view addOn);
// The length check the build makes for code type (code, variation): the
// name its message uses (the type as chosen, where the design names one) and
// the data length it needs.  False when the build
// checks no length for the type.
bool dataLengthRule(std::int32_t code, std::int32_t variation, std::string& name, std::int32_t& need);
// The message of a data length the type refuses, the count typed in
// ds.chMainCode: "<name> takes <need> digits, or <need + 1> with the check
// digit, not 5." (without the check digit's words where none may be typed).
std::string dataLengthMessage(std::string_view name, std::int32_t need);
// Before the build, data longer than the design's fixed length (gglen, and
// one more where a check character may be typed after it): the type's length
// message, the type named as chosen; empty when the data is not longer.
std::string typedLengthRefusal();

// What keeps a symbol built from being drawn whole at the design's size,
// height and text size: none, its page (wider or taller than a page can
// be), the room its bars need in the height, or another of the export's
// checks (the bar-width reduction, the text's place).
enum class DrawnFault { kNone, kPage, kHeight, kOther };
// The export's checks of a symbol just built of the current design, told to
// no one.  While a check is handed over (the build cycle hands its own over
// while it builds), the count a refusal of data too long names is the most
// characters of the data whose symbol passes it too, so that the data cut
// there is written at the size and height asked.
using DrawnWhole = DrawnFault (*)(const GlyphSymbol& symbol);
class DrawnWholeCheck {
   public:
    explicit DrawnWholeCheck(DrawnWhole check);
    ~DrawnWholeCheck();
    DrawnWholeCheck(const DrawnWholeCheck&) = delete;
    DrawnWholeCheck& operator=(const DrawnWholeCheck&) = delete;

   private:
    DrawnWhole previous_;
};
// Of the design as typed (its data as the user typed it, at the size
// asked): the most characters of its data, from the first, drawn whole by
// `check` ("at most 558 characters"); empty where no start of it is, or all
// of it is.  The design is left as it was.
std::string dataCountDrawnWhole(DrawnWhole check);
// While one lives, a refusal of data too long names no count of its own
// finding (a trial build at another size, whose messages no one reads):
// the encoder's words stand.
class NoLengthCounts {
   public:
    NoLengthCounts();
    ~NoLengthCounts();
    NoLengthCounts(const NoLengthCounts&) = delete;
    NoLengthCounts& operator=(const NoLengthCounts&) = delete;
};

// Magnification from a wanted overall length in mm (when ds.lMode bit 0 or
// ds.spec bit 1 asks for it) and the full-height adjustment of ds.Hei (ds.lMode
// bit 2).  A nominal width below 1 mm leaves ds.Siz alone.  Returns 0.
int getCodeScale(std::int32_t wanted);

// The QR Code error-correction level (0 L, 1 M, 2 Q, 3 H) and version that
// the QR row takes from the add-on field: first character L/M/Q/H (else L),
// then the least version 1 to 40 (else 1).
void qrLevelAndVersion(int& level, int& version);

}  // namespace ludmark
