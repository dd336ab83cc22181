// Code 11: the published glyph examples and bars against zint's CODE11
// (without its check digits) as narrow/wide classes.
#include "symbology/linear/code11.h"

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
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::splitRows;

using test::byteString;
using test::narrowWideClasses;

// zint draws the start/stop characters itself; option 2 leaves out its check digits.
std::string zintClasses(const std::string& data) {
    return narrowWideClasses(test::zintRuns(BARCODE_CODE11, data, 0, {.option2 = 2, .mustEncode = true}));
}

class Code11Test : public test::DesignFixture {
   protected:
    void setData(const std::string& text) {
        test::setBarDesign(19, 0, ds.nCheck, text);  // the check setting stays as the test left it
    }
    // Runs the encoder into a symbol of its own (kept in run_).
    int build() {
        run_ = test::runEncoder(Code11);
        return run_.status;
    }
    std::string firstRow() const { return run_.firstRow(); }

    test::EncoderRun run_;
};

TEST_F(Code11Test, PublishedGlyphs) {
    const std::string star = byteString({130, 128, 140, 129, 130, 128});
    struct Row {
        const char* data;
        std::string row;
    } rows[] = {
        {"*1*", star + byteString({140, 128, 130, 128, 140, 128}) + star},
        {"6", byteString({130, 129, 140, 128, 130, 128})},
        {"-", byteString({130, 128, 140, 128, 130, 128})},
        {"1", byteString({140, 128, 130, 128, 140, 128})},  // no start or stop unless typed
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(r.data);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(firstRow(), r.row);
    }
}

TEST_F(Code11Test, BarsEqualZint) {
    for (const std::string data : {"0123456789-", "123-45", "9"}) {
        SCOPED_TRACE(data);
        setData("*" + data + "*");
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(narrowWideClasses(test::widthRuns(firstRow(), 19)), zintClasses(data));
    }
}

TEST_F(Code11Test, LineShowsTheTextAsTyped) {
    setData("*12-3*");
    ds.human = 1;
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(splitRows(run_.glyphs()).tail, "*12-3*");
}

TEST_F(Code11Test, RefusesWhatItCannotCarry) {
    // The reason comes back in the result, once; the refused symbol is empty
    // (also when the bars were written before the row was found too long).
    struct Row {
        std::string data;
        std::string told;
    } rows[] = {
        {"*12A*", "Code 11 cannot encode the character \"A\".\n"},
        {"1 2", "Code 11 cannot encode a blank.\n"},
        {"\xC3\xA9", "Code 11 cannot encode the character \"\xC3\xA9\".\n"},
        {std::string(2000, '1'), "Code 11 data is too long for one symbol.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data.substr(0, 8));
        setData(r.data);
        EXPECT_EQ(build(), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.result.status, 1);
        EXPECT_EQ(run_.told(), r.told);
    }
}

}  // namespace
}  // namespace ludmark
