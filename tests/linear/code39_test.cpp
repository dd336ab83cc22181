// Code 39 family: the published glyph example, check characters of the
// pharmaceutical and library layouts, and bars against zint (CODE39,
// EXCODE39, CODE32, HIBC_39) as narrow/wide classes.
#include "symbology/linear/code39.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::splitRows;

using test::byteString;
using test::narrowWideClasses;

std::string zintClasses(int symbology, const std::string& data, int option2 = 0) {
    return narrowWideClasses(test::zintRuns(symbology, data, 0, {.option2 = option2, .mustEncode = true}));
}

class Code39Test : public test::DesignFixture {
   protected:
    void setData(int variation, int nCheck, const std::string& text, const std::string& addOn = "") {
        test::setBarDesign(6, variation, nCheck, text);
        copyText(ds.chAddCode, addOn);
        ds.len2 = static_cast<std::int64_t>(addOn.size());
    }
    // Runs the encoder into a symbol of its own (kept in run_).
    int build() {
        run_ = test::runEncoder(ThirtyNine);
        return run_.status;
    }
    std::string firstRow() const { return run_.firstRow(); }
    std::string ourClasses() { return narrowWideClasses(test::widthRuns(firstRow(), 6, ds.variation1)); }
    std::string lineOf(int variation, int nCheck, const std::string& text) {
        setData(variation, nCheck, text);
        ds.human = 1;
        EXPECT_EQ(build(), 0);
        return splitRows(run_.glyphs()).tail;
    }

    test::EncoderRun run_;
};

TEST_F(Code39Test, OneAtTwoAndAHalfToOne) {
    setData(0, 1, "1", "2.5");
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(ds.ratio, 5);
    const std::string quiet(8, '\x80');
    const std::string star = byteString({130, 129, 130, 128, 140, 128, 140, 128, 130, 128});
    const std::string one = byteString({140, 128, 130, 129, 130, 128, 130, 128, 140, 128});
    EXPECT_EQ(firstRow(), quiet + star + one + star + quiet);
}

TEST_F(Code39Test, RatioFromTheAddOnField) {
    struct Row {
        const char* addOn;
        int before, after;
    } rows[] = {
        {"3", 5, 3}, {"2.5", 0, 5}, {"2.2", 5, 2}, {"2", 5, 0}, {"", 3, 3}, {"x", 5, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.addOn);
        setData(0, 1, "A", r.addOn);
        ds.ratio = r.before;
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(ds.ratio, r.after);
        // The bars follow the ratio the add-on chose, as those of a design
        // that had that ratio from the start.
        const std::string row = firstRow();
        setData(0, 1, "A");
        ds.ratio = r.after;
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(row, firstRow());
    }
}

TEST_F(Code39Test, BarsEqualZint) {
    struct Row {
        int variation, nCheck;
        std::string typed;
        int symbology;
        std::string zintData;
        int zintOption;
    } rows[] = {
        {0, 1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", BARCODE_CODE39,
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 0},
        {0, 0, "CODE39", BARCODE_CODE39, "CODE39", 1},  // CODE39W
        {0, 0, "A-Z %", BARCODE_CODE39, "A-Z %", 1},
        {10, 1, "a", BARCODE_EXCODE39, "a", 0},  // "+A"
        {10, 0, "Code 39!", BARCODE_EXCODE39, "Code 39!", 1},
        {10, 0, "$", BARCODE_EXCODE39, "$", 1},              // "/D" and its check character
        {3, 1, "A12345678", BARCODE_CODE32, "12345678", 0},  // 3PRM8N
        {5, 0, "+A123BJC5D6E71", BARCODE_HIBC_39, "A123BJC5D6E71", 0},
        {4, 1, "PZN-1234567", BARCODE_CODE39, "-1234567", 0},
        {14, 1, "PZN-12345678", BARCODE_CODE39, "-12345678", 0},
        {8, 1, "123456780", BARCODE_CODE39, "12345678C", 0},      // ACT: sum 624, letter 19
        {9, 1, "01234500000", BARCODE_CODE39, "012345N0000", 0},  // ALICE: sum 15
        {9, 1, "00000000000", BARCODE_CODE39, "000000A0000", 0},
        {11, 1, "123456789", BARCODE_CODE39, "1234567895", 0},        // CARL: sum 165
        {2, 0, "1234 5678", BARCODE_CODE39, "123456786%", 0},         // Dynix 6, then mod 43
        {12, 1, "1234567890", BARCODE_CODE39, "12345678907", 0},      // Ameritech
        {13, 1, "1234567", BARCODE_CODE39, "12345674", 0},            // MSI mod 10
        {6, 1, "1234567890123", BARCODE_CODE39, "1234567890123", 0},  // Dutch: 13 characters
        {7, 1, "1234567", BARCODE_CODE39, "1234567", 0},              // Portuguese: 7
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        setData(r.variation, r.nCheck, r.typed);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(ourClasses(), zintClasses(r.symbology, r.zintData, r.zintOption));
    }
}

