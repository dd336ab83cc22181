// PDF417 set-up for code type 42: chooses rows, columns and error-correction
// level from the data length and runs the encoder.  The entry points
// Barcode2D_CreatePDF, Barcode2D_CreatePDFByteCompaction and
// Barcode2D_CreatePDFTruncated are declared in symbology/core/encoders.h.
#pragma once

#include <string_view>

namespace ludmark {

// From the byte length of chMainCode: BW = error-correction level (2..5),
// Hei = Siz = n, the row and data-column count.
void calcpdfrowcols();

// Left in the glyph string (for the preview) when no symbol holds the data.
inline constexpr std::string_view kPdfNoRoomText =
    "Not enough rows and columns for the code, adjust the number of columns or rows in the pdf calculation, "
    "it is easier to increase the number of rows, please remember to increase the rows in multiples of 3";
inline constexpr std::string_view kPdfNoChecksText =
    "Not enough rows and columns for error correction level, adjust the number of columns or rows in the pdf "
    "calculation, it is easier to increase the number of rows, please remember to increase the rows in "
    "multiples of 3";

// The messages shown when no symbol was built.
inline constexpr std::string_view kPdfTooMuchDataMessage =
    "Too much data for one PDF417 symbol: shorten the data or split it into Macro PDF417 segments "
    "(*index;file id* in front of each part).";
inline constexpr std::string_view kPdfMacroHeaderMessage =
    "The Macro PDF417 header must be written as *index;file id* in front of the data: closed by a second "
    "\"*\", not empty, and at most 207 characters.";

}  // namespace ludmark
