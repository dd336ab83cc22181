/*
 * Turns the code type and variation held in the shared design state ds into a display name, a
 * size, fonts, example texts, options and a data length. GetCodeText runs the whole path for a new
 * choice: it clears the text fields, then sets size, length and name, and applies the type presets
 * last. The order matters because those presets may rewrite ds.code to ITF, and the name and
 * length must be taken before that. codeTypeOfDisplayName goes the other way, from a name to a
 * code number, and ProcessCodeLength lets a typed number replace the computed length.
 */
#include "symbology/core/catalogue.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

// ---------------------------------------------------------------------------
// Display names.

constexpr int kOther = -1;  // every variation not listed for the code

// A row's place among the rows of its code does not matter to tableName, but it does to
// codeTypeOfDisplayName, which takes the first row with a given name.
struct NameRow {
    int code;
    int variation;  // kOther: every other variation
    std::string_view name;
};

// Pairs whose name depends on nothing but the pair.  Codes with composed
// names (1, 2, 4, 8, 15, 36, 37) are handled in composedName below.
constexpr NameRow kNames[] = {
    {0, 0, "EAN-UCC 13"},
    {0, 1, "Littlewoods"},
    {0, 2, "Zerana 13"},
    {0, 3, "Debenhams"},
    {0, 4, "WPC 13"},
    {0, 5, "JAN 13"},
    {0, 6, "Halfords"},
    {0, 7, "Coty 5"},
    {0, 8, "Coty 6"},
    {0, 9, "CADW"},
    {0, 10, "Coty 6-2"},
    {0, 11, "EAN Text Above"},
    {0, 12, "Peacocks EAN 13"},
    {0, 13, "Philip Morris 13"},
    {0, 255, "EAN 13 Text Below Addon"},
    {0, 256, "EAN Presscode 414"},
    {0, 257, "EAN Presscode 419"},

    {1, 1, "ISBN -OCRB Type K"},
    {1, 2, "ISMN"},
    {1, 3, "ISBN-13"},
    {1, 4, "ISBN-13-10"},
    {1, 5, "ISBN-13 OCRA"},

    {2, 1, "ISSN No Text"},
    {2, 255, "ISSN Text Below Addon"},

    {3, 0, "EAN-UCC 8"},
    {3, 1, "WHS 6"},
    {3, 2, "Wickes 8"},
    {3, 3, "Woolworth 8"},
    {3, 4, "ASDA 8"},
    {3, 5, "WPC 8"},
    {3, 6, "JAN 8"},
    {3, 7, "Peacocks EAN 8"},
    {3, 8, "Primark 7"},

    {4, 2, "Next"},
    {4, 3, "ITF Space"},
    {4, 4, "ITF Check"},
    {4, 5, "ITF 3551"},
    {4, 6, "Peacocks ITF"},
    {4, 7, "Accessorize10"},
    {4, 8, "Accessorize12"},
    {4, 9, "Peacocks New ITF"},
    {4, 10, "EAN14 ITF-UCC"},
    {4, 11, "SCC 14"},
    {4, 13, "ITF 12551"},
    {4, 14, "IKEA"},
    {4, 15, "ITF 14 - GS1 14"},
    {4, 16, "Next 9"},

    {5, 2, "M&S BOC Long"},
    {5, 3, "M&S BOC Short"},
    {5, 4, "APEX Mod 23"},
    {5, 5, "Code 128 A"},
    {5, 7, "JC Penney"},
    {5, 8, "Code 128 B"},
    {5, 13, "SICI - SISAC"},
    {5, 14, "CIP13"},
    {5, kOther, "Code 128"},

    {6, 2, "Code 39 Dynix"},
    {6, 3, "Code 32"},
    {6, 4, "PZN7"},
    {6, 5, "HIBC Code 39"},
    {6, 6, "Dutch Pharmaceutical"},
    {6, 7, "Portugese Pharmaceutical"},
    {6, 8, "ACT 39"},
    {6, 9, "ALICE"},
    {6, 10, "Full Ascii C39"},
    {6, 11, "RSA CARL 39"},
    {6, 12, "Code 39 Ameritech MOD 10"},
    {6, 13, "Code 39 MSI MOD 10"},
    {6, 14, "PZN8"},
    {6, 15, "CIP7"},
    {6, kOther, "Code 39"},

    {7, 0, "GS1 128"},
    {7, 10, "EAN14 E128-UCC128"},
    {7, 11, "SSCC 14"},
    {7, 12, "SSCC 18"},
    {7, 14, "UCC/EAN128 Coupon"},
    {7, 15, "Comet EAN128"},

    {9, kOther, "Small EAN"},

    {10, 2, "GAP"},
    {10, 3, "NDC UPC 5-3-2"},
    {10, 4, "NDC UPC 4-4-2"},
    {10, 5, "NDC UPC 5-5"},
    {10, 6, "NDC UPC 5-5 Alt"},
    {10, kOther, "UPCA-UPC12-UCC12"},

    {11, kOther, "UPC E"},
    {12, kOther, "SICK"},
    {13, kOther, "M&S BEL"},
    {14, kOther, "ITF6 NoCheck"},

    {16, 0, "MS 7A"},
    {16, 1, "MS 7B"},
    {16, 4, "MS 7B"},
    {16, 3, "MS 7C"},
    {16, 5, "MS 8A"},
    {16, 6, "MS 8B"},
    {16, 7, "MS 8C"},

    {17, 0, "Laetus Standard"},
    {17, 1, "Laetus Mini"},
    {17, 2, "Laetus Bar Input"},

    {18, kOther, "ITF NC HALLMARK"},
    {19, kOther, "Code 11"},
    {20, kOther, "PLESSEY"},
    {21, 0, "2 OF 5 A"},
    {21, 1, "2 OF 5 B"},
    {21, 2, "2 OF 5 Matrix"},
    {22, kOther, "ITF ICELAND"},
    {23, kOther, "DUN 16"},
    {24, kOther, "ITF Ethel Austin"},
    {25, kOther, "MC"},
    {26, kOther, "Plus Code"},
    {28, kOther, "Code 93"},
    {29, kOther, "IKEA"},

    {30, 0, "Royal Mail"},
    {30, 1, "KIX NL"},
    {31, kOther, "Postnet ZIP 4+"},
    {32, kOther, "FIM"},

    {35, 0, "MSI"},
    {35, 1, "Belgian MSI"},
    {35, 2, "MSI 10-10"},

    {38, 0, "Datamatrix"},
    {38, 2, "GS1 Datamatrix"},
    {38, 3, "CIP13 Datamatrix"},
    {39, kOther, "Codablock F"},
    {40, 1, "GS1 QRCode"},
    {40, kOther, "QRCode"},
    {41, kOther, "Micro PDF417"},
    {42, 0, "PDF417"},
    {42, 1, "PDF417 BC"},
    {42, 2, "PDF417 Trunc"},
    {43, 1, "GS1 Aztec"},
    {43, 2, "Aztec Rune"},
    {43, kOther, "Aztec"},
    {44, kOther, "Code One"},
    {45, kOther, "Micro QRCode"},
};

