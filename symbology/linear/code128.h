// Code 128 (ISO/IEC 15417) and GS1-128: code types 5 and 7.
//
// Inside the encoder each symbol character is one byte of ds.chMainCode whose
// value is the symbol value plus 32 (the symbol-value text): START A/B/C are
// 135/136/137, FNC1 134, STOP 138; bytes 9, 10, 13 stand for the set-A
// values 73, 74, 77.  Before the code sets are resolved the text may also hold
// the markers below, which preprocess() turns into symbol values.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Symbol-value bytes.
inline constexpr unsigned char kC128Fnc3 = 128, kC128Fnc2 = 129, kC128Shift = 130, kC128CodeC = 131,
                               kC128CodeB = 132, kC128CodeA = 133, kC128Fnc1 = 134, kC128StartA = 135,
                               kC128StartB = 136, kC128StartC = 137, kC128Stop = 138;
// Marker bytes resolved by preprocess(): set changes, the GS1 separator, FNC2,
// value 101, FNC3; FNC4 (the data byte that follows it plus 128) and NUL; and
// kMarkAsItself before a byte of 96 to 127 given by an escape, which stays that
// byte even in code set A (through SHIFT), where a typed one is the control
// character 0 to 31.  Data bytes never take these values: after the escapes are
// converted a data byte of 128 or more is FNC4 and the byte less 128, NUL its
// marker.
inline constexpr unsigned char kMarkSetA = 140, kMarkSetC = 141, kMarkSetB = 186, kMarkGs1Fnc1 = 196,
                               kMarkFnc2 = 169, kMarkValue101 = 198, kMarkFnc3 = 250, kMarkFnc4 = 142,
                               kMarkNul = 143, kMarkAsItself = 144;
// FNC4 typed as "\4" where no data character follows it to take it: the FNC4
// of the code set in force, which carries no data.
inline constexpr unsigned char kMarkTypedFnc4 = 145;

// Builds the code type 5 / 7 symbol from ds.chMainCode into the symbol of out,
// with its human-readable line.  The typed text is UTF-8 (a byte that starts
// no character is taken as ISO 8859-1); its characters up to U+00FF are
// encoded, those from U+0080 with FNC4.  0: built; 1: refused, the reason in
// result (a character beyond ISO 8859-1, or beyond ASCII in GS1-128, named
// with its place; more than 254 characters with set changes,
// APEX data under eight characters, EAN-14/SSCC data that is not digits).
int OneTwoEight(GlyphWriter& out, BuildResult& result);

// Turns the Code 128 escapes of ds.chMainCode (\1 \2 \3 \4 \a \b \c \n \r \t
// \dNNN) into bytes (ds.len1 follows; \a \b \c into the set-change markers, so
// that the set they name holds the data after them, or is left where it
// cannot) and drops every backslash sequence from
// the display copy ds.chMainCode2 (ds.len11 follows).  "\dNNN" and every other
// byte are data: a byte of 128 or more becomes kMarkFnc4 and the byte less
// 128, NUL becomes kMarkNul.  "\4" is FNC4, as a reader takes it: the next
// data character is read as its byte plus 128 (ISO 8859-1); "\4\4" latches
// that for every data character after it, until the next "\4\4", and a single
// "\4" under the latch makes the next one read without it.  A character of
// 128 or more is read as itself whatever FNC4s stand before it.  The data
// characters come out as the bytes they are read as (FNC4 and the byte less
// 128 where it is 128 or more); an FNC4 no data character follows stays as
// kMarkTypedFnc4.  Returns 0.
int SeeFancyChars128();

// Start character, leading FNC1 and GS1 filtering (code type 7), code sets and
// digit pairs: on return ds.chMainCode is the symbol-value text and ds.len1
// counts the start and data characters (no check, no stop).  Returns 0; 1 when
// the text passed 254 characters (the work limit) and was cut.
int Proc128();
// The same; for GS1-128 the data characters of the element string (the AIs,
// their data and the FNC1 between elements, as GS1 counts them against its
// limit of 48) go into *gs1Characters when it is given.
int Proc128(std::int64_t* gs1Characters);

// Automatic code-set choice on ds.chMainCode: START B or C and the set-change
// markers.  Digit runs of four or more go in set C, unless another choice of
// sets B and C takes fewer symbol characters; FNC1 stays in set C, and a
// leading FNC1 of Code 128 data is taken as GS1-128's.  Returns 0.
int compress128();

// Resolves markers, control characters and set-C digit pairs of ds.chMainCode
// into symbol values.  Returns 0.
int preprocess();

// Appends the mod-103 check character to ds.chMainCode (ds.len1 + 1).  Returns 0.
int OTE();

// Appends the glyphs of the symbol character at `index` of ds.chMainCode to
// the symbol of out.  Returns 0.
int C128(GlyphWriter& out, std::int64_t index);

// Symbol value of a symbol-value byte, -1 for bytes that draw nothing (the
// placeholders 238, 239 and bytes outside the table).
int code128Value(unsigned char byte);

// The bar/space module pattern of a symbol value (0..106, 106 the stop), as a
// PString of width digits for GlyphWriter::maker2; nullptr outside the range.
const unsigned char* code128Pattern(int value);

}  // namespace ludmark
