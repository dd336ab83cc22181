// The code-type catalogue: display names, data lengths, sizes and the presets
// applied when a code type is chosen.  Expected values are the catalogue's
// published entries, typed here row by row.
#include "symbology/core/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

// A stand-in for a window control: keeps its text.
class FakeControl : public platform::Control {
   public:
    std::string text() const override { return text_; }
    void setText(std::string_view utf8) override { text_ = std::string(utf8); }
    std::string title() const override { return text_; }
    void setTitle(std::string_view utf8) override { text_ = std::string(utf8); }
    // The selection is an empty one at the end of the text, which is why replaceSelection()
    // appends and setSelection() has nothing to do.
    platform::TextRange selection() const override { return {text_.size(), text_.size()}; }
    void setSelection(platform::TextRange) override {}
    void replaceSelection(std::string_view utf8) override { text_ += std::string(utf8); }

   private:
    std::string text_;
};

// Puts fake controls behind the catalogue's services, so a test can see both results of a call:
// the values in the global design state ds and the texts shown in the fields. A test sets ds,
// calls a catalogue function directly or through choose(), then reads ds and field(). Values a
// test does not set carry over from one call to the next within that test.
class Catalogue : public test::DesignFixture {
   protected:
    void SetUp() override {
        test::DesignFixture::SetUp();
        // The controls_[item] lookup creates the control on first use. A std::map does not move
        // its entries when others are added, so the registry may go on referring to each one.
        for (std::int32_t item : {kItemCodeTypePopup, kItemTextFont, kItemAddOnField, kItemCodeField,
                                  kItemSerialLength, kItemImportLength})
            ASSERT_TRUE(registry_.add(static_cast<platform::DialogItemNumber>(item), controls_[item]));
        // The services hold the address of registry_, so it is filled first and must outlive
        // scoped_.
        scoped_.emplace(test::servicesWith(&Services::controls, &registry_));
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the services let go of the registry before the
        // base fixture is torn down.
        scoped_.reset();
        test::DesignFixture::TearDown();
    }

    // An item that SetUp did not register reads as "", because the lookup creates an empty control
    // for it. A test of a further field must add its item to the list in SetUp, or an expected ""
    // would pass without proving anything.
    std::string field(std::int32_t item) { return controls_[item].text(); }
    void setField(std::int32_t item, std::string_view text) { controls_[item].setText(text); }

    // Chooses a code type as the menus do.
    void choose(int code, int variation) {
        // GetCodeText() takes its choice from ds, so both numbers must be set before the call. It
        // may change them as well: choosing 29 ends with code 4 and variation 14. Tests that care
        // about the outcome read ds afterwards and do not rely on the arguments.
        ds.code = code;
        ds.variation1 = variation;
        GetCodeText();
    }

   private:
    // Members are destroyed in reverse order of declaration, so the controls go last, after the
    // registry that refers to them. Keep this order when adding members.
    std::map<std::int32_t, FakeControl> controls_;
    platform::ControlRegistry registry_;
    std::optional<ScopedServices> scoped_;
};

std::string_view tef() {
    return textOf(ds.TeF);
}

// ---------------------------------------------------------------------------
// Display names.

