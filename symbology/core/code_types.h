// The code types: the numbers 0..45 the design keeps in ds.code, the names of
// their variations (ds.variation1), and one row of traits per code type that
// the encoders, the drawing, the batch runs and the verifier ask of it.
//
// ds.code stays a plain int32 (the design record, the settings file and the
// label item store it as one), so the numbers are int32 constants that compare
// and switch on it without a cast: ds.code == CodeType::kDataMatrix.
//
// What depends on the variation as well (display names, data lengths, the
// presets of a choice) stays with the catalogue (catalogue.h); a trait here
// is a fact of the code type whatever its variation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ludmark {

struct CodeType {
    CodeType() = delete;
    // clang-format off
    static constexpr std::int32_t kEan13 = 0;             // EAN-13 and its retail forms
    static constexpr std::int32_t kBook = 1;              // ISBN and ISMN
    static constexpr std::int32_t kIssn = 2;
    static constexpr std::int32_t kEan8 = 3;              // EAN-8 and its retail forms
    static constexpr std::int32_t kItf = 4;               // Interleaved 2 of 5
    static constexpr std::int32_t kCode128 = 5;           // Code 128 and its retail forms
    static constexpr std::int32_t kCode39 = 6;            // Code 39, pharmaceutical and library forms
    static constexpr std::int32_t kGs1128 = 7;
    static constexpr std::int32_t kCodabar = 8;
    static constexpr std::int32_t kSmallEan = 9;
    static constexpr std::int32_t kUpcA = 10;             // UPC-A and NDC
    static constexpr std::int32_t kUpcE = 11;
    static constexpr std::int32_t kSickPharmacode = 12;
    static constexpr std::int32_t kMsBel = 13;            // M&S BEL (Code 128)
    static constexpr std::int32_t kItf6 = 14;
    static constexpr std::int32_t kMsShoe = 15;           // M&S Shoe (Code 128)
    static constexpr std::int32_t kMs7 = 16;              // M&S 7 (EAN-8)
    static constexpr std::int32_t kLaetusPharmacode = 17;
    static constexpr std::int32_t kItfHallmark = 18;      // folds into kItf
    static constexpr std::int32_t kCode11 = 19;
    static constexpr std::int32_t kPlessey = 20;
    static constexpr std::int32_t kTwoOfFive = 21;
    static constexpr std::int32_t kItfIceland = 22;       // folds into kItf
    static constexpr std::int32_t kDun16 = 23;            // built as kItf, stays kDun16
    static constexpr std::int32_t kItfEthelAustin = 24;   // the ITF of one retailer
    static constexpr std::int32_t kMc = 25;               // the EAN-13 of one retailer
    static constexpr std::int32_t kPlusCode = 26;         // EAN-13 with the "Plus" header
    static constexpr std::int32_t kPip = 27;              // EAN-13 with the "PIP" header
    static constexpr std::int32_t kCode93 = 28;
    static constexpr std::int32_t kIkea = 29;             // folds into kItf
    static constexpr std::int32_t kRoyalMail = 30;        // Royal Mail 4-state and KIX
    static constexpr std::int32_t kPostnet = 31;
    static constexpr std::int32_t kFim = 32;
    static constexpr std::int32_t kUnused = 33;           // no name, no presets, no encoder
    static constexpr std::int32_t kMsTopBottom = 34;
    static constexpr std::int32_t kMsi = 35;
    static constexpr std::int32_t kTelepen = 36;
    static constexpr std::int32_t kDataBar = 37;          // GS1 DataBar and composites
    static constexpr std::int32_t kDataMatrix = 38;
    static constexpr std::int32_t kCodablockF = 39;
    static constexpr std::int32_t kQrCode = 40;
    static constexpr std::int32_t kMicroPdf417 = 41;
    static constexpr std::int32_t kPdf417 = 42;
    static constexpr std::int32_t kAztec = 43;            // Aztec and Aztec Runes
    static constexpr std::int32_t kCodeOne = 44;
    static constexpr std::int32_t kMicroQr = 45;
    static constexpr std::int32_t kCount = 46;
    // clang-format on
};

