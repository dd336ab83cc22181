// The bar glyph string (ds.chNum / ds.cu_len) and the shared writers that the
// encoders use to fill it.  Every byte goes through glyphPut, which never
// writes past the buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace ludmark {

// Appends one byte at ds.cu_len.  Returns false (writing nothing) when the
// glyph buffer is full.
bool glyphPut(unsigned char b);
// Appends bytes; false when they did not all fit (what fits is written).
bool glyphAppend(std::string_view bytes);
// Room left in the glyph buffer.
std::int64_t glyphRoom();

// Signed nominal width of a glyph in micrometres at 100 % (bar > 0, space < 0);
// 111 for bytes that are no bar or space.  Reads ds.code / ds.variation1.
std::int32_t charToWidth(std::int32_t glyph);

// Ends the bar row and repeats it up to the bar height; unit is the height of
// one row in micrometres at 100 %.  Sets ds.glastbar.  Returns 0.
int Vector(std::int64_t unit);
// Narrow/wide element flags ('0'/'1', bar first) of a PString to glyphs.
int Maker(const unsigned char* pattern);
// Module-count digits ('1'..'4', bar first) of a PString to glyphs.
int Maker2(const unsigned char* pattern);
// n narrow spaces (glyph 128).
int PadEnd(std::int32_t n);

}  // namespace ludmark
