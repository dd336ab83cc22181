// QR Code model 2 encoder (ISO/IEC 18004), versions 1 to 40, levels L, M, Q, H.
// The entry point QRencodeData is declared in symbology/core/encoders.h: it
// builds the symbol of the given bytes into the glyph string as NibbleGlyphs
// rows (one glyph per column of a band of four module rows).
//
// The data is taken as bytes (the entry field delivers UTF-8): digits and the
// 45 alphanumeric characters are compacted, everything else goes in 8-bit byte
// segments.  Kanji mode is never used, since UTF-8 bytes are no Shift JIS.
// UTF-8 text that is not ASCII is written as ISO 8859-1 behind ECI 3 where
// every character fits it, else as UTF-8 behind ECI 26 (matrix/eci_text.h).
// Data that begins with the FNC1 byte 134 is GS1 data: the symbol starts with
// the FNC1-in-first-position mode and every further 134 becomes the GS1
// separator (ISO/IEC 18004 7.4.8), so a reader reports it as GS1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Shown when no version holds the data at the chosen level: "Too much data
// for QRCode at this error correction level.", the type as chosen (else "a
// QR Code symbol").
std::string qrTooMuchData();
// Shown when there is nothing to encode (no bytes, or a lone FNC1): "There is
// no data for QRCode." (else "the QR Code symbol").
std::string qrNoData();

// The FNC1 byte that the dispatcher's escape pass makes of "\1".
inline constexpr unsigned char kQrFnc1 = 134;

// Segment modes in the order of the mode tables.
enum class QrMode { Numeric = 0, Alphanumeric = 1, Byte = 2 };

// First segment mode for the bytes at data (version group 0: 1-9, 1: 10-26,
// 2: 27-40).  gs1 makes the FNC1 byte count as an alphanumeric character.
QrMode getInitDataMode(std::span<const unsigned char> data, int group, bool gs1);

// What one QRencodeData call built (for tests and diagnostics).
struct QrBuildInfo {
    bool built = false;
    int version = 0;
    int level = 0;
    int mask = 0;
    int eci = 0;                              // the ECI written in front of the data, 0 none
    int dataBits = 0;                         // bits of the data bit stream
    std::vector<std::uint8_t> dataCodewords;  // data codewords with pads, block order
    std::vector<std::uint8_t> allCodewords;   // final interleaved sequence
};
// QRencodeData (symbology/core/encoders.h) that also tells what it built.
int QRencodeData(GlyphWriter& out, BuildResult& result, const unsigned char* data, std::int64_t length,
                 int level, int version, int extend, int mask, QrBuildInfo& info);

// The 15-bit format information for a level (0 L .. 3 H) and a mask, with the
// BCH(15,5) check bits and the 0x5412 pattern applied.
std::uint32_t qrFormatBits(int level, int mask);

}  // namespace ludmark
