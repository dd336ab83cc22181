// Code 93: check characters of the published examples and modules against
// zint's CODE93 (1 mm modules here, so the module strings are compared).
#include "symbology/linear/code93.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>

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
using test::trimLight;
using test::zintModules;

class Code93Test : public test::DesignFixture {
   protected:
    void setData(int nCheck, const std::string& text) { test::setBarDesign(28, 0, nCheck, text); }
    // Runs the encoder into a symbol of its own (kept in run_).
    int build() {
        run_ = test::runEncoder(NinetyThree);
        return run_.status;
    }
    std::string firstRow() const { return run_.firstRow(); }

    test::EncoderRun run_;
};

TEST_F(Code93Test, CheckCharacters) {
    struct Row {
        std::string data;
        std::string withChecks;
    } rows[] = {
        {"TEST93", "TEST93+6"},
        {"12345", "12345Z "},
        {"689",
         "689\xA2"
         "F"},           // first check (value 43) held as the shift byte 162
        {"A/", "A/DT"},  // '/' counts 40
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(0, r.data);
        Check93(20);
        Check93(15);
        EXPECT_EQ(textOf(ds.chMainCode), r.withChecks);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(r.withChecks.size()));
    }
}

TEST_F(Code93Test, ZeroIsOneThreeOneOneOneTwo) {
    setData(1, "0");
    GlyphSymbol symbol;
    GlyphWriter out(symbol, glyphDesignOf(ds));
    Code93(out, 0);
    EXPECT_EQ(symbol.glyphs(), byteString({184, '/', 184, '{', 184, '|'}));
}

TEST_F(Code93Test, ModulesEqualZint) {
    for (const char* data : {"TEST93", "12345", "689", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. ", "A"}) {
        SCOPED_TRACE(data);
        setData(0, data);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(trimLight(test::moduleString(firstRow(), 1000, 28)), zintModules(BARCODE_CODE93, data));
    }
}

TEST_F(Code93Test, LengthsAndLine) {
    setData(0, "TEST93");
    ds.human = 1;
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(textOf(ds.chMainCode), "TEST93+6");  // the checks stay in the text
    EXPECT_EQ(ds.len1, 6);
    EXPECT_EQ(splitRows(run_.glyphs()).tail, "TEST93");

    // "Code 93 NC" carries the checks C and K all the same: no reader takes
    // a Code 93 symbol without them.
    const std::string withChecks = firstRow();
    setData(1, "TEST93");
    ds.human = 1;
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(textOf(ds.chMainCode), "TEST93+6");
    EXPECT_EQ(ds.len1, 6);
    EXPECT_EQ(firstRow(), withChecks);
}

TEST_F(Code93Test, RefusesWhatItCannotCarry) {
    // The reason comes back in the result, once; the refused symbol is empty
    // (also when the bars were written before the row was found too long).
    struct Row {
        std::string data;
        std::string told;
    } rows[] = {
        {"test", "Code 93 cannot encode the character \"t\".\n"},
        {"A*B", "Code 93 cannot encode the character \"*\".\n"},
        {"\xA2", "Code 93 cannot encode the character \"\\xA2\".\n"},
        {"\xC3\xA9", "Code 93 cannot encode the character \"\xC3\xA9\".\n"},
        {std::string(2000, 'A'), "Code 93 data is too long for one symbol.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data.substr(0, 8));
        setData(0, r.data);
        EXPECT_EQ(build(), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.told(), r.told);
    }
}

TEST_F(Code93Test, ScannerReadsIt) {
    for (int nCheck : {0, 1}) {
        for (const char* data : {"TEST93", "689", "CODE 93-$/+%."}) {
            SCOPED_TRACE(std::string(data) + (nCheck ? " NC" : ""));
            setData(nCheck, data);
            ASSERT_EQ(build(), 0);
            const auto image = test::renderRuns(test::widthRuns(firstRow(), 28), 20.0);
            const auto got = test::decode(image, ZXing::BarcodeFormat::Code93);
            ASSERT_TRUE(got.ok) << got.error;
            EXPECT_EQ(got.text, data);
        }
    }
}

}  // namespace
}  // namespace ludmark