TEST_F(Catalogue, DisplayNames) {
    // The name depends on three values together. For ITF, variation 0 is "ITF-UCC" with nCheck 0
    // and "ITF NC" with nCheck 1; for Codabar, the same change of nCheck takes "Dynix" off the
    // name.
    struct Row {
        int code;
        int variation;
        int nCheck;
        const char* name;
    };
    // Several pairs may share a name: code 5 is "Code 128" for variations 0, 1, 6 and 25. IKEA is
    // listed under 29 and under 4 with variation 14, since GetCodeActualText() can be asked for
    // either number.
    const Row rows[] = {
        {0, 0, 0, "EAN-UCC 13"},
        {0, 1, 0, "Littlewoods"},
        {0, 2, 0, "Zerana 13"},
        {0, 3, 0, "Debenhams"},
        {0, 4, 0, "WPC 13"},
        {0, 5, 0, "JAN 13"},
        {0, 6, 0, "Halfords"},
        {0, 7, 0, "Coty 5"},
        {0, 8, 0, "Coty 6"},
        {0, 9, 0, "CADW"},
        {0, 10, 0, "Coty 6-2"},
        {0, 11, 0, "EAN Text Above"},
        {0, 12, 0, "Peacocks EAN 13"},
        {0, 13, 0, "Philip Morris 13"},
        {0, 255, 0, "EAN 13 Text Below Addon"},
        {0, 256, 0, "EAN Presscode 414"},
        {0, 257, 0, "EAN Presscode 419"},
        {1, 0, 0, "ISBN OCR B"},  // header font starts like the bar font "LudmarkAB"
        {1, 1, 0, "ISBN -OCRB Type K"},
        {1, 2, 0, "ISMN"},
        {1, 3, 0, "ISBN-13"},
        {1, 4, 0, "ISBN-13-10"},
        {1, 5, 0, "ISBN-13 OCRA"},
        {2, 0, 0, "ISSN OCR B"},
        {2, 1, 0, "ISSN No Text"},
        {2, 255, 0, "ISSN Text Below Addon"},
        {3, 0, 0, "EAN-UCC 8"},
        {3, 1, 0, "WHS 6"},
        {3, 2, 0, "Wickes 8"},
        {3, 3, 0, "Woolworth 8"},
        {3, 4, 0, "ASDA 8"},
        {3, 5, 0, "WPC 8"},
        {3, 6, 0, "JAN 8"},
        {3, 7, 0, "Peacocks EAN 8"},
        {3, 8, 0, "Primark 7"},
        {4, 0, 0, "ITF-UCC"},
        {4, 1, 0, "ITF-UCC"},
        {4, 0, 1, "ITF NC"},
        {4, 1, 1, "ITF NC"},
        {4, 2, 0, "Next"},
        {4, 3, 0, "ITF Space"},
        {4, 4, 0, "ITF Check"},
        {4, 5, 0, "ITF 3551"},
        {4, 6, 0, "Peacocks ITF"},
        {4, 7, 0, "Accessorize10"},
        {4, 8, 0, "Accessorize12"},
        {4, 9, 0, "Peacocks New ITF"},
        {4, 10, 0, "EAN14 ITF-UCC"},
        {4, 11, 0, "SCC 14"},
        {4, 13, 0, "ITF 12551"},
        {4, 14, 1, "IKEA"},
        {4, 15, 0, "ITF 14 - GS1 14"},
        {4, 16, 0, "Next 9"},
        {5, 0, 0, "Code 128"},
        {5, 1, 0, "Code 128"},
        {5, 2, 0, "M&S BOC Long"},
        {5, 3, 0, "M&S BOC Short"},
        {5, 4, 0, "APEX Mod 23"},
        {5, 5, 0, "Code 128 A"},
        {5, 6, 0, "Code 128"},
        {5, 7, 0, "JC Penney"},
        {5, 8, 0, "Code 128 B"},
        {5, 13, 0, "SICI - SISAC"},
        {5, 14, 0, "CIP13"},
        {5, 25, 0, "Code 128"},
        {6, 0, 0, "Code 39"},
        {6, 1, 0, "Code 39"},
        {6, 2, 0, "Code 39 Dynix"},
        {6, 3, 0, "Code 32"},
        {6, 4, 0, "PZN7"},
        {6, 5, 0, "HIBC Code 39"},
        {6, 6, 0, "Dutch Pharmaceutical"},
        {6, 7, 0, "Portugese Pharmaceutical"},
        {6, 8, 0, "ACT 39"},
        {6, 9, 0, "ALICE"},
        {6, 10, 0, "Full Ascii C39"},
        {6, 11, 0, "RSA CARL 39"},
        {6, 12, 0, "Code 39 Ameritech MOD 10"},
        {6, 13, 0, "Code 39 MSI MOD 10"},
        {6, 14, 0, "PZN8"},
        {6, 15, 0, "CIP7"},
        {6, 16, 0, "Code 39"},
        {7, 0, 0, "GS1 128"},
        {7, 10, 0, "EAN14 E128-UCC128"},
        {7, 11, 0, "SSCC 14"},
        {7, 12, 0, "SSCC 18"},
        {7, 14, 0, "UCC/EAN128 Coupon"},
        {7, 15, 0, "Comet EAN128"},
        {8, 0, 0, "Codabar Dynix"},
        {8, 0, 1, "Codabar"},
        {8, 1, 0, "Codabar Film Dynix"},
        {8, 1, 1, "Codabar Film"},
        {8, 2, 0, "Codabar Ameritech Mod10"},
        {8, 3, 0, "Codabar MSI Mod10"},
        {8, 3, 1, "Codabar MSI Mod10"},
        {9, 0, 0, "Small EAN"},
        {10, 0, 0, "UPCA-UPC12-UCC12"},
        {10, 1, 0, "UPCA-UPC12-UCC12"},
        {10, 2, 0, "GAP"},
        {10, 3, 0, "NDC UPC 5-3-2"},
        {10, 4, 0, "NDC UPC 4-4-2"},
        {10, 5, 0, "NDC UPC 5-5"},
        {10, 6, 0, "NDC UPC 5-5 Alt"},
        {10, 7, 0, "UPCA-UPC12-UCC12"},
        {11, 0, 0, "UPC E"},
        {11, 1, 0, "UPC E"},
        {12, 0, 0, "SICK"},
        {13, 0, 0, "M&S BEL"},
        {14, 0, 0, "ITF6 NoCheck"},
        {16, 0, 0, "MS 7A"},
        {16, 1, 0, "MS 7B"},
        {16, 3, 0, "MS 7C"},
        {16, 4, 0, "MS 7B"},
        {16, 5, 0, "MS 8A"},
        {16, 6, 0, "MS 8B"},
        {16, 7, 0, "MS 8C"},
        {17, 0, 0, "Laetus Standard"},
        {17, 1, 0, "Laetus Mini"},
        {17, 2, 0, "Laetus Bar Input"},
        {18, 0, 0, "ITF NC HALLMARK"},
        {19, 0, 0, "Code 11"},
        {20, 0, 0, "PLESSEY"},
        {21, 0, 0, "2 OF 5 A"},
        {21, 1, 0, "2 OF 5 B"},
        {21, 2, 0, "2 OF 5 Matrix"},
        {22, 0, 0, "ITF ICELAND"},
        {23, 0, 0, "DUN 16"},
        {24, 0, 0, "ITF Ethel Austin"},
        {25, 0, 0, "MC"},
        {26, 0, 0, "Plus Code"},
        {28, 0, 0, "Code 93"},
        {29, 0, 0, "IKEA"},
        {30, 0, 0, "Royal Mail"},
        {30, 1, 0, "KIX NL"},
        {31, 0, 0, "Postnet ZIP 4+"},
        {32, 0, 0, "FIM"},
        {35, 0, 0, "MSI"},
        {35, 1, 0, "Belgian MSI"},
        {35, 2, 0, "MSI 10-10"},
        {36, 0, 0, "Telepen"},
        {36, 1, 0, "Telepen"},
        {36, 2, 0, "Telepen Dynix"},
        {36, 3, 0, "Telepen Limerick"},
        {37, 0, 0, "Databar14"},
        {37, 1, 0, "Databar14 Truncated"},
        {37, 2, 0, "Databar14 Stacked"},
        {37, 3, 0, "Databar14 Stacked Omni"},
        {37, 4, 0, "Databar Limited"},
        {37, 5, 0, "Databar Expanded"},
        {37, 6, 0, "Databar"},
        {37, 7, 0, "Databar Coupon"},
        {37, 8, 0, "Databar"},
        {38, 0, 0, "Datamatrix"},
        {38, 2, 0, "GS1 Datamatrix"},
        {38, 3, 0, "CIP13 Datamatrix"},
        {39, 0, 0, "Codablock F"},
        {40, 0, 0, "QRCode"},
        {40, 1, 0, "GS1 QRCode"},
        {40, 2, 0, "QRCode"},
        {41, 0, 0, "Micro PDF417"},
        {42, 0, 0, "PDF417"},
        {42, 1, 0, "PDF417 BC"},
        {42, 2, 0, "PDF417 Trunc"},
        {43, 0, 0, "Aztec"},
        {43, 1, 0, "GS1 Aztec"},
        {43, 2, 0, "Aztec Rune"},
        {43, 3, 0, "Aztec"},
        {44, 0, 0, "Code One"},
        {45, 0, 0, "Micro QRCode"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "code " << r.code << " variation " << r.variation << " nCheck " << r.nCheck);
        // A pair without a name leaves the old text standing, so this filler makes a missing entry
        // fail instead of passing on the name of the row before.
        copyText(ds.TeF, "previous");
        ds.code = r.code;
        ds.variation1 = r.variation;
        ds.nCheck = r.nCheck;
        EXPECT_EQ(GetCodeActualText(), 0);
        EXPECT_EQ(tef(), r.name);
        EXPECT_EQ(field(kItemCodeTypePopup), r.name);  // shown in the code-type pop-up
    }
}