// An exact variation wins at once; the kOther row is only remembered, so it may stand before or
// after the exact ones. Code 5 gives "JC Penney" for variation 7 and "Code 128" for the unlisted
// 6. Code 0 has no kOther row, so an unlisted variation gives nothing.
std::optional<std::string> tableName(int code, int variation) {
    const NameRow* fallback = nullptr;
    for (const NameRow& row : kNames) {
        if (row.code != code) continue;
        if (row.variation == variation) return std::string(row.name);
        if (row.variation == kOther) fallback = &row;
    }
    if (fallback != nullptr) return std::string(fallback->name);
    return std::nullopt;
}

// The book codes name their OCR font by whether the header font is the bar
// font family (same first letter) or not.
bool headerInBarFont() {
    // Byte 0 of a PString is its length and byte 1 its first character. The length tests keep a
    // leftover byte of an empty font name from being compared; an empty name on either side counts
    // as a different family.
    return ds.fontAbove[0] > 0 && ds.barFont[0] > 0 && ds.fontAbove[1] == ds.barFont[1];
}

// Names that depend on ds as well as on the pair, or are put together from parts. An empty result
// tells GetCodeActualText to try the table, so a variation with a fixed name belongs in kNames and
// must give nullopt here.
std::optional<std::string> composedName(int code, int v) {
    using C = CodeType;
    switch (code) {
        case C::kBook:
            if (v == BookVariation::kIsbnOcr) return headerInBarFont() ? "ISBN OCR B" : "ISBN OCR A";
            return std::nullopt;
        case C::kIssn:
            if (v == IssnVariation::kOcr) return headerInBarFont() ? "ISSN OCR B" : "ISSN OCR A";
            return std::nullopt;
        case C::kItf:
            if (v < ItfVariation::kNext) {  // named by the check digit
                // The table has no rows for the ITF variations below 2, so with an nCheck other
                // than 0 or 1 such a variation finds no name at all and the one shown before
                // stays.
                if (ds.nCheck == 0) return "ITF-UCC";
                if (ds.nCheck == 1) return "ITF NC";
            }
            return std::nullopt;
        case C::kCodabar: {
            std::string name = "Codabar";
            if (v == CodabarVariation::kFilm) name += " Film";
            // The words add up in this order: the film variation with nCheck 0 reads "Codabar Film
            // Dynix".
            if (v < CodabarVariation::kAmeritechMod10 && ds.nCheck == 0) name += " Dynix";
            if (v == CodabarVariation::kAmeritechMod10) name += " Ameritech Mod10";
            if (v == CodabarVariation::kMsiMod10) name += " MSI Mod10";
            return name;
        }
        case C::kMsShoe:
            // The form is taken from ds.variation, while v carries ds.variation1; the two are
            // separate fields.
            return ds.variation >= MsShoeForm::kTopBottom ? "M&S T&B" : "M&S Shoe";
        case C::kTelepen: {
            std::string name = "Telepen";
            if (v == TelepenVariation::kDynix) name += " Dynix";
            if (v == TelepenVariation::kLimerick) name += " Limerick";
            return name;
        }
        case C::kDataBar: {
            // Indexed by variation. The entries bring their own space where one is wanted, giving
            // "Databar14" but "Databar Limited". Entry 6 is empty and holds the place for the one
            // after it; a variation outside the list gives plain "Databar".
            static constexpr std::string_view kSuffix[] = {
                "14",       "14 Truncated", "14 Stacked", "14 Stacked Omni",
                " Limited", " Expanded",    "",           " Coupon"};
            std::string name = "Databar";
            if (v >= 0 && v < static_cast<int>(std::size(kSuffix))) name += kSuffix[v];
            return name;
        }
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Sizes.

void setSize(double siz, double hei) {
    ds.Siz = siz;
    ds.Hei = hei;
    // Presets that assign ds.Hei alone, such as the Laetus mini and SCC 14 ones, do not pass here
    // and leave BW as it is.
    ds.BW = 0;
}

// Presets of the 100 %, 33 mm group (ITF, Code 128, Code 39, GS1-128 and
// Laetus), in the order they apply.
void groupPresets(int code, int v) {
    using C = CodeType;
    if (code == C::kCode39 && v == Code39Variation::kCode32) setSize(26, 12);
    if (code == C::kCode39 &&
        (v == Code39Variation::kDutchPharmaceutical || v == Code39Variation::kPortuguesePharmaceutical))
        setSize(22, 15);
    if (code == C::kCode39 && (v == Code39Variation::kPzn7 || v == Code39Variation::kPzn8)) {
        setSize(80, 35);
        ds.customTeSize = ds.typeTextSize = 18;
    }
    if (code == C::kItf && (v == ItfVariation::kNext || v == ItfVariation::kIkea)) setSize(30, 15);
    if (code == C::kItf && (v == ItfVariation::kAccessorize10 || v == ItfVariation::kAccessorize12)) {
        setSize(28.8, 7);
        // The shorter Accessorize form goes without its text and the longer one with it, although
        // both share a size.
        ds.human = v == ItfVariation::kAccessorize10 ? 0 : 1;
    }
    if (code == C::kCode128 && v == Code128Variation::kJcPenney) setSize(38, 12);
    if (code == C::kGs1128 && v == Gs1128Variation::kCoupon) setSize(50, 26);
    if (code == C::kLaetusPharmacode && v == LaetusVariation::kStandard) {
        setSize(100, 22);
        ds.human = 0;
    }
    // Only the height changes; Siz stays as applySize set it from the type's row.
    if (code == C::kLaetusPharmacode && v == LaetusVariation::kMini) ds.Hei = 13;
    if (code == C::kCode128 && v == Code128Variation::kSici) {
        setSize(40, 25);
        ds.extraMargin = 10;
    }
    if (code == C::kGs1128 && v == Gs1128Variation::kComet) {
        setSize(120, 60);
        ds.customTeSize = ds.typeTextSize = 22;
        ds.para = 1;
        ds.end_bars = 1;
        ds.line = 4.0;
        ds.non_light = 1;
        ds.extraMargin = 20;
    }
    if (code == C::kItf && v == ItfVariation::kScc14) ds.Hei = 50;
    if (code == C::kItf && v == ItfVariation::kTextAbove) {
        ds.attTop = 1;
        ds.non_light = 0;
        // Rewrites the choice in ds itself. defaults runs first in GetCodeText, so the length,
        // name and presets that follow see the plain form, and attTop is what remains of the
        // text-above choice. A second call of defaults would clear attTop, because the variation
        // is plain by then.
        ds.variation1 = ItfVariation::kPlain;
    }
}

// The type's size from the table, then the presets of its variations.
void applySize(int code, int v) {
    using C = CodeType;
    const CodeTypeTraits& type = codeType(code);
    // A number below the catalogue keeps the size; one above it takes the
    // size of the numbers from 43 up (the row of the numbers outside).
    if (type.siz != kKeepSize && code >= 0) setSize(type.siz, type.hei);
    // The variation sizes must follow the type's own size, which would otherwise overwrite them.
    if (code == C::kEan13 && v == Ean13Variation::kZerana) setSize(80, 15);
    if (code == C::kEan13 && v == Ean13Variation::kDebenhams) setSize(100, 15);
    // defaults has set gBaseAdjust to 0 just before, so variations outside this range are left
    // without an adjustment.
    if (code == C::kUpcA && v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55) ds.gBaseAdjust = -6.0;
    // Must come before groupPresets, which sets typeTextSize to 18 for PZN and 22 for Comet;
    // cleared afterwards, those sizes would be lost.
    ds.typeTextSize = 0;
    ds.typeInset = 0;
    groupPresets(code, v);
    constexpr int kSmallForm = 1;  // variation 1 of these five types is printed at 48 %
    if (v == kSmallForm && isOneOf(code, {C::kMsBel, C::kMsShoe, C::kCode11, C::kPlessey, C::kMsi}))
        setSize(48, 15);
    if (code == C::kItfEthelAustin) ds.non_light = 0;
    // Telepen keeps the size the user had.
    if (code == C::kTelepen && v >= TelepenVariation::kTextAboveFrom) ds.attTop = 1;
    if (code == C::kDataBar && v == DataBarVariation::kCoupon) {
        setSize(100, 26.6);
        ds.human = 1;
    }
}

// ---------------------------------------------------------------------------
// Type presets.

void setFont(PString& font, std::string_view name) {
    pstrSet(font, name);
}
void setFont(PString& font, const PString& from) {
    pstrSet(font, pstrView(from));
}

// Fills the control on screen only; ds.chMainCode is not touched here. GetCodeText has emptied the
// field by then, so the example or prefix becomes its whole content.
void setCodeField(const char* text) {
    TESetText(text, static_cast<std::int64_t>(std::string_view(text).size()), kItemCodeField);
}

void ean13Presets(int v) {
    if (v == Ean13Variation::kLittlewoods) {
        ds.insetAmount += 2;
    } else if (v == Ean13Variation::kZerana) {
        setFont(ds.fontBelow, "Helvetica-Bold");
    } else if (v == Ean13Variation::kDebenhams) {
        ds.insetAmount += 2;
        setFont(ds.fontBelow, ds.gHelvetica);
        setCodeField("2200");
    } else {
        setFont(ds.fontBelow, ds.defFont);
        if (v == Ean13Variation::kPresscode414) setCodeField("414");
        if (v == Ean13Variation::kPresscode419) setCodeField("419");
    }
}

// ISBN, ISMN and ISSN: the header in OCR-A or the default font.
void bookPresets(int v) {
    if (v > BookVariation::kIsbnOcr && v != BookVariation::kIsbn13Ocra)
        setFont(ds.fontAbove, ds.defFont);
    else
        setFont(ds.fontAbove, "OCRA");
}

void ean8Presets(int v) {
    if (v == Ean8Variation::kAsda)
        setFont(ds.fontBelow, ds.gHelvetica);
    else if (v == Ean8Variation::kWickes)
        setCodeField("2");
    else
        setFont(ds.fontBelow, ds.defFont);
}

// ITF and the ITF ICELAND and DUN 16 forms.  ITF ICELAND becomes ITF; DUN 16
// keeps its number, which brings back its name, its data length and its
// typed check digit wherever the design goes (a saved design, a restart):
// the build dispatcher builds it as ITF.
void itfPresets(int code, int v) {
    using C = CodeType;
    ds.chSpace = 0;
    if (code == C::kItf &&
        (v == ItfVariation::kNext || v == ItfVariation::kAccessorize10 || v == ItfVariation::kIkea))
        setFont(ds.fontBelow, ds.gHelvetica);
    if (code == C::kItf && v == ItfVariation::k3551) ds.chSpace = 1;
    // Tested without the code, so this variation number has the same effect in all three types
    // that come here.
    if (v == ItfVariation::kPeacocks) setCodeField("0");
    if (v == ItfVariation::kScc14) setFont(ds.fontBelow, ds.defFont);
    ds.ratio = 5;
    // For ITF itself this changes nothing; for ITF ICELAND it is the fold. GetCodeText has fetched
    // the name before this point, so the pop-up still reads "ITF ICELAND" while ds.code already
    // says ITF.
    if (code != C::kDun16) ds.code = C::kItf;
}

// Code 128 and GS1-128.
void code128Presets(int code, int v) {
    // The first and the OCR-B variations are tested by number alone and so hold for both types.
    // SICI is tied to Code 128, since GS1-128 numbers its variations on its own.
    if (v == Code128Variation::kBarFontText)
        setFont(ds.fontBelow, ds.defFont);
    else if ((code == CodeType::kCode128 && v == Code128Variation::kSici) || v == Code128Variation::kOcrbText)
        setFont(ds.fontBelow, "OCRB");
    else
        setFont(ds.fontBelow, ds.gHelvetica);
}

// Code 32 and the PZN forms get a starting text and a font of their own, HIBC a leading "+" with
// the common font. CIP7 matches no branch and keeps whatever font the text had before.
void code39Presets(int v) {
    if (v == Code39Variation::kCode32) {
        setCodeField("A");
        setFont(ds.fontBelow, "OCRA");
    } else if (v == Code39Variation::kPzn7 || v == Code39Variation::kPzn8) {
        setCodeField("PZN-");
        setFont(ds.fontBelow, "Courier-New-Bold");
    } else if (v != Code39Variation::kCip7) {
        if (v == Code39Variation::kHibc) setCodeField("+");
        setFont(ds.fontBelow, ds.gHelvetica);
    }
}

void upcAPresets(int v) {
    if (v >= UpcAVariation::kGap && v <= UpcAVariation::kNdc55)
        setFont(ds.fontBelow, ds.gHelvetica);
    else
        setFont(ds.fontBelow, ds.defFont);
}

void itf6Presets() {
    ds.ratio = 5;
    setFont(ds.fontAbove, ds.defFont);
    ds.chSpace = 0;
}

// ITF NC HALLMARK becomes plain ITF without text.
void hallmarkPresets(int v) {
    if (v == ItfVariation::kPeacocks) setCodeField("0");
    // An nCheck of 1 means that no check digit is added, which is how getCodeLen reads it. The
    // test uses the parameter v, because ds.variation1 is overwritten a few lines below.
    ds.nCheck = (v == ItfVariation::kPeacocks || v == ItfVariation::kPeacocksNew) ? 0 : 1;
    ds.ratio = 5;
    ds.chSpace = 0;
    ds.code = CodeType::kItf;
    ds.variation1 = ItfVariation::kPlain;
    ds.human = 0;
}

void ethelAustinPresets() {
    ds.ratio = 5;
    // Unlike HALLMARK and IKEA, this type keeps its own number in ds.code, and with it its own
    // name and its length of 15.
    ds.nCheck = 1;
    ds.chSpace = 0;
}

// IKEA becomes the IKEA form of ITF.
void ikeaPresets() {
    ds.ratio = 5;
    ds.chSpace = 0;
    // After this fold a later getCodeLen(ds.code) takes the IKEA branch of ITF and gives 10: nine
    // digits and one more because nCheck is 1.
    ds.code = CodeType::kItf;
    ds.variation1 = ItfVariation::kIkea;
    ds.nCheck = 1;
    ds.human = 0;
    ds.non_light = 0;
}

// The presets of choosing `code` in variation v: fonts, example texts,
// options, and the folds of the ITF forms into code 4.
void applyTypePresets(int code, int v) {
    using C = CodeType;
    // code and v are copies taken by the caller, so a preset may rewrite ds.code and ds.variation1
    // without changing the branch taken. Types that reach the default case keep the fonts and
    // options already in ds.
    switch (code) {
        case C::kEan13:
            ean13Presets(v);
            break;
        case C::kBook:
        case C::kIssn:
            bookPresets(v);
            break;
        case C::kEan8:
            ean8Presets(v);
            break;
        case C::kItf:
        case C::kItfIceland:
        case C::kDun16:
            itfPresets(code, v);
            break;
        case C::kCode128:
        case C::kGs1128:
            code128Presets(code, v);
            break;
        case C::kCode39:
            code39Presets(v);
            break;
        case C::kUpcA:
            upcAPresets(v);
            break;
        case C::kItf6:
            itf6Presets();
            break;
        case C::kItfHallmark:
            hallmarkPresets(v);
            break;
        case C::kItfEthelAustin:
            ethelAustinPresets();
            break;
        case C::kIkea:
            ikeaPresets();
            break;
        case C::kRoyalMail:
            setFont(ds.fontBelow,
                    v == PostalVariation::kKix ? pstrView(ds.gHelvetica) : pstrView(ds.defFont));
            break;
        case C::kMsi:
            // The other MSI variations leave the font as it was.
            if (v == MsiVariation::kBelgian) setFont(ds.fontBelow, ds.gHelvetica);
            break;
        case C::kDataBar:
            setFont(ds.fontBelow,
                    v == DataBarVariation::kCoupon ? pstrView(ds.defFont) : pstrView(ds.gHelvetica));
            break;
        default:
            break;
    }
}

// The integer at the start of a length field, read in decimal (leading zeros
// are not octal), clamped to what chMainCode can hold.
std::optional<std::int64_t> parseLength(std::string_view text) {
    // Blanks, one sign and digits are read and the rest is ignored: " 012" gives 12 and "7x" gives
    // 7, while "abc" or a lone "-" gives no number.
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = static_cast<std::int64_t>(kMainCodeSize) - 1;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping inside the loop keeps a long run of digits from overflowing. The limit is one
        // below the size of chMainCode, which leaves a byte for the NUL.
        if (value > kMax) value = kMax;
    }
    // A negative number still counts as a number, of value 0, so ProcessCodeLength handles "-5"
    // like "0".
    return negative ? 0 : value;
}

}  // namespace

