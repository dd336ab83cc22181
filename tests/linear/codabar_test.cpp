// Codabar and the library check digits and layouts (Dynix, Ameritech, MSI).
// Bars against zint's CODABAR as narrow/wide classes.
#include "symbology/linear/codabar.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

std::string zintClasses(int symbology, const std::string& data) {
    return narrowWideClasses(test::zintRuns(symbology, data, 0, {.mustEncode = true}));
}

class CodabarTest : public test::DesignFixture {
   protected:
    void setData(int variation, int nCheck, const std::string& text) {
        test::setBarDesign(8, variation, nCheck, text);
    }
    // Builds into a symbol of its own; the row and glyph readers read it.
    int build() {
        run_ = test::runEncoder(Codabar);
        return run_.status;
    }
    std::string firstRow() const { return run_.firstRow(); }
    std::string glyphs() const { return run_.glyphs(); }
    std::string ourClasses() { return narrowWideClasses(test::widthRuns(firstRow(), 8, ds.variation1)); }

    test::EncoderRun run_;
};

TEST_F(CodabarTest, A1BGlyphsAsPublished) {
    setData(0, 1, "A1B");
    ASSERT_EQ(build(), 0);
    const auto parts = splitRows(glyphs());
    ASSERT_FALSE(parts.rows.empty());
    EXPECT_EQ(parts.rows.front(), byteString({130, 128, 140, 129, 130, 129, 130, 128,     // A and the gap
                                              130, 128, 130, 128, 140, 129, 130, 128,     // 1
                                              130, 129, 130, 129, 130, 128, 140, 128}));  // B
}

TEST_F(CodabarTest, FilmGapAfterEveryCharacter) {
    setData(1, 1, "A1B");
    ASSERT_EQ(build(), 0);
    const std::string row = firstRow();
    ASSERT_EQ(row.size(), 3u * 10u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(row.substr(10 * k + 7, 3), byteString({128, 129, ';'}));
    }
}

TEST_F(CodabarTest, BarsEqualZint) {
    struct Row {
        int variation, nCheck;
        const char* typed;
        const char* encoded;  // what zint is given
    } rows[] = {
        {0, 1, "A1B", "A1B"},
        {0, 1, "C0123456789-$:/.+D", "C0123456789-$:/.+D"},
        {0, 1, "T12N", "A12B"},  // T N * E are A B C D
        {0, 1, "*45E", "C45D"},
        {0, 0, "1234567890123", "A12345678901237B"},  // Dynix: check 7 (sum 53)
        {2, 1, "1234567890", "A12345678907B"},        // Ameritech: check 7
        {2, 0, "0000000000", "A00000000000B"},        // Ameritech: check 0
        {3, 0, "1234567", "B12345674A"},              // MSI mod 10, framed B..A
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        setData(r.variation, r.nCheck, r.typed);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(ourClasses(), zintClasses(BARCODE_CODABAR, r.encoded));
        // The typed text comes back after the build.
        EXPECT_EQ(textOf(ds.chMainCode), r.typed);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::string(r.typed).size()));
    }
}

TEST_F(CodabarTest, LibraryCheckDigits) {
    setData(0, 0, "1234567890123");
    DynixCheckDigit();
    EXPECT_EQ(textOf(ds.chMainCode), "12345678901237");
    EXPECT_EQ(ds.len1, 14);

    // Blanks stay in the text but take no place in the sum.
    setData(0, 0, "1234 5678");
    DynixCheckDigit();
    EXPECT_EQ(textOf(ds.chMainCode), "1234 56786");
    EXPECT_EQ(ds.len1, 10);

    setData(2, 0, "1234567890");
    ameritechcalcheckMod10();
    EXPECT_EQ(textOf(ds.chMainCode), "12345678907");
    EXPECT_EQ(ds.len1, 11);
}

TEST_F(CodabarTest, Layouts) {
    struct Row {
        bool dynix;
        const char* framed;
        const char* typed;  // chMainCode2
        const char* line;
    } rows[] = {
        {true, "A12345678901237B", "1234567890123", "1  2345  67890123  7"},
        {false, "A12345678907B", "1234567890", "1  2345  67890  7"},
        {false, "A123456789012345B", "12345678901234", "1  2345  67890  12345"},
        {true, "A123456786B", "1234 5678", "1234 56786"},  // the blanks as typed
        // A short text gets the blanks it has room for and loses nothing.
        {true, "A1234567890123B", "123456789012", "1  2345  67890123"},
        {false, "A12B", "1", "1  2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.framed);
        setData(0, 0, r.framed);
        copyText(ds.chMainCode2, r.typed);
        r.dynix ? DynixRemodel() : AmeritechRemodel();
        EXPECT_EQ(textOf(ds.chMainCode), r.line);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::string(r.line).size()));
    }
}

TEST_F(CodabarTest, HumanReadableLineOfTheDynixForm) {
    setData(0, 0, "1234567890123");
    ds.human = 1;
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(splitRows(glyphs()).tail, "1  2345  67890123  7");
    EXPECT_EQ(textOf(ds.chMainCode), "1234567890123");
}

TEST_F(CodabarTest, RefusesWhatItCannotCarry) {
    struct Row {
        int variation, nCheck;
        std::string data;
    } rows[] = {
        {0, 1, "a1b"},
        {0, 1, "A1 B"},
        {0, 1, "12345"},    // no start and stop
        {0, 1, "A12B34C"},  // a start character inside
        {0, 1, "A"},
        {1, 1,
         "A1\xC3\xA9"
         "B"},
        {0, 0, "12A4"},  // the Dynix digit needs digits
        {2, 0, "12-4"},
        {0, 0, std::string(255, '1')},              // longer than the work buffer
        {0, 1, "A" + std::string(253, '1') + "B"},  // 255 characters
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data.substr(0, 10));
        setData(r.variation, r.nCheck, r.data);
        EXPECT_EQ(build(), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.result.messages.size(), 1u);  // told in the result, once
    }
    setData(0, 1, "A" + std::string(252, '1') + "B");  // 254 characters
    EXPECT_EQ(build(), 0);
}

TEST_F(CodabarTest, ScannerReadsIt) {
    struct Row {
        int variation, nCheck;
        const char* typed;
        const char* read;  // without the start and stop characters
    } rows[] = {
        // zxing-cpp 1.4 reads no Codabar symbol with a single data character
        // (zint's "A1B" is not read either), so A1B's bars are checked
        // against the published glyphs and zint instead.
        {0, 1, "A12B", "12"},
        {0, 1, "A123B", "123"},
        {0, 0, "1234567890123", "12345678901237"},
        {1, 1, "C12-34D", "12-34"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        setData(r.variation, r.nCheck, r.typed);
        ASSERT_EQ(build(), 0);
        // The row has no quiet zone of its own; the renderer adds one.
        const auto image = test::renderRuns(test::widthRuns(firstRow(), 8, r.variation), 20.0);
        const auto got = test::decode(image, ZXing::BarcodeFormat::Codabar);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, r.read);
    }
}

TEST_F(CodabarTest, BarWidthStepOnBarsOnly) {
    setData(0, 1, "A1B");
    ds.BW = 2;
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(firstRow().substr(0, 8), byteString({132, 128, 142, 129, 132, 129, 132, 128}));
}

}  // namespace
}  // namespace ludmark