TEST_F(Catalogue, PairsWithoutANameKeepThePreviousOne) {
    struct Row {
        int code;
        int variation;
    };
    // Some pairs belong to numbers that have no name here, such as 27 and 33. Others lie just past
    // the named variations, as {0, 14} does after 13, or in a gap between them, as {38, 1} does
    // between 0 and 2.
    const Row rows[] = {{27, 0}, {33, 0}, {34, 0}, {34, 2}, {0, 14}, {1, 6},  {2, 2},  {3, 9}, {4, 12},
                        {7, 1},  {16, 2}, {17, 3}, {21, 3}, {30, 2}, {35, 3}, {38, 1}, {42, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " variation " << r.variation);
        // A real name serves as the earlier one, and none of these rows belongs to Code 93, so
        // finding it afterwards means that nothing was written.
        copyText(ds.TeF, "Code 93");
        ds.code = r.code;
        ds.variation1 = r.variation;
        GetCodeActualText();
        EXPECT_EQ(tef(), "Code 93");
    }
}

TEST_F(Catalogue, NamesThatDependOnOtherSettings) {
    // The book codes name the OCR font by the header font.
    pstrSet(ds.fontAbove, "OCRA");
    // With the header font starting "OCRA" the name ends in "OCR A"; the DisplayNames rows for the
    // same two codes, run without that font, end in "OCR B".
    ds.code = 1;
    ds.variation1 = 0;
    GetCodeActualText();
    EXPECT_EQ(tef(), "ISBN OCR A");
    ds.code = 2;
    GetCodeActualText();
    EXPECT_EQ(tef(), "ISSN OCR A");
    // The M&S shoe label is named by its second variant.
    ds.code = 15;
    for (int v : {0, 1}) {
        // This is ds.variation, a different field from the ds.variation1 that picks the variant of
        // the other codes. Values 0 and 1 share one name, 2 and 3 the other.
        ds.variation = v;
        GetCodeActualText();
        EXPECT_EQ(tef(), "M&S Shoe");
    }
    for (int v : {2, 3}) {
        ds.variation = v;
        GetCodeActualText();
        EXPECT_EQ(tef(), "M&S T&B");
    }
    // Naming ITF sets the 2.5:1 ratio.
    ds.code = 4;
    // Asking for the name has a side effect on the design: the 2.5:1 ratio is stored as 5.
    // Starting from 3 shows that the call wrote it, so code that only wants the name of an ITF
    // type must expect the ratio to change.
    ds.ratio = 3;
    GetCodeActualText();
    EXPECT_EQ(ds.ratio, 5);
}