int GetCodeText() {
    // The fields are emptied before the presets run, since applyTypePresets may put an example
    // text into the code field.
    TESetText("", 0, kItemAddOnField);
    TESetText("", 0, kItemCodeField);
    // Comes before the other steps because it may rewrite ds.variation1, which the length, the
    // name and the presets all read.
    defaults();
    getCodeLen(ds.code);
    GetCodeActualText();
    applyTypePresets(ds.code, ds.variation1);
    // A PString carries a length and need not end in a NUL, so it is copied to get a C string.
    // Done after the presets, so the pop-up shows the font they chose.
    const std::string font(pstrView(ds.fontBelow));
    TESetPopup(font.c_str(), static_cast<std::int64_t>(font.size()), kItemTextFont);
    return 0;
}

int defaults() {
    // These fields return to neutral before applySize, which sets attTop and gBaseAdjust only for
    // certain types; otherwise the values of the previous type would linger.
    ds.BWidthRed = 0;
    ds.attTop = 0;
    ds.gBaseAdjust = 0.0;
    applySize(ds.code, ds.variation1);
    // The cast drops the fraction: the 28.8 of the Accessorize forms gives a cLength of 28, while
    // Siz keeps 28.8.
    ds.cLength = static_cast<std::int32_t>(ds.Siz);
    ds.cuHei = ds.Hei;
    return 0;
}

