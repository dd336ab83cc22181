// MSI and Plessey: check characters from published examples, bars against
// zint (MSI_PLESSEY, PLESSEY) as narrow/wide classes.
#include "symbology/linear/msi_plessey.h"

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
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::splitRows;

using test::narrowWideClasses;

std::string zintClasses(int symbology, const std::string& data, int option2) {
    return narrowWideClasses(test::zintRuns(symbology, data, 0, {.option2 = option2, .mustEncode = true}));
}

class MsiPlessey : public test::DesignFixture {
   protected:
    void setData(int code, int variation, int nCheck, const std::string& text) {
        test::setBarDesign(code, variation, nCheck, text);
    }
    // Builds into a symbol of its own (the encoder alone, or the whole build);
    // the row and glyph readers read it.
    int build(test::Encoder encoder) {
        run_ = test::runEncoder(encoder);
        return run_.status;
    }
    int buildThroughLUDmark() {
        run_ = test::runBuild();
        return run_.status;
    }
    std::string firstRow() const { return run_.firstRow(); }
    std::string glyphs() const { return run_.glyphs(); }
    std::string ourClasses() {
        return narrowWideClasses(test::widthRuns(firstRow(), ds.code, ds.variation1));
    }

    test::EncoderRun run_;
};

TEST_F(MsiPlessey, Mod10CheckDigits) {
    struct Row {
        const char* data;
        const char* expected;
    } rows[] = {
        {"1234567", "12345674"},    // published MSI example
        {"12345674", "123456741"},  // the second mod-10 digit of MSI 10-10
        {"0123456", "01234566"},    // odd positions form 246
        {"0", "00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(35, 0, 0, r.data);
        MSICheckMod10(ds.chMainCode);
        EXPECT_EQ(textOf(ds.chMainCode), r.expected);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::string(r.expected).size()));
        EXPECT_EQ(ds.len11, ds.len1);
    }
}

TEST_F(MsiPlessey, PlesseyCrc) {
    struct Row {
        const char* data;
        const char* expected;
    } rows[] = {
        {"01234", "012340D"},
        {"12345678", "12345678D9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(20, 0, 0, r.data);
        generateCRCCheck(ds.chMainCode);
        EXPECT_EQ(textOf(ds.chMainCode), r.expected);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::string(r.expected).size()));
    }
}

TEST_F(MsiPlessey, MsiOneDigitRowIsStartDataStop) {
    setData(35, 0, 1, "1");
    ASSERT_EQ(build(MSI), 0);
    // start 1; data 0 0 0 1; stop 0 0
    const std::string expected = {'\x8c', '\x80', '\x82', '\x81', '\x82', '\x81', '\x82',
                                  '\x81', '\x8c', '\x80', '\x82', '\x81', '\x82', '\x81'};
    EXPECT_EQ(firstRow(), expected);
    EXPECT_EQ(ds.len1, 1);
}

TEST_F(MsiPlessey, PlesseyBitsLeastSignificantFirst) {
    setData(20, 0, 1, "1");
    ASSERT_EQ(build(Plessey), 0);
    const std::string row = firstRow();
    // after the start 1101 (8 glyphs): "1" is 1 0 0 0
    const std::string data = {'\x8c', '\x80', '\x82', '\x81', '\x82', '\x81', '\x82', '\x81'};
    ASSERT_GE(row.size(), 16u);
    EXPECT_EQ(row.substr(8, 8), data);
}

TEST_F(MsiPlessey, MsiBarsEqualZint) {
    struct Row {
        int variation, nCheck;
        const char* data;
        int zintOption;
    } rows[] = {
        {0, 1, "1234567", 0},    {0, 0, "1234567", 1}, {2, 0, "1234567", 2},
        {0, 0, "0123456789", 1}, {0, 1, "9", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(35, r.variation, r.nCheck, r.data);
        ASSERT_EQ(build(MSI), 0);
        EXPECT_EQ(ourClasses(), zintClasses(BARCODE_MSI_PLESSEY, r.data, r.zintOption));
    }
}

TEST_F(MsiPlessey, PlesseyDataAndCrcEqualZint) {
    for (const char* data : {"01234", "12345678", "0123456789ABCDEF", "F"}) {
        SCOPED_TRACE(data);
        setData(20, 0, 0, data);
        ASSERT_EQ(build(Plessey), 0);
        // start (4 bits) + data and two CRC characters, 2 elements per bit;
        // the closing patterns differ by design.
        const std::size_t elements = 2 * 4 * (1 + std::string(data).size() + 2);
        const std::string ours = ourClasses();
        const std::string theirs = zintClasses(BARCODE_PLESSEY, data, 0);
        ASSERT_GE(ours.size(), elements);
        ASSERT_GE(theirs.size(), elements);
        EXPECT_EQ(ours.substr(0, elements), theirs.substr(0, elements));
    }
}

TEST_F(MsiPlessey, ChecksStayButLineEndsBeforeThem) {
    setData(35, 2, 0, "1234567");
    ASSERT_EQ(build(MSI), 0);
    EXPECT_EQ(textOf(ds.chMainCode), "123456741");
    EXPECT_EQ(ds.len1, 8);  // one lower, also with two check digits

    setData(20, 0, 0, "01234");
    ASSERT_EQ(build(Plessey), 0);
    EXPECT_EQ(textOf(ds.chMainCode), "012340D");
    EXPECT_EQ(ds.len1, 5);

    setData(20, 0, 1, "01234");
    ASSERT_EQ(build(Plessey), 0);
    EXPECT_EQ(textOf(ds.chMainCode), "01234");
    EXPECT_EQ(ds.len1, 5);
}

TEST_F(MsiPlessey, RefusesWhatItCannotCarry) {
    struct Row {
        int code, nCheck;
        std::string data;
    } rows[] = {
        {35, 1, "12G4"},
        {35, 1, "12a4"},
        {35, 0, "12A4"},  // no MSI check digit for letters
        {20, 0, "01 34"},
        {20, 1, "\xC3\xA9"},
        {20, 1, std::string(2000, '1')},  // a bar row longer than the glyph string
        {35, 1, std::string(2000, '1')},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data.substr(0, 8));
        setData(r.code, 0, r.nCheck, r.data);
        EXPECT_EQ(build(r.code == 35 ? MSI : Plessey), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.result.messages.size(), 1u);  // told in the result, once
    }
    // Letters are MSI data when no check digit is asked for: A is 1010.
    setData(35, 0, 1, "A");
    ASSERT_EQ(build(MSI), 0);
    EXPECT_EQ(ourClasses(),
              "wn"
              "wnnwwnnw"
              "nwn");
}

TEST_F(MsiPlessey, BelgianMsiThroughTheBuild) {
    setData(35, 1, 0, "123456");
    ds.human = 1;
    ASSERT_EQ(buildThroughLUDmark(), 0);
    // Two mod-10 digits (6, 6) are encoded; the line ends before the last one.
    EXPECT_EQ(textOf(ds.chMainCode), "12345666");
    EXPECT_EQ(splitRows(glyphs()).tail, "1234-566");
    EXPECT_EQ(ourClasses(), zintClasses(BARCODE_MSI_PLESSEY, "123456", 2));

    setData(35, 0, 0, "12G");
    EXPECT_EQ(buildThroughLUDmark(), 1);
    EXPECT_EQ(run_.symbol->cu_len, 0);
}

}  // namespace
}  // namespace ludmark