// ---------------------------------------------------------------------------
// Data lengths.

TEST_F(Catalogue, DataLengths) {
    struct Row {
        int code;
        int variation;
        int nCheck;
        std::int64_t length;
    };
    // For EAN and UPC types the length leaves out the check digit: EAN 13 takes 12 digits and EAN
    // 8 takes 7. In the ITF rows nCheck 1 adds one place, so {4, 0} goes from 25 to 26 and {4, 10}
    // from 13 to 14. The Codabar rows stay at 13 with either value.
    const Row rows[] = {
        {0, 0, 0, 12},  {26, 0, 0, 12}, {1, 0, 0, 9},   {1, 3, 0, 12},  {1, 4, 0, 9},   {1, 5, 0, 12},
        {2, 0, 0, 9},   {3, 0, 0, 7},   {3, 1, 0, 5},   {3, 2, 0, 7},   {4, 10, 0, 13}, {4, 10, 1, 14},
        {4, 11, 0, 13}, {4, 15, 1, 14}, {4, 2, 0, 9},   {4, 2, 1, 10},  {4, 14, 1, 10}, {4, 7, 0, 10},
        {4, 7, 1, 11},  {4, 0, 0, 25},  {4, 0, 1, 26},  {4, 3, 0, 25},  {5, 0, 0, 0},   {6, 6, 0, 13},
        {6, 12, 0, 13}, {6, 7, 0, 7},   {6, 0, 0, 0},   {6, 3, 0, 0},   {7, 10, 0, 13}, {7, 11, 0, 13},
        {7, 12, 0, 17}, {7, 0, 0, 0},   {8, 0, 0, 13},  {8, 2, 1, 13},  {9, 0, 0, 7},   {12, 0, 0, 7},
        {16, 3, 0, 7},  {17, 1, 0, 7},  {10, 0, 0, 11}, {10, 3, 0, 10}, {10, 6, 0, 10}, {10, 7, 0, 11},
        {11, 0, 0, 11}, {11, 4, 0, 10}, {13, 0, 0, 19}, {14, 0, 0, 5},  {15, 0, 0, 10}, {23, 0, 0, 15},
        {24, 0, 0, 15}, {35, 0, 0, 0},  {35, 1, 0, 6},  {36, 0, 0, 0},  {36, 2, 0, 13}, {36, 3, 0, 6},
        {18, 0, 0, 0},  {22, 0, 0, 0},  {29, 0, 0, 0},  {37, 0, 0, 0},  {42, 0, 0, 0},  {45, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "code " << r.code << " variation " << r.variation << " nCheck " << r.nCheck);
        // No row expects -1, so a length of 0 has to be written to pass.
        ds.gglen = -1;
        ds.variation1 = r.variation;
        ds.nCheck = r.nCheck;
        // The code goes in as an argument while variation1 and nCheck are read from ds. The loop
        // never sets ds.code, so the result must follow the argument. The length is both returned
        // and stored in gglen, and the two must agree.
        EXPECT_EQ(getCodeLen(r.code), r.length);
        EXPECT_EQ(ds.gglen, r.length);
    }
}

// ---------------------------------------------------------------------------
// Sizes.

