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

#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/text_buffer.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"

namespace ludmark {
namespace {

using test::currentGlyphs;
using test::splitRows;

std::string classesOf(std::vector<int> runs) {
    while (!runs.empty() && runs.front() < 0) runs.erase(runs.begin());
    while (!runs.empty() && runs.back() < 0) runs.pop_back();
    int narrow = 0;
    for (int r : runs) narrow = narrow == 0 ? std::abs(r) : std::min(narrow, std::abs(r));
    std::string s;
    for (int r : runs) s.push_back(std::abs(r) * 10 > narrow * 14 ? 'w' : 'n');
    return s;
}

// zint draws the start/stop characters itself; option 2 leaves out its check digits.
std::string zintClasses(const std::string& data) {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> sym(ZBarcode_Create(), ZBarcode_Delete);
    sym->symbology = BARCODE_CODE11;
    sym->option_2 = 2;
    const int err = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<int>(data.size()));
    EXPECT_LT(err, ZINT_ERROR) << sym->errtxt;
    std::vector<int> runs;
    for (int col = 0; col < sym->width; ++col) {
        const bool dark = (sym->encoded_data[0][col >> 3] >> (col & 7)) & 1;
        if (!runs.empty() && (runs.back() > 0) == dark)
            runs.back() += dark ? 1 : -1;
        else
            runs.push_back(dark ? 1 : -1);
    }
    return classesOf(runs);
}

std::string glyphs(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

class Code11Test : public test::DesignFixture {
   protected:
    void setData(const std::string& text) {
        ds.code = 19;
        ds.variation1 = 0;
        ds.human = 0;
        ds.BW = 0;
        copyText(ds.chMainCode, text);
        copyText(ds.chMainCode2, text);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(text.size());
        ds.cu_len = 0;
    }
    std::string firstRow() {
        const auto rows = splitRows(currentGlyphs()).rows;
        return rows.empty() ? std::string() : rows.front();
    }
};

TEST_F(Code11Test, PublishedGlyphs) {
    const std::string star = glyphs({130, 128, 140, 129, 130, 128});
    struct Row {
        const char* data;
        std::string row;
    } rows[] = {
        {"*1*", star + glyphs({140, 128, 130, 128, 140, 128}) + star},
        {"6", glyphs({130, 129, 140, 128, 130, 128})},
        {"-", glyphs({130, 128, 140, 128, 130, 128})},
        {"1", glyphs({140, 128, 130, 128, 140, 128})},  // no start or stop unless typed
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(r.data);
        ASSERT_EQ(Code11(), 0);
        EXPECT_EQ(firstRow(), r.row);
    }
}

TEST_F(Code11Test, BarsEqualZint) {
    for (const std::string data : {"0123456789-", "123-45", "9"}) {
        SCOPED_TRACE(data);
        setData("*" + data + "*");
        ASSERT_EQ(Code11(), 0);
        EXPECT_EQ(classesOf(test::widthRuns(firstRow(), 19)), zintClasses(data));
    }
}

TEST_F(Code11Test, LineShowsTheTextAsTyped) {
    setData("*12-3*");
    ds.human = 1;
    ASSERT_EQ(Code11(), 0);
    EXPECT_EQ(splitRows(currentGlyphs()).tail, "*12-3*");
}

TEST_F(Code11Test, RefusesWhatItCannotCarry) {
    for (const std::string& data :
         {std::string("*12A*"), std::string("1 2"), std::string("\xC3\xA9"), std::string(2000, '1')}) {
        SCOPED_TRACE(data.substr(0, 8));
        setData(data);
        EXPECT_EQ(Code11(), 1);
        EXPECT_EQ(ds.cu_len, 0);
    }
}

}  // namespace
}  // namespace ludmark