// True when code is one of the listed numbers.
constexpr bool isOneOf(std::int32_t code, std::initializer_list<std::int32_t> codes) {
    for (const std::int32_t c : codes)
        if (c == code) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Variations by their catalogue names (and, where a variation has no name of
// its own, by what it does).

// The variations above 254 put the add-on's text below it (codes 0 and 2).
inline constexpr std::int32_t kAddOnTextBelowFrom = 255;

struct Ean13Variation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kLittlewoods = 1;
    static constexpr std::int32_t kZerana = 2;
    static constexpr std::int32_t kDebenhams = 3;
    static constexpr std::int32_t kWpc = 4;
    static constexpr std::int32_t kJan = 5;
    static constexpr std::int32_t kHalfords = 6;
    static constexpr std::int32_t kCoty5 = 7;
    static constexpr std::int32_t kCoty6 = 8;
    static constexpr std::int32_t kCadw = 9;
    static constexpr std::int32_t kCoty6Two = 10;
    static constexpr std::int32_t kTextAbove = 11;
    static constexpr std::int32_t kPeacocks = 12;
    static constexpr std::int32_t kPhilipMorris = 13;
    static constexpr std::int32_t kAddOnTextBelow = 255;
    static constexpr std::int32_t kPresscode414 = 256;
    static constexpr std::int32_t kPresscode419 = 257;
};

struct BookVariation {  // code 1
    static constexpr std::int32_t kIsbnOcr = 0;
    static constexpr std::int32_t kIsbnTypeK = 1;
    static constexpr std::int32_t kIsmn = 2;
    static constexpr std::int32_t kIsbn13 = 3;
    static constexpr std::int32_t kIsbn13And10 = 4;
    static constexpr std::int32_t kIsbn13Ocra = 5;
};

struct IssnVariation {
    static constexpr std::int32_t kOcr = 0;
    static constexpr std::int32_t kNoText = 1;
    static constexpr std::int32_t kAddOnTextBelow = 255;
};

struct Ean8Variation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kWhs6 = 1;
    static constexpr std::int32_t kWickes = 2;
    static constexpr std::int32_t kWoolworth = 3;
    static constexpr std::int32_t kAsda = 4;
    static constexpr std::int32_t kWpc = 5;
    static constexpr std::int32_t kJan = 6;
    static constexpr std::int32_t kPeacocks = 7;
    static constexpr std::int32_t kPrimark7 = 8;
};

struct ItfVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kBearerBars = 1;  // named like 0 by its check digit
    static constexpr std::int32_t kNext = 2;
    static constexpr std::int32_t kSpace = 3;
    static constexpr std::int32_t kCheck = 4;
    static constexpr std::int32_t k3551 = 5;
    static constexpr std::int32_t kPeacocks = 6;
    static constexpr std::int32_t kAccessorize10 = 7;
    static constexpr std::int32_t kAccessorize12 = 8;
    static constexpr std::int32_t kPeacocksNew = 9;
    static constexpr std::int32_t kEan14 = 10;
    static constexpr std::int32_t kScc14 = 11;
    static constexpr std::int32_t kTextAbove = 12;  // chosen, it becomes 0 with the text above
    static constexpr std::int32_t k12551 = 13;
    static constexpr std::int32_t kIkea = 14;
    static constexpr std::int32_t kGs1Itf14 = 15;
    static constexpr std::int32_t kNext9 = 16;
};

// Code 128 (code 5) and GS1-128 (code 7) share the encoder and some numbers.
struct Code128Variation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kNoCheckCharacter = 1;  // "NC": the mod-103 symbol check all the same
    static constexpr std::int32_t kMsBocLong = 2;
    static constexpr std::int32_t kMsBocShort = 3;
    static constexpr std::int32_t kApex = 4;
    static constexpr std::int32_t kSetA = 5;
    static constexpr std::int32_t kJcPenney = 7;
    static constexpr std::int32_t kSetB = 8;
    static constexpr std::int32_t kSici = 13;
    static constexpr std::int32_t kCip13 = 14;
    static constexpr std::int32_t kOcrbText = 15;  // the text in OCR-B (code 7: Comet)
    static constexpr std::int32_t kBarFontText = 25;
};

struct Gs1128Variation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kEan14 = 10;
    static constexpr std::int32_t kSscc14 = 11;
    static constexpr std::int32_t kSscc18 = 12;
    static constexpr std::int32_t kCoupon = 14;
    static constexpr std::int32_t kComet = 15;
};