TEST_F(Code39Test, FullAsciiCoversEveryAsciiByte) {
    // In chunks that zint's length limit (85 Code 39 characters) takes.
    for (int from = 1; from < 128; from += 32) {
        std::string part;
        for (int c = from; c < from + 32 && c < 128; ++c) part.push_back(static_cast<char>(c));
        SCOPED_TRACE(from);
        setData(10, 1, part);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(ourClasses(), zintClasses(BARCODE_EXCODE39, part));
    }
}

TEST_F(Code39Test, CheckRoutines) {
    setData(3, 1, "A12345678");
    code32Check(ds.chMainCode);
    EXPECT_EQ(textOf(ds.chMainCode), "A123456788");
    EXPECT_EQ(ds.len1, 10);
    Code32To39(ds.chMainCode);
    EXPECT_EQ(textOf(ds.chMainCode), "3PRM8N");
    EXPECT_EQ(ds.len1, 6);

    setData(0, 0, "CODE39");
    Code43CheckAscii(ds.chMainCode);
    EXPECT_EQ(textOf(ds.chMainCode), "CODE39W");
    EXPECT_EQ(ds.len1, 7);
    EXPECT_EQ(ds.len11, 7);

    setData(11, 1, "123456789");
    CARLMod10Check(ds.chMainCode);
    EXPECT_EQ(textOf(ds.chMainCode), "1234567895");
    // A sum divisible by ten gives the digit 0.
    setData(11, 1, "0000000000");
    CARLMod10Check(ds.chMainCode);
    EXPECT_EQ(textOf(ds.chMainCode), "00000000000");

    setData(8, 1, "123456780");
    ACTCheck();
    EXPECT_EQ(textOf(ds.chMainCode), "12345678C");
    EXPECT_EQ(textOf(ds.chMainCode2), "12345678C");

    setData(9, 1, "01234500000");
    ALICECheck();
    EXPECT_EQ(textOf(ds.chMainCode), "012345N0000");
}

