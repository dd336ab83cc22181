// The scripting code-type names: each name's code type, variant, data length,
// presets and display name.
#include "production/script_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

// Calls parseCodeType with names a script may use and reads the outcome from the shared design
// state ds, while the first test only walks the table behind it, scriptCodeTypes(). Calls within a
// test build on each other, since ds is not cleared between them: what one name sets is still
// there for the next unless parseCodeType resets it. Several tests therefore put a value in ds
// first, to tell a field that was written from one that was merely left alone.
class ScriptNames : public test::DesignFixture {};

TEST_F(ScriptNames, TheVocabularyHoldsEveryNameOnce) {
    std::set<std::string> names;
    std::size_t count = 0;
    for (const ScriptCodeType& row : scriptCodeTypes())
        for (const char* n : row.names)
            if (n) {
                // Empty name slots of a row are null and are not counted.
                ++count;
                names.insert(n);
            }
    // 115 rows carry 122 names, so some rows answer to more than one name. A new row or a further
    // name for an old one changes these counts.
    EXPECT_EQ(scriptCodeTypes().size(), 115u);
    EXPECT_EQ(count, 122u);
    // The set drops duplicates, so equal sizes prove that no name stands twice, in one row or in
    // two.
    EXPECT_EQ(names.size(), count);
}

TEST_F(ScriptNames, NamesSetTypeVariantLengthAndDisplayName) {
    struct Row {
        int line;
        const char* name;
        int code, variant, gglen;
        const char* shown;
    } rows[] = {
        {__LINE__, "EAN 13", 0, 0, 12, "EAN 13"},
        {__LINE__, "GS1 13", 0, 0, 12, "GS1 13"},
        {__LINE__, "EAN Presscode", 0, 256, 12, "EAN Presscode"},
        {__LINE__, "ISBN-13", 1, 3, 13, "ISBN-13"},
        {__LINE__, "ISSN Text Below Addon", 2, 255, 9, "ISSN Text Below Addon"},
        {__LINE__, "WH Smith 6 digit", 3, 1, 5, "WH Smith 6 digit"},
        {__LINE__, "IKEA", 4, 14, 14, "IKEA"},
        {__LINE__, "ITF 14", 4, 0, 13, "ITF 14"},
        {__LINE__, "PZN7", 6, 4, 0, "PZN"},
        {__LINE__, "PortuPharma", 6, 7, 0, "Portugese Pharma"},
        {__LINE__, "GS1 128", 7, 0, 0, "GS1 128"},
        {__LINE__, "UPCA-UPC12-UCC12", 10, 0, 11, "UPCA-UPC12-UCC12"},
        {__LINE__, "UPC E 8 Digit", 11, 1, 7, "UPC E 8 Digit"},
        {__LINE__, "DUN 16", 23, 0, 15, "DUN 16"},
        {__LINE__, "MotherCare 13", 25, 0, 12, "MC"},
        {__LINE__, "Belg MSI", 35, 1, 6, "Belgium MSI"},
        {__LINE__, "CIPDatamaxtrix", 38, 3, 0, "CIPDatamatrix"},
        {__LINE__, "QRCode", 40, 0, 0, "QRCode"},
        {__LINE__, "Code One", 44, 0, 0, "Code One"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // No row expects 99, so a variant of 0 has to be written by parseCodeType and cannot be
        // left over from the row before.
        ds.variation1 = 99;
        parseCodeType(r.name);
        EXPECT_EQ(ds.code, r.code);
        EXPECT_EQ(ds.variation1, r.variant);
        EXPECT_EQ(ds.gglen, r.gglen);
        EXPECT_EQ(textOf(ds.TeF), r.shown);
    }
}

TEST_F(ScriptNames, PresetsOfTheNames) {
    parseCodeType("GS1 13");
    EXPECT_EQ(ds.non_light, 1);
    EXPECT_EQ(ds.ratio, -1);

    parseCodeType("Zerana");
    EXPECT_EQ(ds.flushBars, 0);
    EXPECT_EQ(ds.strip_extra, 1);
    EXPECT_EQ(ds.customTeSize, 15);
    EXPECT_EQ(pstrView(ds.fontBelow), "Helvetica-Bold");

    // Switched on first, so that the 0 below is the work of the name; the same is done again for
    // DataBar 14 Stacked.
    ds.human = 1;
    parseCodeType("IKEA");
    EXPECT_EQ(ds.human, 0);
    EXPECT_EQ(ds.nCheck, 1);
    EXPECT_EQ(ds.ratio, 5);
    ds.human = 1;
    parseCodeType("DataBar 14 Stacked");
    EXPECT_EQ(ds.human, 0);

    ds.insetAmount = 3;
    parseCodeType("Lwood");
    EXPECT_EQ(ds.insetAmount, 5);

    parseCodeType("ITF NC 2.2");
    EXPECT_EQ(ds.ratio, 2);

    parseCodeType("GS1 Databar Coupon Code");
    EXPECT_STREQ(ds.chAddCode, "8");
    EXPECT_EQ(ds.len2, 1);
    EXPECT_EQ(ds.len22, 1);

    // With OCRB as the default font, OCRA in fontAbove can only come from the name, while
    // fontBelow shows the default.
    pstrSet(ds.defFont, "OCRB");
    parseCodeType("ISBN -OCRB");
    EXPECT_EQ(pstrView(ds.fontAbove), "OCRB");
    parseCodeType("ISBN -OCRA");
    EXPECT_EQ(pstrView(ds.fontAbove), "OCRA");
    // Every name puts the text font back to the type's default first.
    EXPECT_EQ(pstrView(ds.fontBelow), "OCRB");
}

// 2 OF 5 B leaves variant 1, and Codabar changes the code to 8 without touching it, so the order
// of the two calls matters.
TEST_F(ScriptNames, ARowWithoutVariantKeepsTheVariant) {
    parseCodeType("2 OF 5 B");
    parseCodeType("Codabar");
    EXPECT_EQ(ds.code, 8);
    EXPECT_EQ(ds.variation1, 1);
    EXPECT_EQ(textOf(ds.TeF), "Codabar");
}

TEST_F(ScriptNames, AnUnknownNameOnlyResets) {
    parseCodeType("Code 39");
    // These five are moved off their reset values, so the checks below see the reset happen even
    // though the code and display name stay those of Code 39.
    ds.non_light = 1;
    ds.flushBars = 0;
    ds.ratio = 3;
    ds.gglen = 7;
    ds.smallFirstChar = 1;
    parseCodeType("ean 13");  // names are case-sensitive
    EXPECT_EQ(ds.code, 6);
    EXPECT_EQ(textOf(ds.TeF), "Code 39");
    EXPECT_EQ(ds.non_light, 0);
    EXPECT_EQ(ds.flushBars, 1);
    EXPECT_EQ(ds.ratio, -1);
    EXPECT_EQ(ds.gglen, 0);
    EXPECT_EQ(ds.smallFirstChar, 0);
}

}  // namespace
}  // namespace ludmark
