// The bar glyph string (ds.chNum / ds.cu_len) and the shared writers that the
// encoders use to fill it.  Every byte goes through glyphPut, which never
// writes past the buffer.
//
// Layout reminder: rows end with CR (13); the linear row kinds hold one or
// more width glyphs per bar or space (charToWidth gives each glyph's width);
// the row repeaters stop at kGlyphRowLimit bytes, the buffer itself holds
// kGlyphCapacity bytes for the large stacked and matrix symbols.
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
// 111 for bytes that are no bar or space.  Only the low 8 bits of glyph count.
// Reads ds.code / ds.variation1 (code 17 variation 1 has 0.35 mm modules).
std::int32_t charToWidth(std::int32_t glyph);

// Ends the bar row and repeats it up to the bar height; unit is the height of
// one row in micrometres at 100 %.  Keeps the row count within the height,
// stops at kGlyphRowLimit bytes, drops the final CR for code type 14.  The
// copies the drawing reads (the second row; for code type 14 a third, which
// carries its text) are made at any magnification and row length the buffer
// holds.
// Sets ds.glastbar.  Returns 0.
int Vector(std::int64_t unit);
// EAN-13/EAN-8/UPC-A row repetition: ends the first row and copies it (the
// second row when an add-on row was begun by Vector3, len2 2 or 5 and
// variation1 below 255) at least once and until the rows pass the bar height.
void Vector2(std::int64_t unit);
// EAN-13/UPC-A add-on first row: after the main row, a four-module gap, the
// add-on digits as text over their bars, '<' (or ';' when non_light is 0),
// CR, then a copy of the main row that begins row 2 (the add-on follows).
void Vector3();
// UPC-E row repetition: as Vector2, the second row repeated whenever an
// add-on (len2 2 or 5) was begun.
void Vector4(std::int64_t unit);

// Narrow/wide element flags ('0'/'1', bar first) of a PString to glyphs;
// the wide element follows ds.ratio (-1: chosen by ds.Siz).  Returns 0.
int Maker(const unsigned char* pattern);
// Module-count digits ('1'..'4', bar first) of a PString to glyphs: 0.33 mm
// modules for code types 5, 7, 13, 15, 1 mm modules otherwise.  Returns 0.
int Maker2(const unsigned char* pattern);
// n narrow spaces (glyph 128); nothing when n < 1.  Returns 0.
int PadEnd(std::int32_t n);

}  // namespace ludmark