int GetCodeActualText() {
    const int code = ds.code;
    const int v = ds.variation1;
    std::optional<std::string> name = composedName(code, v);
    if (!name) name = tableName(code, v);
    // When neither source knows the pair, ds.TeF keeps its old text and the pop-up is set to that
    // again.
    if (name) copyText(ds.TeF, *name);
    if (code == CodeType::kItf) ds.ratio = 5;
    const std::string_view shown = textOf(ds.TeF);
    const std::string text(shown);
    TESetPopup(text.c_str(), static_cast<std::int64_t>(text.size()), kItemCodeTypePopup);
    return 0;
}

// Returns only the code, not the variation. A name that occurs twice gives the earlier row: "IKEA"
// gives 4, from the ITF rows, and not 29.
std::int32_t codeTypeOfDisplayName(std::string_view name) {
    for (const NameRow& row : kNames)
        if (row.name == name) return row.code;
    // The composed names: by font, check digit or form, and the families
    // that add a form's word to their own name.
    using C = CodeType;
    struct Composed {
        std::string_view name;
        std::int32_t code;
        bool prefix;
    };
    static constexpr Composed kComposed[] = {
        {"ISBN OCR A", C::kBook, false}, {"ISBN OCR B", C::kBook, false}, {"ISSN OCR A", C::kIssn, false},
        {"ISSN OCR B", C::kIssn, false}, {"ITF-UCC", C::kItf, false},     {"ITF NC", C::kItf, false},
        {"M&S Shoe", C::kMsShoe, false}, {"M&S T&B", C::kMsShoe, false},  {"Codabar", C::kCodabar, true},
        {"Telepen", C::kTelepen, true},  {"Databar", C::kDataBar, true},
    };
    // Families marked prefix accept any ending, so "Codabar Film Dynix" gives Codabar; the others
    // must match exactly. The table is searched first, so a full table name takes precedence over
    // a prefix.
    for (const Composed& c : kComposed)
        if (c.prefix ? name.starts_with(c.name) : name == c.name) return c.code;
    return -1;
}

