// The bar glyph string and its writers.  A GlyphWriter holds the symbol under
// construction and the few design values the writers read (code type and
// variation, wide-to-narrow ratio, size, bar height, bar-width step, the
// add-on digits); every byte goes through put, which never writes past the
// buffer.  Each caller of the build owns the symbol it builds into; the
// encoders write it through the writer they are given.
//
// Layout reminder: rows end with CR (13); the linear row kinds hold one or
// more width glyphs per bar or space (charToWidth gives each glyph's width);
// the row repeaters stop at kGlyphRowLimit bytes, the buffer itself holds
// kGlyphCapacity bytes for the large stacked and matrix symbols.
#pragma once

#include <cstdint>
#include <string_view>

#include "symbology/core/symbol.h"

namespace ludmark {

struct DesignState;

// The design values the glyph writers read.
struct GlyphDesign {
    std::int32_t code = 0;
    std::int32_t variation1 = 0;
    std::int32_t ratio = 5;  // -1: chosen by Siz
    double Siz = 100.0;
    double Hei = 26.26;
    std::int32_t BW = 0;
    std::int64_t len2 = 0;            // add-on digits (2 or 5 when there is an add-on)
    const char* chAddCode = nullptr;  // kAddCodeSize bytes; null reads as no digits
    std::int32_t non_light = 1;       // 0: no light-margin mark after the add-on
};

// The values of a design record.
GlyphDesign glyphDesignOf(const DesignState& d);

// Signed nominal width of a glyph in micrometres at 100 % (bar > 0, space < 0);
// 111 for bytes that are no bar or space.  Only the low 8 bits of glyph count.
// Code 17 variation 1 has 0.35 mm modules.
std::int32_t glyphWidth(std::int32_t glyph, std::int32_t code, std::int32_t variation1);

class GlyphWriter {
   public:
    GlyphWriter(GlyphSymbol& symbol, const GlyphDesign& design) : sym_(symbol), d_(design) {}

    GlyphSymbol& symbol() { return sym_; }
    const GlyphDesign& design() const { return d_; }

    // Appends one byte at cu_len.  Returns false (writing nothing) when the
    // buffer is full.
    bool put(unsigned char b) { return putGlyph(sym_, b); }
    // Appends bytes; false when they did not all fit (what fits is written).
    bool append(std::string_view bytes);
    // Room left in the buffer.
    std::int64_t room() const;
    std::int32_t width(std::int32_t glyph) const { return glyphWidth(glyph, d_.code, d_.variation1); }

    // Ends the bar row and repeats it up to the bar height; unit is the height
    // of one row in micrometres at 100 %.  Keeps the row count within the
    // height, stops at kGlyphRowLimit bytes, drops the final CR for code type
    // 14.  The copies the drawing reads (the second row; for code type 14 a
    // third, which carries its text) are made at any magnification and row
    // length the buffer holds.  Sets glastbar.  Returns 0.
    int Vector(std::int64_t unit);
    // EAN-13/EAN-8/UPC-A row repetition: ends the first row and copies it (the
    // second row when an add-on row was begun by vector3, len2 2 or 5 and
    // variation1 below 255) at least once and until the rows pass the bar
    // height.
    void Vector2(std::int64_t unit);
    // EAN-13/UPC-A add-on first row: after the main row, a four-module gap, the
    // add-on digits as text over their bars, '<' (or ';' when non_light is 0),
    // CR, then a copy of the main row that begins row 2 (the add-on follows).
    void Vector3();
    // UPC-E row repetition: as vector2, the second row repeated whenever an
    // add-on (len2 2 or 5) was begun.
    void Vector4(std::int64_t unit);
    // Narrow/wide element flags ('0'/'1', bar first) of a PString to glyphs;
    // the wide element follows ratio (-1: chosen by Siz).  Returns 0.
    int Maker(const unsigned char* pattern);
    // Module-count digits ('1'..'4', bar first) of a PString to glyphs: 0.33
    // mm modules for code types 5, 7, 13, 15, 1 mm modules otherwise.
    // Returns 0.
    int Maker2(const unsigned char* pattern);
    // n narrow spaces (glyph 128); nothing when n < 1.  Returns 0.
    int PadEnd(std::int32_t n);

    static bool putGlyph(GlyphSymbol& s, unsigned char b) {
        if (s.cu_len < 0 || s.cu_len >= static_cast<std::int64_t>(kGlyphCapacity)) return false;
        s.chNum[s.cu_len++] = b;
        return true;
    }

   private:
    bool copyRow(std::int64_t from, std::int64_t len);
    bool copyFirstRow(std::int64_t len);
    unsigned char bwBar(int base) const;
    std::int64_t afterFirstCR() const;
    void repeatRows(std::int64_t unit, bool addOnRows);
    bool hasAddOn() const;

    GlyphSymbol& sym_;
    GlyphDesign d_;
};

// glyphWidth for the design's code type and variation (ds.code,
// ds.variation1): how the drawing and the verifier read a built symbol.
std::int32_t charToWidth(std::int32_t glyph);

}  // namespace ludmark