TEST_F(Catalogue, DefaultSizes) {
    struct Row {
        int code;
        int variation;
        double siz;
        double hei;
    };
    constexpr double kKept = -1;  // the size stays as it was (here 77 %, 9 mm)
    // Sizes are in percent and heights in millimetres. The variation can matter as much as the
    // code: Code 39 is 100 % and 33 mm, but its variation 3 is 26 % and 12 mm. The row {4, 12}
    // gives the plain ITF size, and that call also turns the variation into 0.
    const Row rows[] = {
        {0, 0, 100, 26.26},    {0, 1, 100, 26.26},     {0, 2, 80, 15},        {0, 3, 100, 15},
        {1, 0, 100, 26.26},    {2, 0, 100, 26.26},     {10, 3, 100, 26.26},   {11, 0, 100, 26.26},
        {26, 0, 100, 26.26},   {3, 0, 100, 22},        {16, 0, 100, 22},      {28, 0, 100, 22},
        {4, 0, 100, 33},       {5, 0, 100, 33},        {6, 0, 100, 33},       {7, 0, 100, 33},
        {8, 0, 100, 33},       {12, 0, 100, 33},       {17, 2, 100, 33},      {23, 0, 100, 33},
        {32, 0, 100, 33},      {6, 3, 26, 12},         {6, 6, 22, 15},        {6, 7, 22, 15},
        {6, 4, 80, 35},        {6, 14, 80, 35},        {4, 2, 30, 15},        {4, 14, 30, 15},
        {4, 7, 28.8, 7},       {4, 8, 28.8, 7},        {5, 7, 38, 12},        {7, 14, 50, 26},
        {17, 0, 100, 22},      {17, 1, 100, 13},       {5, 13, 40, 25},       {7, 15, 120, 60},
        {4, 11, 100, 50},      {4, 12, 100, 33},       {9, 0, 100, 5},        {13, 0, 100, 15},
        {13, 1, 48, 15},       {15, 1, 48, 15},        {19, 1, 48, 15},       {20, 0, 100, 15},
        {35, 1, 48, 15},       {35, 2, 100, 15},       {14, 0, 100, 10},      {38, 0, 100, 10},
        {39, 0, 100, 10},      {18, 0, 60, 56},        {22, 0, 100, 96},      {24, 0, 50, 15},
        {25, 0, 100, 12},      {29, 0, 50, 14},        {30, 0, 50, 10},       {31, 0, 50, 3},
        {36, 0, kKept, kKept}, {36, 12, kKept, kKept}, {37, 0, kKept, kKept}, {37, 5, kKept, kKept},
        {37, 7, 100, 26.6},    {42, 0, 100, 40},       {21, 0, 100, 15},      {27, 0, 100, 15},
        {33, 0, 100, 15},      {34, 0, 100, 15},       {40, 0, 100, 15},      {41, 0, 100, 15},
        {43, 0, 100, 15},      {44, 0, 100, 15},       {45, 0, 100, 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " variation " << r.variation);
        ds.code = r.code;
        ds.variation1 = r.variation;
        // Neither 77 nor 9 occurs in the table, so a size that was left alone cannot be mistaken
        // for one that was set.
        ds.Siz = 77;
        ds.Hei = 9;
        ds.BW = 3;
        ds.BWidthRed = 120;
        EXPECT_EQ(defaults(), 0);
        const double siz = r.siz == kKept ? 77 : r.siz;
        const double hei = r.hei == kKept ? 9 : r.hei;
        EXPECT_DOUBLE_EQ(ds.Siz, siz);
        EXPECT_DOUBLE_EQ(ds.Hei, hei);
        // cLength is the size cut to whole percent, so 28.8 becomes 28, while cuHei keeps the
        // height in full. Both copies are brought up to date even in the rows that keep their
        // size.
        EXPECT_EQ(ds.cLength, static_cast<std::int32_t>(siz));
        EXPECT_DOUBLE_EQ(ds.cuHei, hei);
        // The bar width reduction goes back to 0 in every row, including those that keep their
        // size; BW is checked only where a size is set.
        EXPECT_EQ(ds.BWidthRed, 0);
        if (r.siz != kKept) {
            EXPECT_EQ(ds.BW, 0);
        }
    }
}

TEST_F(Catalogue, SizePresetsBeyondSizeAndHeight) {
    // Comet EAN128: a boxed label with wide margins.
    ds.code = 7;
    // The steps of this test run on one design without a reset between them. When a step is moved
    // or added, set the values it depends on first, since earlier presets are still in force.
    ds.variation1 = 15;
    ds.non_light = 0;
    defaults();
    EXPECT_EQ(ds.customTeSize, 22);
    EXPECT_EQ(ds.para, 1);
    EXPECT_EQ(ds.end_bars, 1);
    EXPECT_DOUBLE_EQ(ds.line, 4.0);
    EXPECT_EQ(ds.non_light, 1);
    EXPECT_EQ(ds.extraMargin, 20);

    ds.code = 5;
    ds.variation1 = 13;
    defaults();
    // The margin falls from the 20 left by the step before to 10, so the preset sets the margin
    // and does not add to it.
    EXPECT_EQ(ds.extraMargin, 10);

    ds.code = 6;
    ds.variation1 = 4;
    defaults();
    EXPECT_EQ(ds.customTeSize, 18);
    EXPECT_EQ(ds.cLength, 80);

    ds.code = 4;
    ds.variation1 = 7;
    defaults();
    // Variation 7 turns the human-readable text off and variation 8 turns it on again, so going
    // from one to the other leaves nothing of the first behind.
    EXPECT_EQ(ds.human, 0);
    EXPECT_EQ(ds.cLength, 28);  // 28.8 % truncated
    ds.variation1 = 8;
    defaults();
    EXPECT_EQ(ds.human, 1);

    ds.code = 17;
    ds.variation1 = 0;
    defaults();
    // The step before left this at 1, so the 0 is the work of this preset.
    EXPECT_EQ(ds.human, 0);

    ds.code = 24;
    ds.variation1 = 0;
    ds.non_light = 1;
    defaults();
    EXPECT_EQ(ds.non_light, 0);

    ds.code = 4;
    // Variation 12 serves as a request and does not last: defaults() sets attTop for it and then
    // stores variation 0. A second call would therefore see plain ITF.
    ds.variation1 = 12;
    defaults();
    EXPECT_EQ(ds.attTop, 1);
    EXPECT_EQ(ds.non_light, 0);
    EXPECT_EQ(ds.variation1, 0);

    for (int v : {3, 4, 5}) {
        ds.code = 10;
        ds.variation1 = v;
        defaults();
        EXPECT_DOUBLE_EQ(ds.gBaseAdjust, -6.0);
    }
    // The code is still 10 from the loop, and the adjustment is still -6. Variation 6 has to put
    // it back to 0, or a text shift would pass from one NDC form to the next.
    ds.variation1 = 6;
    defaults();
    EXPECT_DOUBLE_EQ(ds.gBaseAdjust, 0.0);

    ds.code = 36;
    ds.variation1 = 11;
    defaults();
    EXPECT_EQ(ds.attTop, 1);
    // Moving from variation 11 to 10 must clear attTop, which the call above has just set.
    ds.variation1 = 10;
    defaults();
    EXPECT_EQ(ds.attTop, 0);

    ds.code = 37;
    ds.variation1 = 7;
    ds.human = 0;
    defaults();
    EXPECT_EQ(ds.human, 1);
}

