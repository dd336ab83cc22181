// The report's number forms and measurement tables, byte for byte.
#include "verify/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "symbology/core/design_state.h"
#include "tests/support/verify_fixture.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

class Report : public test::DesignFixture {};

TEST_F(Report, NumbersKeepTheirSignWhateverTheirSize) {
    struct Row {
        int line;
        std::int64_t units;
        std::string microns, millimetres;
    } rows[] = {
        {__LINE__, 33000, "330.00", "0.33000"},
        {__LINE__, 3729000, "37290.00", "37.29000"},
        {__LINE__, 3705000, "37050.00", "37.05000"},
        {__LINE__, 5, "0.05", "0.00005"},
        {__LINE__, 0, "0.00", "0.00000"},
        {__LINE__, -50, "-0.50", "-0.00050"},
        {__LINE__, -150, "-1.50", "-0.00150"},
        {__LINE__, -50000, "-500.00", "-0.50000"},
        {__LINE__, std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08",
         "-92233720368547.75808"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(formatMicrons(r.units), r.microns);
        EXPECT_EQ(formatMillimetres(r.units), r.millimetres);
    }
    EXPECT_EQ(formatSixDecimals(100.0), "100.000000");
    EXPECT_EQ(formatSixDecimals(80.30303030), "80.303030");
}

// The data line is readable on a UTF-8 terminal whatever the symbol held,
// at both edges of each byte range, and stays one line.
TEST_F(Report, DataShowsEveryByteReadably) {
    struct Row {
        int line;
        std::string data, shown;
    } rows[] = {
        // The byte 134 is data, never FNC1 (which the Code 128 decoder
        // writes as "<FNC1>" itself): two symbols never share a line.
        {__LINE__,
         "10AB\x86"
         "21X",
         "10AB\\x8621X"},
        {__LINE__, "\x86\x86", "\\x86\\x86"},
        {__LINE__, " ~\\|<>", " ~\\|<>"},  // printable ASCII as it is
        {__LINE__, std::string("A\0B", 3), "A\\x00B"},
        {__LINE__, "\r\n\x1F", "\\x0D\\x0A\\x1F"},
        {__LINE__, "\x7F\x80\x85\x87\x9F", "\\x7F\\x80\\x85\\x87\\x9F"},
        {__LINE__, "\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},  // ISO 8859-1 in UTF-8
        {__LINE__, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(readableData(r.data), r.shown);
    }
}

TEST_F(Report, CellsArePaddedOrCutToNine) {
    struct Row {
        int line;
        std::int64_t value;
        std::int16_t pluginmode;
        std::string cell;
    } rows[] = {
        {__LINE__, 33000, 0, " 330.00  "},       {__LINE__, -150, 0, " -1.50   "},
        {__LINE__, -50, 0, " -0.50   "},         {__LINE__, 132000, 0, " 1320.00 "},
        {__LINE__, 12345678901, 0, " 12345678"}, {__LINE__, 33000, 1, " 330     "},
        {__LINE__, -150, 1, " -1      "},        {__LINE__, -50, 1, " 0       "},
        {__LINE__, 33099, 1, " 330     "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        vs.pluginmode = r.pluginmode;
        vs.barWidths[7] = r.value;
        vs.barDeviances[7] = r.value;
        EXPECT_EQ(stringO(0, 7, 1), r.cell);
        EXPECT_EQ(stringO(0, 7, 0), r.cell);
    }
}

// Each table line as "P" (the nine-blank pad) and its number of cells.
std::vector<std::string> tableShape(const std::string& report, std::string& header) {
    std::vector<std::string> shape;
    const auto lines = test::reportLines(report);
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "Actual Measurements = +- mic 0") ++i;
    header.clear();
    if (++i < lines.size() && (lines[i].starts_with("    S ") || lines[i].starts_with("    B ")))
        header = lines[i++];
    for (; i < lines.size(); ++i) {
        std::string s;
        int cells = 0;
        for (std::size_t at = 0; at < lines[i].size(); at += 9) {
            if (lines[i].substr(at, 9) == "         ")
                s += "P";
            else
                ++cells;
        }
        if (cells > 0) s += std::to_string(cells);
        shape.push_back(s);
    }
    return shape;
}

TEST_F(Report, TableLayoutFollowsTheCodeType) {
    const std::string sb = "    S       B        S        B        S";
    const std::string bs =
        "    B       S        B        S        B       S        B        S        B        S";
    struct Row {
        int line;
        std::int32_t code;
        std::int16_t current;
        std::string header;
        std::vector<std::string> shape;
    } rows[] = {
        {__LINE__,
         0,
         60,
         sb,
         {"P3", "4", "4", "4", "4", "4", "4", "5", "P4", "P4", "P4", "P4", "P4", "P4", "P3", "P"}},
        {__LINE__,
         10,
         60,
         sb,
         {"P3", "4", "4", "4", "4", "4", "4", "5", "P4", "P4", "P4", "P4", "P4", "P4", "P3", "P"}},
        {__LINE__, 3, 44, sb, {"P3", "4", "4", "4", "4", "5", "P4", "P4", "P4", "P4", "P3", "P"}},
        {__LINE__, 11, 34, "", {"3", "4", "4", "4", "4", "4", "4", "5", "1"}},
        {__LINE__, 5, 20, bs, {"6", "6", "6", "1"}},
        {__LINE__, 7, 19, bs, {"6", "6", "6", ""}},
        {__LINE__, 6, 20, bs, {"9", "9", "1"}},
        {__LINE__, 4, 20, bs, {"4", "10", "5"}},
        {__LINE__, 12, 6, bs, {"2", "2", "1"}},
        // Codabar: a character and the gap after it a line; the last
        // character has no gap.
        {__LINE__, 8, 24, bs, {"8", "8", "7"}},
        {__LINE__, 8, 9, bs, {"8", ""}},
        {__LINE__, 37, 20, "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.code = r.code;
        test::loadElements(std::vector<std::int64_t>(static_cast<std::size_t>(r.current - 1), 33000));
        const std::string report = test::reportOf([] { OutDataBars2(nullptr, 1); });
        EXPECT_TRUE(report.starts_with("\rActual Measurements = +- mic 0\r")) << report;
        std::string header;
        EXPECT_EQ(tableShape(report, header), r.shape);
        EXPECT_EQ(header, r.header);
        if (r.shape.empty()) {
            EXPECT_EQ(report, "\rActual Measurements = +- mic 0\r");
        }
    }
    ds.code = 0;
    test::loadElements({33000, 33000, 33000});
    EXPECT_EQ(test::reportOf([] { OutDataBars2(nullptr, 0); }), "\rBar/Space Deviances = +- mic 0\r" + sb +
                                                                    "\r         " + " 0.00    " +
                                                                    " 0.00    " + " 0.00    " + "\r\r");
}

}  // namespace
}  // namespace ludmark