TEST_F(Code39Test, HumanReadableText) {
    struct Row {
        int variation, nCheck;
        const char* typed;
        const char* line;
        const char* after;  // chMainCode after the build
    } rows[] = {
        {0, 0, "CODE39", "CODE39", "CODE39W"},                 // the check character is not shown
        {5, 0, "+A123BJC5D6E71", "+A123BJC5D6E71G", nullptr},  // HIBC shows it
        {5, 1, "+A123", "+A123", nullptr},
        {3, 0, "A12345678", "A123456788", "A123456788"},
        {4, 1, "PZN-1234567", "PZN-1234567", "PZN-1234567"},
        {2, 0, "1234 5678", "1234 56786", "1234 5678"},  // typed blanks, Dynix digit
        {2, 1, "12345678", "1  2345  6786", "12345678"},
        {11, 1, "123456789", "12345  67895", nullptr},  // CARL 5 + 5
        {11, 0, "123456789", "12345  67895", nullptr},
        {11, 1, "12345678901", "123456  789014", nullptr},
        {12, 0, "1234567890", "1  2345  67890  7", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(lineOf(r.variation, r.nCheck, r.typed), r.line);
        if (r.after) {
            EXPECT_EQ(textOf(ds.chMainCode), r.after);
        }
    }
}

TEST_F(Code39Test, RefusesWhatItCannotCarry) {
    struct Row {
        int variation;
        std::string data;
    } rows[] = {
        {0, "code39"},  // lower case outside full ASCII
        {0, "AB*CD"},   // '*' is the start/stop character
        {0, "\xC3\xA9"},
        {10, "caf\xC3\xA9"},
        {2, "1234A"},
        {3, "A1234567"},  // Code 32 needs 8 digits
        {3, "B12345678"},
        {4, "PZN-123456"},
        {14, "PZN-1234567"},
        {6, "123456789012"},
        {7, "123456"},
        {8, "12345678"},
        {8, "1234567-9"},
        {9, "0ABCDE00000"},
        {12, "12A"},
        {5, "+" + std::string(254, 'A')},  // 255 characters in a work-buffer variation
        {0, std::string(2000, 'A')},       // a bar row longer than the glyph string
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data.substr(0, 12));
        setData(r.variation, 1, r.data);
        EXPECT_EQ(build(), 1);
        // The refused symbol is empty (also when its bars were written
        // before the row was found too long) and the reason comes back once.
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.result.messages.size(), 1u);
    }
    setData(5, 1, "+" + std::string(253, 'A'));  // 254 characters
    EXPECT_EQ(build(), 0);
}

// The forms of a fixed length take it exactly: data shorter or longer (which
// their layout would cut away unseen) is refused with the count typed, in
// the one wording of what the form takes.
TEST_F(Code39Test, FixedLengthFormsRefuseOtherLengthsWithTheCount) {
    struct Row {
        int variation;
        std::string data;
        std::string refusal;
    } rows[] = {
        {6, "12345678901234", "Dutch Pharmaceutical takes 13 characters, not 14."},
        {6, std::string(40, '1'), "Dutch Pharmaceutical takes 13 characters, not 40."},
        {6, "880298 8522857", "Dutch Pharmaceutical takes 13 characters, not 14."},
        {6, "123456789012", "Dutch Pharmaceutical takes 13 characters, not 12."},
        {7, "12345678", "Portugese Pharmaceutical takes 7 characters, not 8."},
        {3, "A123456789", "Code 32 takes A followed by 8 digits, not 9."},
        {4, "PZN-12345678", "PZN7 takes PZN- and 7 digits, not 8."},
        {14, "PZN-123456789", "PZN8 takes PZN- and 8 digits, not 9."},
        {8, "1234567890", "ACT 39 takes 9 digits, not 10."},
        {9, "012345000000", "ALICE takes 11 characters, digits at positions 2 to 6, not 12."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(r.variation, 1, r.data);
        EXPECT_EQ(build(), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.result.messages, std::vector<std::string>{r.refusal});
    }
}

TEST_F(Code39Test, ScannerReadsIt) {
    struct Row {
        int variation, nCheck;
        const char* typed;
        const char* read;  // as a reader without check or full ASCII handling reports it
    } rows[] = {
        {0, 0, "CODE39", "CODE39W"},
        {0, 1, "CODE39", "CODE39"},
        {10, 1, "a", "+A"},
        {3, 1, "A12345678", "3PRM8N"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        setData(r.variation, r.nCheck, r.typed);
        ASSERT_EQ(build(), 0);
        const auto image = test::renderRuns(test::widthRuns(firstRow(), 6), 20.0);
        const auto got = test::decode(image, ZXing::BarcodeFormat::Code39);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, r.read);
    }
}

TEST_F(Code39Test, ThroughTheBuild) {
    const auto symbol = std::make_unique<GlyphSymbol>();
    setData(0, 0, "CODE39");
    ASSERT_EQ(LUDmark(*symbol), 0);
    const std::string row = splitRows(std::string(symbol->glyphs())).rows.at(0);
    EXPECT_EQ(narrowWideClasses(test::widthRuns(row, 6)), zintClasses(BARCODE_CODE39, "CODE39", 1));

    setData(0, 0, "code39");
    EXPECT_EQ(LUDmark(*symbol), 1);
    EXPECT_EQ(symbol->cu_len, 0);
}

}  // namespace
}  // namespace ludmark