// ---------------------------------------------------------------------------
// Choosing a code type.

TEST_F(Catalogue, ChoosingIkeaFoldsIntoItf) {
    // Choosing 29 stores it as code 4, variation 14, but the length and size are those of 29. The
    // tables above give 29 a length of 0 and 50 % by 14 mm, while {4, 14} with nCheck 1 has length
    // 10 and 30 % by 15 mm. The presets must thus be looked up before the number is changed;
    // folding first would alter the result.
    choose(29, 0);
    EXPECT_EQ(ds.code, 4);
    EXPECT_EQ(ds.variation1, 14);
    EXPECT_EQ(ds.nCheck, 1);
    EXPECT_EQ(ds.human, 0);
    EXPECT_EQ(ds.non_light, 0);
    EXPECT_EQ(tef(), "IKEA");
    EXPECT_EQ(ds.gglen, 0);
    EXPECT_DOUBLE_EQ(ds.Siz, 50);
    EXPECT_DOUBLE_EQ(ds.Hei, 14);
    EXPECT_EQ(ds.ratio, 5);
    EXPECT_EQ(ds.chSpace, 0);
}

TEST_F(Catalogue, ChoosingTheItfForms) {
    // The left half of a row is what is chosen and the nCheck in force before; the right half is
    // what the choice leaves. Choosing can rewrite the number, the variation, nCheck and the text
    // setting together.
    struct Row {
        int code;
        int variation;
        int nCheckBefore;
        int codeAfter;
        int variationAfter;
        int nCheckAfter;
        int humanAfter;
        const char* name;
        const char* codeField;
        std::int32_t gglen;
    };
    // Code 18 shows the folding best: variations 6, 9 and 0 all end as code 4, variation 0, yet
    // nCheck becomes 0 for the first two and 1 for the third. Its name and its length of 0 remain
    // those of 18. For {4, 12} the length follows nCheck as in plain ITF, 25 without and 26 with
    // it.
    const Row rows[] = {
        {18, 6, 1, 4, 0, 0, 0, "ITF NC HALLMARK", "0", 0},
        {18, 9, 1, 4, 0, 0, 0, "ITF NC HALLMARK", "", 0},
        {18, 0, 0, 4, 0, 1, 0, "ITF NC HALLMARK", "", 0},
        {22, 0, 0, 4, 0, 0, 1, "ITF ICELAND", "", 0},
        {23, 0, 0, 23, 0, 0, 1, "DUN 16", "", 15},  // keeps its number: built as ITF by the dispatcher
        {29, 0, 0, 4, 14, 1, 0, "IKEA", "", 0},
        {4, 6, 0, 4, 6, 0, 1, "Peacocks ITF", "0", 25},
        // defaults() turns variation 12 into 0 before the name is chosen
        {4, 12, 0, 4, 0, 0, 1, "ITF-UCC", "", 25},
        {4, 12, 1, 4, 0, 1, 1, "ITF NC", "", 26},
        {24, 0, 0, 24, 0, 1, 1, "ITF Ethel Austin", "", 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " variation " << r.variation);
        ds.nCheck = r.nCheckBefore;
        // Text on, ratio 3 and chSpace 1 are the opposite of what at least some rows expect, so
        // each change must come from the choice. The row loop sets them again because the choice
        // before has altered them.
        ds.human = 1;
        ds.ratio = 3;
        ds.chSpace = 1;
        // Each row expects either an empty field or "0", so the choice must replace what the user
        // had typed.
        setField(kItemCodeField, "typed");
        choose(r.code, r.variation);
        EXPECT_EQ(ds.code, r.codeAfter);
        EXPECT_EQ(ds.variation1, r.variationAfter);
        EXPECT_EQ(ds.nCheck, r.nCheckAfter);
        EXPECT_EQ(ds.human, r.humanAfter);
        EXPECT_EQ(tef(), r.name);
        EXPECT_EQ(field(kItemCodeField), r.codeField);
        EXPECT_EQ(ds.gglen, r.gglen);
        EXPECT_EQ(ds.ratio, 5);
        EXPECT_EQ(ds.chSpace, 0);
    }
    choose(4, 12);
    EXPECT_EQ(ds.attTop, 1);
    EXPECT_EQ(ds.non_light, 0);
    // Variation 5 is the exception to the rule in the loop: it ends with chSpace at 1, where the
    // call before had left 0.
    choose(4, 5);
    EXPECT_EQ(ds.chSpace, 1);
}