std::int64_t getCodeLen(std::int32_t code) {
    // Only the code comes from the argument; the variation and the check setting come from ds.
    // Asking about a code other than ds.code therefore mixes it with the current variation.
    const int v = ds.variation1;
    const bool noCheck = ds.nCheck == 1;
    // 0 stays for types and variations that set no length below, such as Code 128 or plain Code
    // 39.
    std::int64_t len = 0;
    using C = CodeType;
    switch (code) {
        case C::kEan13:
        case C::kPlusCode:
            // The data digits only; the thirteenth digit of an EAN-13 is its check digit.
            len = 12;
            break;
        case C::kBook:
            len = (v == BookVariation::kIsbn13 || v == BookVariation::kIsbn13Ocra) ? 12 : 9;
            break;
        case C::kIssn:
            len = 9;
            break;
        case C::kEan8:
            len = v == Ean8Variation::kWhs6 ? 5 : 7;
            break;
        case C::kItf:
            // Without an added check digit the user types it, so the length grows by one: 14
            // instead of 13 here, and 26 instead of 25 for the ITF forms not listed.
            if (v == ItfVariation::kEan14 || v == ItfVariation::kScc14 || v == ItfVariation::kGs1Itf14)
                len = noCheck ? 14 : 13;
            else if (v == ItfVariation::kNext || v == ItfVariation::kIkea)
                len = 9 + (noCheck ? 1 : 0);
            else if (v == ItfVariation::kAccessorize10)
                len = 10 + (noCheck ? 1 : 0);
            else
                len = 25 + (noCheck ? 1 : 0);
            break;
        case C::kCode39:
            if (v == Code39Variation::kDutchPharmaceutical || v == Code39Variation::kAmeritechMod10)
                len = 13;
            else if (v == Code39Variation::kPortuguesePharmaceutical)
                len = 7;
            break;
        case C::kGs1128:
            if (v == Gs1128Variation::kEan14 || v == Gs1128Variation::kSscc14)
                len = 13;
            else if (v == Gs1128Variation::kSscc18)
                len = 17;
            break;
        case C::kCodabar:
            len = 13;
            break;
        case C::kSmallEan:
        case C::kSickPharmacode:
        case C::kMs7:
        case C::kLaetusPharmacode:
            len = 7;
            break;
        case C::kUpcA:
        case C::kUpcE:
            // UPC E shares this test, so its variation numbers are compared with the UPC-A ones:
            // 10 digits within the NDC range, otherwise 11.
            len = (v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55Alt) ? 10 : 11;
            break;
        case C::kMsBel:
            len = 19;
            break;
        case C::kItf6:
            len = 5;
            break;
        case C::kMsShoe:
            len = 10;
            break;
        case C::kDun16:
        case C::kItfEthelAustin:
            len = 15;
            break;
        case C::kMsi:
            len = v == MsiVariation::kBelgian ? 6 : 0;
            break;
        case C::kTelepen:
            len = v == TelepenVariation::kDynix ? 13 : v == TelepenVariation::kLimerick ? 6 : 0;
            break;
        default:
            break;
    }
    // The result is also stored, so even a call made just to ask for a length changes the design.
    ds.gglen = static_cast<std::int32_t>(len);
    return len;
}