struct Code39Variation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kStarred = 1;  // the text between '*'
    static constexpr std::int32_t kDynix = 2;
    static constexpr std::int32_t kCode32 = 3;
    static constexpr std::int32_t kPzn7 = 4;
    static constexpr std::int32_t kHibc = 5;
    static constexpr std::int32_t kDutchPharmaceutical = 6;
    static constexpr std::int32_t kPortuguesePharmaceutical = 7;
    static constexpr std::int32_t kAct = 8;
    static constexpr std::int32_t kAlice = 9;
    static constexpr std::int32_t kFullAscii = 10;
    static constexpr std::int32_t kRsaCarl = 11;
    static constexpr std::int32_t kAmeritechMod10 = 12;
    static constexpr std::int32_t kMsiMod10 = 13;
    static constexpr std::int32_t kPzn8 = 14;
    static constexpr std::int32_t kCip7 = 15;
};

struct CodabarVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kFilm = 1;
    static constexpr std::int32_t kAmeritechMod10 = 2;
    static constexpr std::int32_t kMsiMod10 = 3;
};

struct UpcAVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kGap = 2;
    static constexpr std::int32_t kNdc532 = 3;
    static constexpr std::int32_t kNdc442 = 4;
    static constexpr std::int32_t kNdc55 = 5;
    static constexpr std::int32_t kNdc55Alt = 6;
};

struct UpcEVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kFromUpcA = 1;  // the UPC-A number typed, its UPC-E form built
};

struct Ms7Variation {  // code 16
    static constexpr std::int32_t k7A = 0;
    static constexpr std::int32_t k7B = 1;
    static constexpr std::int32_t k7C = 3;
    static constexpr std::int32_t k7BToo = 4;
    static constexpr std::int32_t k8A = 5;
    static constexpr std::int32_t k8B = 6;
    static constexpr std::int32_t k8C = 7;
};

// M&S Shoe (code 15) tells its labels apart by ds.variation, not variation1:
// 2 and 3 are the Top & Bottom labels; 0 and 2 put the size letter before
// the first gaps, 1 and 3 after them.
struct MsShoeForm {
    static constexpr std::int32_t kShoe = 0;
    static constexpr std::int32_t kShoeInner = 1;
    static constexpr std::int32_t kTopBottom = 2;
    static constexpr std::int32_t kTopBottomInner = 3;
};

struct LaetusVariation {
    static constexpr std::int32_t kStandard = 0;
    static constexpr std::int32_t kMini = 1;
    static constexpr std::int32_t kBarInput = 2;
};

struct PlesseyVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kGroupedText = 1;  // the line in groups of three digits
};

struct TwoOfFiveVariation {
    static constexpr std::int32_t kA = 0;
    static constexpr std::int32_t kB = 1;
    static constexpr std::int32_t kMatrix = 2;
};

struct PostalVariation {  // code 30
    static constexpr std::int32_t kRoyalMail = 0;
    static constexpr std::int32_t kKix = 1;
};

struct MsiVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kBelgian = 1;
    static constexpr std::int32_t kMod1010 = 2;
};

struct TelepenVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kDynix = 2;
    static constexpr std::int32_t kLimerick = 3;
    static constexpr std::int32_t kDisplayCopy = 7;     // the data text becomes the line's copy afterwards
    static constexpr std::int32_t kTextAboveFrom = 11;  // from here on the text stands above
    static constexpr std::int32_t kNumericA = 12;
    static constexpr std::int32_t kNumericBAlt = 14;
    static constexpr std::int32_t kNumericB = 15;
    static constexpr std::int32_t kMod11 = 16;
    static constexpr std::int32_t kPrefix = 17;
};

// Whether Telepen encodes the data as full ASCII (every character a symbol
// character, blanks and hyphens too): not in the numeric forms, which a
// variation or the option (the first character of the add-on text: 2, 4, 5,
// 6 or 7) selects, nor in the digit forms Dynix and Limerick.
constexpr bool telepenFullAscii(std::int32_t variation, std::string_view option) {
    switch (variation) {
        case TelepenVariation::kDynix:
        case TelepenVariation::kLimerick:
        case TelepenVariation::kNumericA:
        case TelepenVariation::kNumericBAlt:
        case TelepenVariation::kNumericB:
        case TelepenVariation::kMod11:
        case TelepenVariation::kPrefix:
            return false;
        default:
            break;
    }
    return option.empty() || std::string_view("24567").find(option.front()) == std::string_view::npos;
}