TEST_F(Catalogue, ChoosingSetsFontsAndExampleTexts) {
    struct Row {
        int code;
        int variation;
        const char* fontBelow;  // "Marker" = left as it was
        const char* fontAbove;
        const char* codeField;
    };
    // Some types set the font below, some the header font, and some neither. The last column is
    // the start text put in the code field, such as "PZN-" for code 6, variation 4; an empty one
    // means that typed data is cleared.
    const Row rows[] = {
        {0, 0, "LudmarkAB", "Marker", ""},
        {0, 2, "Helvetica-Bold", "Marker", ""},
        {0, 3, "Helvetica", "Marker", "2200"},
        {0, 256, "LudmarkAB", "Marker", "414"},
        {0, 257, "LudmarkAB", "Marker", "419"},
        {0, 1, "Marker", "Marker", ""},
        {1, 0, "Marker", "OCRA", ""},
        {1, 1, "Marker", "LudmarkAB", ""},
        {1, 4, "Marker", "LudmarkAB", ""},
        {1, 5, "Marker", "OCRA", ""},
        {2, 0, "Marker", "OCRA", ""},
        {2, 255, "Marker", "LudmarkAB", ""},
        {3, 0, "LudmarkAB", "Marker", ""},
        {3, 2, "Marker", "Marker", "2"},
        {3, 4, "Helvetica", "Marker", ""},
        {4, 0, "Marker", "Marker", ""},
        {4, 2, "Helvetica", "Marker", ""},
        {4, 7, "Helvetica", "Marker", ""},
        {4, 14, "Helvetica", "Marker", ""},
        {4, 11, "LudmarkAB", "Marker", ""},
        {5, 0, "Helvetica", "Marker", ""},
        {5, 13, "OCRB", "Marker", ""},
        {5, 15, "OCRB", "Marker", ""},
        {5, 25, "LudmarkAB", "Marker", ""},
        {7, 0, "Helvetica", "Marker", ""},
        {7, 13, "Helvetica", "Marker", ""},
        {7, 15, "OCRB", "Marker", ""},
        {7, 25, "LudmarkAB", "Marker", ""},
        {6, 0, "Helvetica", "Marker", ""},
        {6, 3, "OCRA", "Marker", "A"},
        {6, 4, "Courier-New-Bold", "Marker", "PZN-"},
        {6, 14, "Courier-New-Bold", "Marker", "PZN-"},
        {6, 5, "Helvetica", "Marker", "+"},
        {6, 15, "Marker", "Marker", ""},
        {10, 0, "LudmarkAB", "Marker", ""},
        {10, 2, "Helvetica", "Marker", ""},
        {10, 5, "Helvetica", "Marker", ""},
        {10, 6, "LudmarkAB", "Marker", ""},
        {14, 0, "Marker", "LudmarkAB", ""},
        {30, 0, "LudmarkAB", "Marker", ""},
        {30, 1, "Helvetica", "Marker", ""},
        {35, 0, "Marker", "Marker", ""},
        {35, 1, "Helvetica", "Marker", ""},
        {37, 0, "Helvetica", "Marker", ""},
        {37, 7, "LudmarkAB", "Marker", ""},
        {12, 0, "Marker", "Marker", ""},
        {42, 0, "Marker", "Marker", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " variation " << r.variation);
        // No type sets a font called "Marker", so finding it afterwards means that the choice did
        // not touch that font. Both are set again for each row, as the row before may have changed
        // them.
        pstrSet(ds.fontBelow, "Marker");
        pstrSet(ds.fontAbove, "Marker");
        setField(kItemCodeField, "typed");
        setField(kItemAddOnField, "12");
        choose(r.code, r.variation);
        EXPECT_EQ(pstrView(ds.fontBelow), r.fontBelow);
        EXPECT_EQ(pstrView(ds.fontAbove), r.fontAbove);
        EXPECT_EQ(field(kItemCodeField), r.codeField);
        // The add-on is cleared for every type in the table, whether or not the type puts a start
        // text in the code field.
        EXPECT_EQ(field(kItemAddOnField), "");
        // The field is filled even when the font itself stays. In row {0, 1} it must read
        // "Marker", though the row before left "LudmarkAB" in it and the test never writes to this
        // field.
        EXPECT_EQ(field(kItemTextFont), r.fontBelow);  // the text-font field shows fontBelow
    }
}

TEST_F(Catalogue, ChoosingKeepsNameOfUnnamedTypesAndSizeOfTelepen) {
    // Gives the design a known name to keep. The unnamed codes in the loop follow one another, so
    // the name must last through three choices.
    choose(28, 0);
    for (int code : {27, 33, 34}) {
        SCOPED_TRACE(code);
        choose(code, 0);
        EXPECT_EQ(tef(), "Code 93");
    }
    // Chosen with a fraction to show both effects: Siz stays 64.5, while cLength is worked out
    // anew as 64. Keeping the size does not mean that the copies are skipped.
    ds.Siz = 64.5;
    ds.Hei = 11;
    choose(36, 0);
    EXPECT_DOUBLE_EQ(ds.Siz, 64.5);
    EXPECT_DOUBLE_EQ(ds.Hei, 11);
    EXPECT_EQ(ds.cLength, 64);
    EXPECT_DOUBLE_EQ(ds.cuHei, 11);
    EXPECT_EQ(tef(), "Telepen");
}

