// The code-type table: every row against the facts the catalogue and the
// drawing held before there was a table.  The sets and numbers below are typed
// from those (which types draw as a matrix, which carry add-on digits, the
// sizes of the catalogue ...), never read from the table under test.
#include "symbology/core/code_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ludmark {
namespace {

using Codes = std::set<int>;

// Every number but the ones listed.
Codes allBut(const Codes& out) {
    // Works over the whole number range 0 to 45, so allBut({0, 1}) gives the 44 numbers 2 to 45. A
    // listed number outside that range changes nothing.
    Codes in;
    for (int c = 0; c < 46; ++c)
        if (!out.contains(c)) in.insert(c);
    return in;
}

// The row that codeType(c) returns must carry c as its own code. A row added, dropped or swapped
// in the wrong place would otherwise give a type the traits of its neighbour without any other
// sign.
TEST(CodeTypes, EachRowIsTheRowOfItsNumber) {
    for (int c = 0; c < 46; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(codeType(c).code, c);
        EXPECT_FALSE(codeType(c).family.empty());
    }
    // A number outside the catalogue (a damaged design) gets the neutral row.
    for (int c : {-1, 46, 255, 1 << 30}) {
        // The probes lie on both sides of the range: -1 and 46 just miss it, 255 and 1 << 30 are
        // far above it. The lookup therefore needs a check at each end before it picks a row.
        SCOPED_TRACE(c);
        // The neutral row shows itself by code -1. Callers may pass on its traits without a range
        // check of their own, because it is neither matrix nor two-dimensional and has no width
        // rule.
        EXPECT_EQ(codeType(c).code, -1);
        EXPECT_FALSE(isMatrixCode(c));
        EXPECT_FALSE(isTwoDimensionalCode(c));
        EXPECT_EQ(codeType(c).width, WidthRule::kNone);
    }
}

// These numbers live on in stored settings, so renumbering a constant would turn a saved design
// into another code type. The expected values are written as literals for that reason.
TEST(CodeTypes, TheConstantsNameTheCatalogueNumbers) {
    // A few of each kind, as the menus and the stored settings number them.
    EXPECT_EQ(CodeType::kEan13, 0);
    EXPECT_EQ(CodeType::kItf, 4);
    EXPECT_EQ(CodeType::kUpcA, 10);
    EXPECT_EQ(CodeType::kIkea, 29);
    EXPECT_EQ(CodeType::kDataBar, 37);
    EXPECT_EQ(CodeType::kDataMatrix, 38);
    EXPECT_EQ(CodeType::kMicroQr, 45);
    // One more than the last number, 45, and the same 46 that ends the loops in these tests. A new
    // code type has to change both, and needs its own entries in the tables below.
    EXPECT_EQ(CodeType::kCount, 46);
    EXPECT_EQ(Ean13Variation::kPeacocks, 12);
    EXPECT_EQ(Ean13Variation::kPresscode419, 257);
    // Variation numbers belong to their code type: 14 is kIkea for ITF and kCoupon for GS1-128. A
    // variation therefore says nothing until the code is known.
    EXPECT_EQ(ItfVariation::kIkea, 14);
    EXPECT_EQ(Gs1128Variation::kCoupon, 14);
    EXPECT_EQ(Code39Variation::kFullAscii, 10);
    EXPECT_EQ(DataBarVariation::kCoupon, 7);
    EXPECT_EQ(AztecVariation::kRunes, 2);
}

// Each trait and the numbers that have it.
TEST(CodeTypes, TraitSets) {
    struct Row {
        const char* trait;
        // A plain function pointer is enough because the lambdas in the table capture nothing. One
        // that captured a local variable would not convert to it and would not compile.
        bool (*has)(int code);
        Codes codes;
    };
    // The sets overlap on purpose. Numbers 41 and 42 are two-dimensional but not matrix symbols,
    // while 39, with its stacked rows, is in neither set. Where nearly all numbers have a trait,
    // allBut lists the exceptions instead.
    const Row rows[] = {
        {"matrix symbol", [](int c) { return isMatrixCode(c); }, {38, 40, 43, 44, 45}},
        {"two-dimensional", [](int c) { return isTwoDimensionalCode(c); }, {38, 40, 41, 42, 43, 44, 45}},
        {"PDF417 block", [](int c) { return codeType(c).shape == SymbolShape::kPdf417; }, {41, 42}},
        {"DataBar block", [](int c) { return codeType(c).shape == SymbolShape::kDataBar; }, {37}},
        {"stacked rows", [](int c) { return codeType(c).shape == SymbolShape::kStackedRows; }, {39}},
        {"postal bands", [](int c) { return codeType(c).shape == SymbolShape::kPostalBands; }, {30, 31}},
        {"small EAN", [](int c) { return codeType(c).shape == SymbolShape::kSmallEan; }, {9}},
        {"add-on digits", [](int c) { return codeType(c).addOnDigits; }, {0, 1, 2, 10, 11, 25, 26, 27}},
        {"built-in text", [](int c) { return codeType(c).builtinText; }, {16, 25}},
        {"text may stand above", [](int c) { return codeType(c).textAbove; },
         allBut({0, 1, 2, 3, 10, 11, 16, 25, 26, 27, 30, 31, 32})},
        {"light-margin marks", [](int c) { return codeType(c).lightMarks; },
         allBut({0, 1, 2, 3, 10, 11, 16, 25, 26})},
        {"collected text line",
         [](int c) { return codeType(c).humanLine == HumanLine::kCollected; },
         {4, 5, 6, 7, 8, 17, 19, 20, 21, 23, 24, 28, 30, 35, 36}},
        {"20-point text", [](int c) { return hasBigText(c); }, {4, 5, 6, 7, 8, 12, 17}},
        {"glyph text in Datamatrix",
         [](int c) { return codeType(c).glyphFont == "Datamatrix"; },
         {38, 40, 44, 45}},
        {"bars-only text Siz / 10",
         [](int c) { return codeType(c).barsOnlyText == BarsOnlyText::kTenthOfSize; },
         {0, 1, 2, 3, 10, 11, 13, 15, 16, 19, 20, 21, 25, 26, 27, 28, 35, 36}},
        {"bars-only text none",
         [](int c) { return codeType(c).barsOnlyText == BarsOnlyText::kNone; },
         {30, 31, 32}},
        {"glyph step at most 3",
         [](int c) { return codeType(c).maxGlyphStep == 3; },
         {0, 1, 2, 3, 5, 7, 8, 10, 11, 13, 15}},
        {"built as ITF", [](int c) { return codeType(c).buildsAs == CodeType::kItf; }, {4, 18, 22, 29}},
        {"size kept", [](int c) { return codeType(c).siz == kKeepSize; }, {36, 37}},
        {"free text",
         [](int c) { return codeType(c).freeText; },
         {5, 6, 7, 17, 19, 28, 30, 38, 39, 40, 41, 42, 43, 44, 45}},
    };
    for (const Row& r : rows) {
        for (int c = 0; c < 46; ++c) {
            // The comparison below is between two bools, so a failure alone would print only true
            // against false. The trace adds the trait and the code number.
            SCOPED_TRACE(std::string(r.trait) + ", code " + std::to_string(c));
            // Checks both directions: a number in the set must have the trait, and a number left
            // out must not. Giving a trait to one more type therefore fails here until its set is
            // extended.
            EXPECT_EQ(r.has(c), r.codes.contains(c));
        }
    }
}

// The numbers of every row: the catalogue's size and height, the height the
// height menu works out, the glyph width factor, the automatic text size and
// the nominal-width formula.
TEST(CodeTypes, NumbersOfEveryRow) {
    using W = WidthRule;
    // Field order is the column order of the table below. The stored height and the menu height
    // are separate columns because they can differ: code 24 has 15 and 30, code 29 has 14 and 33.
    struct Row {
        int code;
        double siz, hei, menuHeight, factor;
        int textPoints;
        WidthRule width;
    };
    // Short name to keep the columns narrow. It stands in both the size and the height of codes 36
    // and 37, whose menu height is still a real 15.
    constexpr double K = kKeepSize;
    // Read a row from left to right: code 5 has size 100, both heights 33, glyph width factor 2,
    // 20-point text and the kCode128 width formula.
    const Row rows[] = {
        {0, 100, 26.26, 26.26, 1, 10, W::kEan13},
        {1, 100, 26.26, 26.26, 1, 10, W::kEan13},
        {2, 100, 26.26, 26.26, 1, 10, W::kEan13},
        {3, 100, 22, 22, 1, 10, W::kEan8},
        {4, 100, 33, 33, 1, 20, W::kInterleaved},
        {5, 100, 33, 33, 2, 20, W::kCode128},
        {6, 100, 33, 33, 1, 20, W::kCode39},
        {7, 100, 33, 33, 2, 20, W::kCode128},
        {8, 100, 33, 33, 1, 20, W::kCodabar},
        {9, 100, 5, 5, 1, 10, W::kEan8},
        {10, 100, 26.26, 26.26, 1, 10, W::kUpcA},
        {11, 100, 26.26, 26.26, 1, 10, W::kUpcE},
        {12, 100, 33, 33, 1, 20, W::kPharmacode},
        {13, 100, 15, 15, 1, 10, W::kMsBel},
        {14, 100, 10, 10, 1, 5, W::kInterleaved},
        {15, 100, 15, 15, 1, 10, W::kMsShoe},
        {16, 100, 22, 22, 1, 10, W::kEan8},
        {17, 100, 33, 33, 1, 20, W::kPharmacode},
        {18, 60, 56, 0, 1, 10, W::kNone},
        {19, 100, 15, 0, 0.5, 10, W::kCode11},
        {20, 100, 15, 15, 0.5, 10, W::kPlessey},
        {21, 100, 15, 0, 0.5, 10, W::kTwoOfFive},
        {22, 100, 96, 0, 1, 10, W::kNone},
        {23, 100, 33, 33, 1, 10, W::kInterleaved},
        {24, 50, 15, 30, 0.5, 10, W::kInterleaved},
        {25, 100, 12, 12, 1, 10, W::kEan13},
        {26, 100, 26.26, 26.26, 1, 10, W::kEan13},
        {27, 100, 15, 0, 1, 10, W::kEan13},
        {28, 100, 22, 22, 0.5, 10, W::kCode93},
        {29, 50, 14, 33, 1, 10, W::kNone},
        {30, 50, 10, 10, 0.5, 10, W::kNone},
        {31, 50, 3, 6, 0.5, 10, W::kNone},
        {32, 100, 33, 33, 0.5, 10, W::kNone},
        {33, 100, 15, 0, 1, 10, W::kNone},
        {34, 100, 15, 0, 1, 10, W::kMsShoe},
        {35, 100, 15, 15, 0.5, 10, W::kMsi},
        {36, K, K, 15, 0.5, 10, W::kTelepen},
        {37, K, K, 15, 1, 10, W::kNone},
        {38, 100, 10, 0, 1, 10, W::kDataMatrixOption},
        {39, 100, 10, 0, 0.5, 10, W::kNone},
        {40, 100, 15, 0, 1, 10, W::kNone},
        {41, 100, 15, 0, 1, 10, W::kNone},
        {42, 100, 40, 0, 1, 10, W::kNone},
        {43, 100, 15, 0, 1, 10, W::kNone},
        {44, 100, 15, 0, 1, 10, W::kNone},
        {45, 100, 15, 0, 1, 10, W::kNone},
    };
    // The loop visits just the rows typed here, so a forgotten one would go unchecked without this
    // count. The assertion ends the test at once, before a partial table is compared.
    ASSERT_EQ(std::size(rows), 46u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const CodeTypeTraits& t = codeType(r.code);
        EXPECT_EQ(t.code, r.code);
        // Compares doubles within a few units in the last place, so decimals such as 26.26 need no
        // tolerance of their own. The marker kKeepSize passes through the same comparison as an
        // ordinary number.
        EXPECT_DOUBLE_EQ(t.siz, r.siz);
        EXPECT_DOUBLE_EQ(t.hei, r.hei);
        EXPECT_DOUBLE_EQ(t.menuHeight, r.menuHeight);
        EXPECT_DOUBLE_EQ(t.moduleFactor, r.factor);
        EXPECT_EQ(t.textPoints, r.textPoints);
        EXPECT_EQ(t.width, r.width);
    }
}

TEST(CodeTypes, IsOneOf) {
    EXPECT_TRUE(isOneOf(CodeType::kUpcA, {CodeType::kEan13, CodeType::kUpcA}));
    EXPECT_FALSE(isOneOf(CodeType::kUpcE, {CodeType::kEan13, CodeType::kUpcA}));
    EXPECT_FALSE(isOneOf(0, {}));
}

}  // namespace
}  // namespace ludmark
