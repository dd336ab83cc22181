// The encoders that the build dispatcher (LUDmark) calls, one family per file.
// Each builds the design's data into the symbol of the glyph writer it is
// given (out) and returns 0 when a symbol was built, 1 when it refused the
// data; nothing empty is ever reported as built.  What the user is to be told
// goes into result, in the order the build met it (LUDmark shows it); an
// encoder shows nothing itself.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// EAN-13 / EAN-8 (symbology/linear/ean.cpp)
int EAN13(GlyphWriter& out, BuildResult& result);
int EAN8(GlyphWriter& out, BuildResult& result);
// UPC-A / UPC-E (symbology/linear/upc.cpp)
int UPCA(GlyphWriter& out, BuildResult& result);
int UPCE(GlyphWriter& out, BuildResult& result);
// UPC-E's eight-digit form to its UPC-A number (symbology/linear/upc.cpp)
void UPRecon();
// ISBN, ISMN, ISSN (symbology/linear/isbn.cpp)
int ISBN(GlyphWriter& out, BuildResult& result);
int ISSN(GlyphWriter& out, BuildResult& result);
// Interleaved 2 of 5, ITF-6 (symbology/linear/itf.cpp)
int Intwofive(GlyphWriter& out, BuildResult& result);
int ITF6(GlyphWriter& out, BuildResult& result);
// Other 2 of 5 (symbology/linear/two_of_five.cpp)
int C2of5(GlyphWriter& out, BuildResult& result);
// Code 128 and GS1-128 (symbology/linear/code128.cpp)
int OneTwoEight(GlyphWriter& out, BuildResult& result);
// Retail Code 128 (symbology/linear/code128_retail.cpp)
int JCPenney(GlyphWriter& out, BuildResult& result);
int MSBel(GlyphWriter& out, BuildResult& result);
int MSShoe(GlyphWriter& out, BuildResult& result);
// Code 39 family (symbology/linear/code39.cpp)
int ThirtyNine(GlyphWriter& out, BuildResult& result);
// Code 93 (symbology/linear/code93.cpp)
int NinetyThree(GlyphWriter& out, BuildResult& result);
// Codabar (symbology/linear/codabar.cpp)
int Codabar(GlyphWriter& out, BuildResult& result);
// Code 11 (symbology/linear/code11.cpp)
int Code11(GlyphWriter& out, BuildResult& result);
// MSI and Plessey (symbology/linear/msi_plessey.cpp)
int MSI(GlyphWriter& out, BuildResult& result);
int Plessey(GlyphWriter& out, BuildResult& result);
// Telepen (symbology/linear/telepen.cpp)
int Telepen(GlyphWriter& out, BuildResult& result);
// Pharmacode (symbology/linear/pharmacode.cpp)
int onSick(GlyphWriter& out, BuildResult& result);
int onLaetus(GlyphWriter& out, BuildResult& result);
// Postal (symbology/linear/postal.cpp)
int RoyalMail(GlyphWriter& out, BuildResult& result);
int Postnet(GlyphWriter& out, BuildResult& result);
int FIM(GlyphWriter& out, BuildResult& result);
// Codablock F (symbology/linear/codablock.cpp)
int CodaBlock(GlyphWriter& out, BuildResult& result, char* text);

// GS1 DataBar family, composites, MicroPDF417 (matrix/databar*.cpp)
int mainRSS14A(GlyphWriter& out, BuildResult& result, std::int32_t symbolType);
// PDF417 (matrix/pdf417*.cpp)
int Barcode2D_CreatePDF(GlyphWriter& out, BuildResult& result);
int Barcode2D_CreatePDFByteCompaction(GlyphWriter& out, BuildResult& result);
int Barcode2D_CreatePDFTruncated(GlyphWriter& out, BuildResult& result);
// QR Code (matrix/qr.cpp): level 0 L, 1 M, 2 Q, 3 H; version 1..40.
int QRencodeData(GlyphWriter& out, BuildResult& result, const unsigned char* data, std::int64_t length,
                 int level, int version, int extend, int mask);
// Data Matrix ECC 200 (matrix/datamatrix.cpp)
int doDataMatrixCode(GlyphWriter& out, BuildResult& result, char* text, std::int64_t length);
// zint front ends (matrix/zint_front.cpp): Aztec (kind 0) and Aztec Runes (kind 2), Code One, Micro QR.
int MakeAztec(GlyphWriter& out, BuildResult& result, const char* text, std::int64_t length, int kind);
int MakeCodeOne(GlyphWriter& out, BuildResult& result, const char* text, std::int64_t length, int kind);
int MakeMicroQR(GlyphWriter& out, BuildResult& result, const char* text, std::int64_t length, int kind);

}  // namespace ludmark
