// The symbol decoders: one character decoder per symbology (from module
// counts and edge values, ISO/IEC 15420 EAN/UPC, ISO/IEC 16390 ITF,
// ISO/IEC 16388 Code 39, ISO/IEC 15417 Code 128, Codabar; the Code 128,
// Code 39, Codabar and EAN/UPC number-set tables are the encoders' own,
// symbology/linear/patterns.h), and the symbol
// decoders that write the report's type and data lines and hand the decoded
// text to the rebuild (ds.chMainCode3, then ds.chMainCode).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark {

// Which symbol decoder the classification chose.
enum class SymbolRule {
    Ean13,
    Ean13AddOn5,
    Ean13AddOn2,
    Ean8,
    UpcE,
    UpcEAddOn5,
    UpcEAddOn2,
    Itf,
    Code39,
    Code128,
    Codabar,
    None
};

// Element i with the bar-width reduction taken back out (the design's, and
// what generateWidth measured beyond it): the reduction printed bars narrower
// and spaces wider by it.  The symbol decoders read every element before
// they put the measured reduction into the design (ds.BWidthRed), which
// would count it twice.
std::int64_t adjustedWidth(std::int64_t i);
// Element i of a two-width symbology is wide: more than one and a half
// modules (vs.unit) once the reduction is taken back out.  The symbologies
// this program draws at 2:1 to 3:1 all read by this one threshold.
bool isWideElement(std::int64_t i);

// A UPC-E symbol's six digits from elements 4 to 27, with the number system
// and check digit its parity pattern carries; none when a digit does not
// read, the pattern is not one of the number sets', or the check digit it
// carries is not that of the UPC-A number the digits stand for.
struct UpcEReading {
    std::string digits;
    char numberSystem = '-';
    char check = '-';
};
std::optional<UpcEReading> readUpcE();

// Character decoders: the character at element position + offset (+ extra),
// or '-' for a pattern they do not know.

// EAN/UPC character index (0-11 the symbol, 12-16 the add-on; kind 2 EAN-8,
// any other kind EAN-13) from three edge values; sets vs.codeSets[index] to
// its parity letter ('A' odd, 'B' even).
char getEANnumEdge(std::int32_t index, std::int32_t kind, std::int32_t offset, std::int32_t extra);
// The EAN/UPC character whose four elements begin at element p ('-' when
// its edge values belong to none); its number set letter into *letter.
char eanCharacterAt(std::int64_t p, char* letter);
// The digits of a 2- or 5-digit add-on whose start guard (bar 1, space 1,
// bar 2 modules) is element `first`; none when the guard, a delineator or a
// digit does not read, or the number sets are not those its digits call for.
std::optional<std::string> readAddOn(std::int64_t first, std::int32_t digits);
// The last of the digits is the mod-10 check digit of those before it
// (weights 3 and 1 from the right), as EAN-13, EAN-8 and UPC-A carry it.
bool checkDigitHolds(std::string_view digits);
// The EAN-13 leading digit from the parity letters of characters 0 to 11.
char GetFirstDigit();
// The bar digit (which 1) or space digit (which 2) of ITF digit pair `pair`,
// its elements narrow or wide by isWideElement.
char getITFnumPaths(std::int32_t pair, std::int32_t which, std::int32_t offset);
// A Code 39 character ('*' for the start and stop) from nine elements,
// narrow or wide by isWideElement.
char get39numpaths(std::int32_t position, std::int32_t offset);
// The Code 128 symbol value plus 32 from six elements (106, the stop, by its
// first six); '-' (which stands for the value 13) when unknown.
std::int32_t get128numpaths(std::int32_t position, std::int32_t offset);
// A Codabar character from seven elements, narrow or wide by isWideElement.
char getBARnumpaths(std::int32_t position, std::int32_t offset);

// The second half of CountBarsPaths: runs the chosen symbol decoder for the n
// bars, then hands the decoded text to the design (chMainCode, len1, len11)
// (an add-on's digits after a blank); an add-on's elements stay in
// vs.current: they are measured like the main symbol's.
void decodeSymbol(SymbolRule rule, std::int32_t n);

// The data line (after "Code reads ") the last decodeSymbol wrote, or would
// have written with no report open: the readable form, an add-on after a
// blank.
const std::string& lastDecodedLine();
// The bytes of that data line: what the symbol's characters carry (a Code 128
// symbol's bytes, FNC1 within the data as the byte 134; a Code 39 symbol's
// characters as drawn, its full ASCII pairs undone by fullAsciiText).
const std::string& lastDecodedBytes();
// Whether the text the last decodeSymbol handed to the rebuild (the data line
// as the build takes it) fitted the design's data whole.
bool lastDecodedHeld();
// Whether the last symbol decoded carries its check character where the data
// line does not show it: a Code 128 symbol whose last character before the
// stop is its symbol check (a symbol without one reads all its characters as
// data); true for the other symbologies.
bool lastDecodedChecked();
// The bytes Code 39 characters stand for in its full ASCII form (ISO/IEC
// 16388): "$I" a tab, "+A" an 'a'; a character of no pair stands for itself.
std::string fullAsciiText(std::string_view code39);

// A type, variation and typed data for the rebuild.
struct RebuildForm {
    std::int32_t code;
    std::int32_t variation;
    std::string data;
};
// The Code 128 symbol of the verifier state (as decodeSymbol read it) as the
// build makes it from other data than the decoded text, in the order to try
// them: the characters exactly as read, their code sets written out (sets
// that escapes chose, a symbol of an earlier release); and, for a symbol
// that starts with FNC1, the decoded text as Code 128 data after a typed
// FNC1 (data that is no GS1 element string).  Empty for another symbol, or
// one the build cannot make again.
std::vector<RebuildForm> code128RebuildForms();

}  // namespace ludmark