TEST_F(Catalogue, InsetGrowsEachTimeLittlewoodsIsChosen) {
    ds.insetAmount = 0;
    choose(0, 1);
    choose(0, 3);
    // Only the total after both choices is checked. The choice of plain EAN 13 that follows does
    // not take it back, so an inset from an earlier type stays in the design.
    EXPECT_EQ(ds.insetAmount, 4);
    choose(0, 0);
    EXPECT_EQ(ds.insetAmount, 4);
}

TEST_F(Catalogue, BookCodeNameFollowsTheHeaderFontOfTheLastChoice) {
    // The name is chosen before the presets set the header font to OCRA.
    choose(1, 0);
    EXPECT_EQ(tef(), "ISBN OCR B");
    EXPECT_EQ(pstrView(ds.fontAbove), "OCRA");
    // The same choice made twice gives two names, because the second call sees the header font
    // that the first one left. A change that sets the fonts before the name would make the first
    // expectation fail.
    choose(1, 0);
    EXPECT_EQ(tef(), "ISBN OCR A");
}

// ---------------------------------------------------------------------------
// Start-up reset.

TEST_F(Catalogue, ResetBarcodeDefaults) {
    // Each value here differs from what the reset should leave, so none of the checks can pass on
    // a value that was already right.
    copyText(ds.chMainCode, "12345");
    ds.len1 = 5;
    copyText(ds.chAddCode, "12");
    ds.len2 = 2;
    ds.code = 7;
    ds.variation1 = 0;
    ds.Siz = 40;
    ds.Hei = 3;
    ds.BW = 2;
    ds.human = 0;
    ds.non_light = 0;
    ResetBarcodeDefaults();
    EXPECT_EQ(textOf(ds.chMainCode), "");
    EXPECT_EQ(textOf(ds.chAddCode), "");
    EXPECT_EQ(ds.code, 0);
    EXPECT_DOUBLE_EQ(ds.Siz, 100);
    // These are the size and height that the DefaultSizes table lists for code 0, variation 0, the
    // type the reset returns to.
    EXPECT_DOUBLE_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.cLength, 100);
    EXPECT_DOUBLE_EQ(ds.cuHei, 26.26);
    EXPECT_EQ(ds.BW, 0);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.non_light, 1);
    // The variation is not touched: variation 2 keeps the Zerana size.
    ds.variation1 = 2;
    // The reset sets the code but takes the size for whatever variation is in force: 80 % for
    // variation 2 in place of 100 %. A caller that wants the plain EAN 13 size must set the
    // variation to 0 first.
    ResetBarcodeDefaults();
    EXPECT_EQ(ds.variation1, 2);
    EXPECT_DOUBLE_EQ(ds.Siz, 80);
}

// ---------------------------------------------------------------------------
// The data-length fields.

TEST_F(Catalogue, ProcessCodeLength) {
    // One typed number can reach three places: len1, len11 and gglen. A positive number sets all
    // of them. A 0 normally keeps len1, copies it to gglen and leaves len11 alone, so 12 gives 12,
    // 99, 12. Text that holds no number changes nothing.
    struct Row {
        const char* name;
        std::int32_t item;
        std::int32_t curIteTyp;
        std::int64_t len1Before;
        const char* text;
        std::int64_t len1;
        std::int64_t len11;
        std::int32_t gglen;
    };
    // len11 starts at 99 and gglen at 42 in every row.
    const Row rows[] = {
        {"a number", kItemSerialLength, 1, 5, "13", 13, 13, 13},
        {"import field", kItemImportLength, 1, 5, "8", 8, 8, 8},
        {"0 keeps the length", kItemSerialLength, 1, 12, "0", 12, 99, 12},
        {"0 with text items sets 0", kItemSerialLength, 4, 12, "0", 0, 0, 0},
        {"0 when there is no length", kItemSerialLength, 1, 0, "0", 0, 0, 0},
        {"blanks before the number", kItemSerialLength, 1, 5, "  7x", 7, 7, 7},
        {"leading zero is decimal, not octal", kItemSerialLength, 1, 5, "010", 10, 10, 10},
        {"no number leaves everything", kItemSerialLength, 1, 5, "", 5, 99, 42},
        {"letters leave everything", kItemSerialLength, 1, 5, "ab", 5, 99, 42},
        {"beyond the data buffer is cut", kItemSerialLength, 1, 5, "99999", 2047, 2047, 2047},
        {"negative counts as 0", kItemSerialLength, 1, 5, "-3", 5, 99, 5},
    };
    // A negative number takes the same path as 0: "-3" with a length of 5 leaves len1 at 5 and
    // len11 at 99, and gglen becomes 5. With curIteTyp 4 a 0 is taken at its word and clears all
    // three.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.curIteTyp = r.curIteTyp;
        ds.len1 = r.len1Before;
        // 99 and 42 match no result that a row expects to be written, so they show which of the
        // two fields the call left alone.
        ds.len11 = 99;
        ds.gglen = 42;
        setField(r.item, r.text);
        ProcessCodeLength(r.item);
        EXPECT_EQ(ds.len1, r.len1);
        EXPECT_EQ(ds.len11, r.len11);
        EXPECT_EQ(ds.gglen, r.gglen);
    }
}

}  // namespace
}  // namespace ludmark