struct DataBarVariation {
    static constexpr std::int32_t kOmnidirectional = 0;
    static constexpr std::int32_t kTruncated = 1;
    static constexpr std::int32_t kStacked = 2;
    static constexpr std::int32_t kStackedOmni = 3;
    static constexpr std::int32_t kLimited = 4;
    static constexpr std::int32_t kExpanded = 5;
    static constexpr std::int32_t kExpandedStacked = 6;
    static constexpr std::int32_t kCoupon = 7;
};

struct DataMatrixVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kGs1 = 2;
    static constexpr std::int32_t kCip13 = 3;
};

struct Pdf417Variation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kByteCompaction = 1;
    static constexpr std::int32_t kTruncated = 2;
};

struct AztecVariation {
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kGs1 = 1;
    static constexpr std::int32_t kRunes = 2;
};

// QR Code and Code One: variation 1 is the GS1 form.
inline constexpr std::int32_t kGs1MatrixVariation = 1;

// ---------------------------------------------------------------------------
// Traits.

// How the drawing lays out the glyph string.
enum class SymbolShape : std::uint8_t {
    kBarRow,       // one row of bars (the encoders repeat it to the height)
    kSmallEan,     // whole-character glyphs that stand for one bar row
    kPostalBands,  // bars in bands hung from the top
    kStackedRows,  // rows of bars one under the other (Codablock F)
    kDataBar,      // DataBar rows, a composite component above them
    kPdf417,       // module rows of the PDF417 family
    kMatrix,       // a square (Data Matrix: rows x columns) block of module columns
};

// The human-readable line under a linear symbol.
enum class HumanLine : std::uint8_t {
    kPerCharacter,  // each character placed on its own (the retail layouts, the bar font)
    kCollected,     // the line collected and set as one text
};

// What the text allowance that "bars only" height mode adds to the height is,
// per 100 % of magnification.
enum class BarsOnlyText : std::uint8_t {
    kTenthOfSize,  // Siz / 10 points
    kFifthOfSize,  // Siz / 5 points
    kNone,         // the postal codes: no text line
};

// The formula of the nominal width (mm at 100 %) from which a length asked
// for gives the magnification.
enum class WidthRule : std::uint8_t {
    kNone,   // no nominal width: the magnification stays
    kEan13,  // 95 modules, add-on of 2 or 5
    kUpcA,   // as EAN-13 with a wider quiet zone
    kUpcE,
    kEan8,
    kInterleaved,  // ITF: 16 modules a digit pair
    kCode128,
    kCode39,
    kCodabar,
    kPharmacode,
    kMsBel,
    kMsShoe,
    kCode11,
    kPlessey,
    kTwoOfFive,
    kCode93,
    kMsi,
    kTelepen,
    kDataMatrixOption,  // the width typed after the 'X' of the size option
};

// The magnification and height a size of kKeepSize leaves as they are.
inline constexpr double kKeepSize = -1.0;

// The light margin a symbology needs beside its bars (and a two-dimensional
// symbol above and below its modules too), which no box, end bar, bearer bar
// or H gauge may enter: in modules (the narrowest bar) of the symbol as
// built, and at least `mm` millimetres beside the bars whatever the module.
// The figures are the symbologies' published minimums.
struct QuietZone {
    double left;    // modules before the first bar
    double right;   // modules after the last bar (after an EAN/UPC add-on: 5)
    double around;  // modules above and below a two-dimensional symbol
    double mm;      // millimetres beside the bars at the least
};

struct CodeTypeTraits {
    std::int32_t code;
    std::string_view family;
    // The number choosing the type leaves in ds.code: the ITF forms 18, 22
    // and 29 become ITF.  DUN 16 stays itself (its own name, data length and
    // typed check digit) and the build dispatcher builds it as ITF.
    std::int32_t buildsAs;
    // Default magnification (%) and bar height (mm) of the choice; the
    // variation presets of the catalogue come on top.
    double siz;
    double hei;
    // The bar height (mm at 100 %) the height menu works out; 0: none.
    double menuHeight;
    SymbolShape shape;
    // The glyph widths are micrometres at 100 % times this: 2 for the Code
    // 128 family, 0.5 for the types written in the half-size glyphs.
    // Codablock F is written in the 1 mm module glyphs of the half-size types
    // and measured as half its glyph row: its modules are 0.5 mm.
    double moduleFactor;
    // The automatic text size in points at 100 %.
    std::int32_t textPoints;
    HumanLine humanLine;
    // The EAN/UPC layout: the add-on's digits drawn over the add-on bars.
    bool addOnDigits;
    // The line is drawn in the built-in characters whatever the text font.
    bool builtinText;
    // The text may stand above the bars (attTop).
    bool textAbove;
    // '>' and '<' mark the light margins when asked (non_light); the retail
    // layouts have guard bars and marks of their own instead.  (Never in the
    // quiet zone of a two-dimensional symbol: see isTwoDimensionalCode.)
    bool lightMarks;
    BarsOnlyText barsOnlyText;
    // The largest glyph step the bar-width reduction may take.
    std::int32_t maxGlyphStep;
    WidthRule width;
    // The font that shows the glyph text on the clipboard.
    std::string_view glyphFont;
    // The data is free text: its blanks and hyphens are data, which the
    // label item keeps (Codablock F carries free text like Code 128: dropping
    // its blanks would change the data).
    bool freeText;
    QuietZone quiet;
};

