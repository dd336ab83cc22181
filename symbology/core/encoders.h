// The encoders that the build dispatcher (LUDmark) calls, one family per file.
// Each builds from the design state into the glyph string and returns 0 when a
// symbol was built, 1 when it refused the data.  Nothing empty is ever
// reported as built.  Most still write the process's symbol gSymbol through
// the free writers and show their own messages; those that take a GlyphWriter
// and a BuildResult (PDF417 and the matrix encoders, at the end) hand both back instead.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// UPC-E's eight-digit form to its UPC-A number (symbology/linear/upc.cpp)
void UPRecon();
// Interleaved 2 of 5, ITF-6 (symbology/linear/itf.cpp)
int Intwofive();
int ITF6();
// Other 2 of 5 (symbology/linear/two_of_five.cpp)
int C2of5();
// Code 128 and GS1-128 (symbology/linear/code128.cpp)
int OneTwoEight();
// Retail Code 128 (symbology/linear/code128_retail.cpp)
int JCPenney();
int MSBel();
int MSShoe();
// Code 39 family (symbology/linear/code39.cpp)
int ThirtyNine();
// Code 93 (symbology/linear/code93.cpp)
int NinetyThree();
// Codabar (symbology/linear/codabar.cpp)
int Codabar();
// Code 11 (symbology/linear/code11.cpp)
int Code11();
// MSI and Plessey (symbology/linear/msi_plessey.cpp)
int MSI();
int Plessey();
// Telepen (symbology/linear/telepen.cpp)
int Telepen();
// Pharmacode (symbology/linear/pharmacode.cpp)
int onSick();
int onLaetus();
// Postal (symbology/linear/postal.cpp)
int RoyalMail();
int Postnet();
int FIM();
// Codablock F (symbology/linear/codablock.cpp)
int CodaBlock(char* text);
// GS1 DataBar family, composites, MicroPDF417 (matrix/databar*.cpp)
int mainRSS14A(std::int32_t symbolType);

// The encoders below build into the symbol of out and put what the user is to
// be told into result (LUDmark shows it); they show nothing themselves.
// EAN-13 / EAN-8 (symbology/linear/ean.cpp)
int EAN13(GlyphWriter& out, BuildResult& result);
int EAN8(GlyphWriter& out, BuildResult& result);
// UPC-A / UPC-E (symbology/linear/upc.cpp)
int UPCA(GlyphWriter& out, BuildResult& result);
int UPCE(GlyphWriter& out, BuildResult& result);
// ISBN, ISMN, ISSN (symbology/linear/isbn.cpp)
int ISBN(GlyphWriter& out, BuildResult& result);
int ISSN(GlyphWriter& out, BuildResult& result);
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