void ResetBarcodeDefaults() {
    copyText(ds.chMainCode, "");
    ds.len1 = 0;
    copyText(ds.chAddCode, "");
    ds.len2 = 0;
    // Must be set before defaults, which takes the size from ds.code.
    ds.code = CodeType::kEan13;
    defaults();
    ds.human = 1;
    ds.non_light = 1;
}

void ProcessCodeLength(std::int32_t item) {
    char text[256] = {};
    // 254 is the most text bytes wanted; the NUL at text[254] still lies inside the 256.
    GetWindowText(item, text, 254);
    text[254] = 0;
    const std::optional<std::int64_t> number = parseLength(textOf(text));
    if (!number) return;  // no number in the field: the length stays
    // A typed 0 does not wipe a length already in force unless curIteTyp is 4: with len1 at 12,
    // "0" leaves len1 alone and sets gglen back to 12. With len1 at 0, or curIteTyp at 4, the 0 is
    // stored below.
    if (ds.curIteTyp != 4 && *number == 0 && ds.len1 != 0) {
        ds.gglen = static_cast<std::int32_t>(ds.len1);
        return;
    }
    // The three lengths are set together so that they agree after a typed number.
    ds.len1 = *number;
    ds.len11 = *number;
    ds.gglen = static_cast<std::int32_t>(*number);
}

}  // namespace ludmark