namespace code_type_table {

using S = SymbolShape;
using H = HumanLine;
using B = BarsOnlyText;
using W = WidthRule;
inline constexpr std::string_view kBarFont = "LudmarkAB";
inline constexpr std::string_view kMatrixFont = "Datamatrix";
inline constexpr double kK = kKeepSize;
constexpr bool y = true;
constexpr bool n = false;

// The quiet zones (last column) are the published minimums: EAN/UPC after
// ISO/IEC 15420 and the GS1 General Specifications (EAN-13 11 and 7 modules,
// UPC-A 9 and 9, UPC-E 9 and 7, EAN-8 7 and 7; 5 after an add-on); 10 modules
// for ITF (ISO/IEC 16390), Code 128 and GS1-128 (ISO/IEC 15417), Code 39
// (ISO/IEC 16388), Codabar (EN 798), Code 93 (ANSI/AIM BC5) and Codablock F
// (AIM ISS-X-24), and for Code 11, the 2 of 5 codes and Telepen, which have
// no standard of their own (as ITF); 12 for MSI and Plessey (the printers'
// figure; no standard); 6 mm for the pharmacodes (their printers' figure); 2 mm for
// Royal Mail and KIX; 1/8 inch for POSTNET and FIM (the USPS mailing
// standards); none for GS1 DataBar (GS1 General Specifications), 1 module
// here for its composite component; all round 1 module for Data Matrix
// (ISO/IEC 16022) and MicroPDF417 (ISO/IEC 24728), 2 for PDF417 (ISO/IEC
// 15438) and Micro QR, 4 for QR Code (ISO/IEC 18004), 1 for Code One (its
// versions S and T; A to H need none) and none for Aztec (ISO/IEC 24778).
// clang-format off
inline constexpr CodeTypeTraits kRows[] = {
//  code family                  builds siz  hei    menuH  shape             mod  pt  line             addOn  builtin above  marks  barsOnly            step width                  glyphFont    free quiet
    {0,  "EAN-13",               0,    100, 26.26, 26.26, S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     n,     B::kTenthOfSize,    3,   W::kEan13,             kBarFont,    n, {11, 7, 0, 0}},
    {1,  "ISBN/ISMN",            1,    100, 26.26, 26.26, S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     n,     B::kTenthOfSize,    3,   W::kEan13,             kBarFont,    n, {11, 7, 0, 0}},
    {2,  "ISSN",                 2,    100, 26.26, 26.26, S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     n,     B::kTenthOfSize,    3,   W::kEan13,             kBarFont,    n, {11, 7, 0, 0}},
    {3,  "EAN-8",                3,    100, 22,    22,    S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      n,     n,     B::kTenthOfSize,    3,   W::kEan8,              kBarFont,    n, {7, 7, 0, 0}},
    {4,  "ITF",                  4,    100, 33,    33,    S::kBarRow,       1.0, 20, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kInterleaved,       kBarFont,    n, {10, 10, 0, 0}},
    {5,  "Code 128",             5,    100, 33,    33,    S::kBarRow,       2.0, 20, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    3,   W::kCode128,           kBarFont,    y, {10, 10, 0, 0}},
    {6,  "Code 39",              6,    100, 33,    33,    S::kBarRow,       1.0, 20, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kCode39,            kBarFont,    y, {10, 10, 0, 0}},
    {7,  "GS1-128",              7,    100, 33,    33,    S::kBarRow,       2.0, 20, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    3,   W::kCode128,           kBarFont,    y, {10, 10, 0, 0}},
    {8,  "Codabar",              8,    100, 33,    33,    S::kBarRow,       1.0, 20, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    3,   W::kCodabar,           kBarFont,    n, {10, 10, 0, 0}},
    {9,  "Small EAN",            9,    100, 5,     5,     S::kSmallEan,     1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kEan8,              kBarFont,    n, {7, 7, 0, 0}},
    {10, "UPC-A",                10,   100, 26.26, 26.26, S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     n,     B::kTenthOfSize,    3,   W::kUpcA,              kBarFont,    n, {9, 9, 0, 0}},
    {11, "UPC-E",                11,   100, 26.26, 26.26, S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     n,     B::kTenthOfSize,    3,   W::kUpcE,              kBarFont,    n, {9, 7, 0, 0}},
    {12, "SICK pharmacode",      12,   100, 33,    33,    S::kBarRow,       1.0, 20, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kPharmacode,        kBarFont,    n, {0, 0, 0, 6}},
    {13, "M&S BEL",              13,   100, 15,    15,    S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kTenthOfSize,    3,   W::kMsBel,             kBarFont,    n, {10, 10, 0, 0}},
    {14, "ITF-6",                14,   100, 10,    10,    S::kBarRow,       1.0, 5,  H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kInterleaved,       kBarFont,    n, {10, 10, 0, 0}},
    {15, "M&S Shoe",             15,   100, 15,    15,    S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kTenthOfSize,    3,   W::kMsShoe,            kBarFont,    n, {10, 10, 0, 0}},
    {16, "M&S 7",                16,   100, 22,    22,    S::kBarRow,       1.0, 10, H::kPerCharacter, n,     y,      n,     n,     B::kTenthOfSize,    5,   W::kEan8,              kBarFont,    n, {7, 7, 0, 0}},
    {17, "Laetus pharmacode",    17,   100, 33,    33,    S::kBarRow,       1.0, 20, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kPharmacode,        kBarFont,    y, {0, 0, 0, 6}},
    {18, "ITF NC HALLMARK",      4,    60,  56,    0,     S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    n, {10, 10, 0, 0}},
    {19, "Code 11",              19,   100, 15,    0,     S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kTenthOfSize,    5,   W::kCode11,            kBarFont,    y, {10, 10, 0, 0}},
    {20, "Plessey",              20,   100, 15,    15,    S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kTenthOfSize,    5,   W::kPlessey,           kBarFont,    n, {12, 12, 0, 0}},
    {21, "2 of 5",               21,   100, 15,    0,     S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kTenthOfSize,    5,   W::kTwoOfFive,         kBarFont,    n, {10, 10, 0, 0}},
    {22, "ITF ICELAND",          4,    100, 96,    0,     S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    n, {10, 10, 0, 0}},
    {23, "DUN 16",               23,   100, 33,    33,    S::kBarRow,       1.0, 10, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kInterleaved,       kBarFont,    n, {10, 10, 0, 0}},
    {24, "ITF Ethel Austin",     24,   50,  15,    30,    S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kInterleaved,       kBarFont,    n, {10, 10, 0, 0}},
    {25, "MC",                   25,   100, 12,    12,    S::kBarRow,       1.0, 10, H::kPerCharacter, y,     y,      n,     n,     B::kTenthOfSize,    5,   W::kEan13,             kBarFont,    n, {11, 7, 0, 0}},
    {26, "Plus Code",            26,   100, 26.26, 26.26, S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     n,     B::kTenthOfSize,    5,   W::kEan13,             kBarFont,    n, {11, 7, 0, 0}},
    {27, "PIP",                  27,   100, 15,    0,     S::kBarRow,       1.0, 10, H::kPerCharacter, y,     n,      n,     y,     B::kTenthOfSize,    5,   W::kEan13,             kBarFont,    n, {11, 7, 0, 0}},
    {28, "Code 93",              28,   100, 22,    22,    S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kTenthOfSize,    5,   W::kCode93,            kBarFont,    y, {10, 10, 0, 0}},
    {29, "IKEA",                 4,    50,  14,    33,    S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    n, {10, 10, 0, 0}},
    {30, "Royal Mail",           30,   50,  10,    10,    S::kPostalBands,  0.5, 10, H::kCollected,    n,     n,      n,     y,     B::kNone,           5,   W::kNone,              kBarFont,    y, {0, 0, 0, 2}},
    {31, "POSTNET",              31,   50,  3,     6,     S::kPostalBands,  0.5, 10, H::kPerCharacter, n,     n,      n,     y,     B::kNone,           5,   W::kNone,              kBarFont,    n, {0, 0, 0, 3.175}},
    {32, "FIM",                  32,   100, 33,    33,    S::kBarRow,       0.5, 10, H::kPerCharacter, n,     n,      n,     y,     B::kNone,           5,   W::kNone,              kBarFont,    n, {0, 0, 0, 3.175}},
    {33, "unused",               33,   100, 15,    0,     S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    n, {10, 10, 0, 0}},
    {34, "M&S Top Bottom",       34,   100, 15,    0,     S::kBarRow,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kMsShoe,            kBarFont,    n, {10, 10, 0, 0}},
    {35, "MSI",                  35,   100, 15,    15,    S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kTenthOfSize,    5,   W::kMsi,               kBarFont,    n, {12, 12, 0, 0}},
    {36, "Telepen",              36,   kK,  kK,    15,    S::kBarRow,       0.5, 10, H::kCollected,    n,     n,      y,     y,     B::kTenthOfSize,    5,   W::kTelepen,           kBarFont,    n, {10, 10, 0, 0}},
    {37, "GS1 DataBar",          37,   kK,  kK,    15,    S::kDataBar,      1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    n, {1, 1, 0, 0}},
    {38, "Data Matrix",          38,   100, 10,    0,     S::kMatrix,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kDataMatrixOption,  kMatrixFont, y, {1, 1, 1, 0}},
    {39, "Codablock F",          39,   100, 10,    0,     S::kStackedRows,  0.5, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    y, {10, 10, 0, 0}},
    {40, "QR Code",              40,   100, 15,    0,     S::kMatrix,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kMatrixFont, y, {4, 4, 4, 0}},
    {41, "MicroPDF417",          41,   100, 15,    0,     S::kPdf417,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    y, {1, 1, 1, 0}},
    {42, "PDF417",               42,   100, 40,    0,     S::kPdf417,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    y, {2, 2, 2, 0}},
    {43, "Aztec",                43,   100, 15,    0,     S::kMatrix,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kBarFont,    y, {0, 0, 0, 0}},
    {44, "Code One",             44,   100, 15,    0,     S::kMatrix,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kMatrixFont, y, {1, 1, 1, 0}},
    {45, "Micro QR",             45,   100, 15,    0,     S::kMatrix,       1.0, 10, H::kPerCharacter, n,     n,      y,     y,     B::kFifthOfSize,    5,   W::kNone,              kMatrixFont, y, {2, 2, 2, 0}},
};
// clang-format on

// A number outside 0..45 (never built: the dispatcher refuses it) reads as a
// plain linear code without presets; its size is that of the numbers from 43
// up.
// clang-format off
inline constexpr CodeTypeTraits kOutside = {-1, "outside the catalogue", -1, 100, 15, 0, S::kBarRow, 1.0, 10,
                                            H::kPerCharacter, n, n, y, y, B::kFifthOfSize, 5, W::kNone, kBarFont, n,
                                            {10, 10, 0, 0}};
// clang-format on

constexpr bool rowsInOrder() {
    std::int32_t code = 0;
    for (const CodeTypeTraits& row : kRows)
        if (row.code != code++) return false;
    return code == CodeType::kCount;
}
static_assert(rowsInOrder(), "one row per code type, in the order of the numbers");

}  // namespace code_type_table

// The traits of `code`.
constexpr const CodeTypeTraits& codeType(std::int32_t code) {
    if (code < 0 || code >= CodeType::kCount) return code_type_table::kOutside;
    return code_type_table::kRows[code];
}

// Square symbols of module columns (Data Matrix, QR Code, Aztec, Code One,
// Micro QR): measured as a square (Data Matrix: rows x columns), drawn as a
// block, no background box of the bar height.
constexpr bool isMatrixCode(std::int32_t code) {
    return codeType(code).shape == SymbolShape::kMatrix;
}

// The two-dimensional symbols: the matrix codes and the PDF417 family.  They
// find their symbol by its quiet zone, which no light-margin mark may enter.
constexpr bool isTwoDimensionalCode(std::int32_t code) {
    const SymbolShape s = codeType(code).shape;
    return s == SymbolShape::kMatrix || s == SymbolShape::kPdf417;
}

// The types whose automatic text is 20 points at 100 %.
constexpr bool hasBigText(std::int32_t code) {
    return codeType(code).textPoints == 20;
}

}  // namespace ludmark
