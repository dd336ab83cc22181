// The "%%Options:" comment line of the vector exports.
#include "render/options_comment.h"

#include <gtest/gtest.h>

#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"

namespace ludmark::test {
namespace {

class OptionsComment : public DesignFixture {
   protected:
    void design(std::string_view type, std::string_view data) {
        copyText(ds.TeF, type);
        copyText(ds.chMainCode2, data);
        ds.len1 = static_cast<std::int64_t>(data.size());
        ds.Siz = 100.0;
        ds.Hei = 26.26;
        ds.BWidthRed = 0;
        ds.cyan2 = ds.magenta2 = ds.yellow2 = 0;
        ds.black2 = 100;
        ds.customCol[0] = 0;
    }
};

TEST_F(OptionsComment, Lines) {
    struct Row {
        int line;
        const char* type;
        std::string data;
        int bwr;
        const char* spotName;
        std::string want;
    };
    const Row rows[] = {
        {__LINE__, "EAN 13", "5012345678900", 0, "",
         "%%Options: {type:\"EAN "
         "13\",size:\"100.000000\",height:\"26.260000\",bwr:\"0\",data:\"5012345678900\","
         "colour:\"0 0 0 100\",spotname:\"\"}\r"},
        {__LINE__, "Code 39", "AB\x0b\xc3\xa9", -40, "Reflex Blue",
         "%%Options: {type:\"Code 39\",size:\"100.000000\",height:\"26.260000\",bwr:\"-40\",data:\"AB---\","
         "colour:\"0 0 0 100\",spotname:\"Reflex Blue\"}\r"},
        // Quotes and braces are written as they are; a line end would split the line.
        {__LINE__, "My \"type\"", "{x}", 0, "Red\rX",
         "%%Options: {type:\"My \"type\"\",size:\"100.000000\",height:\"26.260000\",bwr:\"0\",data:\"{x}\","
         "colour:\"0 0 0 100\",spotname:\"Red-X\"}\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        design(r.type, r.data);
        ds.BWidthRed = r.bwr;
        pstrSet(ds.customCol, r.spotName);
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        saveAutoFormatData(0);
        rs.filRef = nullptr;
        EXPECT_EQ(sink->bytes(), r.want);
    }
}

TEST_F(OptionsComment, DataIsCutToItsLengthInPlace) {
    design("EAN 13", "501234567890099");
    ds.len1 = 13;
    optionsCommentLine();
    EXPECT_STREQ(ds.chMainCode2, "5012345678900");
}

// A DataBar composite part the design holds apart from its data is named
// after it, with its '|'; nowhere else, and never twice.
TEST_F(OptionsComment, ADataBarCompositePartHeldApartIsNamedWithTheData) {
    struct Row {
        int line;
        std::int32_t code, variation;
        const char* data;
        const char* apart;
        const char* named;  // the data as the line names it
    };
    const Row rows[] = {
        {__LINE__, CodeType::kDataBar, DataBarVariation::kOmnidirectional, "0501234567890", "(21)A1",
         "0501234567890|(21)A1"},
        {__LINE__, CodeType::kDataBar, DataBarVariation::kExpanded, "(01)09501101020917", "(10)X",
         "(01)09501101020917|(10)X"},
        // Already in the data (an import record, the windows' data field).
        {__LINE__, CodeType::kDataBar, DataBarVariation::kLimited, "0501234567890|(21)A1", "(21)A1",
         "0501234567890|(21)A1"},
        // A bar the backslash escapes is data: the part still follows.
        {__LINE__, CodeType::kDataBar, DataBarVariation::kExpanded, "(91)A\\|B", "(21)C", "(91)A\\|B|(21)C"},
        // Bytes beyond ASCII are '-', as in the data.
        {__LINE__, CodeType::kDataBar, DataBarVariation::kOmnidirectional, "0501234567890", "(21)\xC3\xA9",
         "0501234567890|(21)--"},
        // Segments a row, an EAN add-on, an option text: no data.
        {__LINE__, CodeType::kDataBar, DataBarVariation::kExpandedStacked, "(01)09501101020917", "4",
         "(01)09501101020917"},
        {__LINE__, CodeType::kEan13, 0, "501234567890", "12", "501234567890"},
        {__LINE__, CodeType::kQrCode, 0, "Hello", "M", "Hello"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        design("T", r.data);
        ds.code = r.code;
        ds.variation1 = r.variation;
        copyText(ds.chAddCode2, r.apart);
        const std::string line = optionsCommentLine();
        const std::size_t from = line.find("data:\"") + 6;
        EXPECT_EQ(line.substr(from, line.find("\",colour:") - from), r.named);
    }
}

}  // namespace
}  // namespace ludmark::test
