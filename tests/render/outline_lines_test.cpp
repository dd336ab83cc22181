// Outline lines kept and written again: a glyph drawn again at the same
// origin and scale comes out exactly as a glyph drawn for the first time,
// also when it shares only the first lines of another glyph, moves, changes
// scale or is broken off by other calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/outline_paths.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "tests/support/render_fixture.h"

namespace ludmark::test {
namespace {

class OutlineLines : public RenderFixture {
   protected:
    std::string capture(const std::function<void()>& draw) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        draw();
        rs.filRef = nullptr;
        return sink->bytes();
    }
};

// Glyph A (three lines) and glyph B (A's first line, then its own), in glyph
// units; SetDrawTxtSize(70560) makes a glyph unit one point.
void glyphA(std::int64_t ox, std::int64_t oy) {
    pmoveto(1, 2, ox, oy);
    plineto(3, 4, ox, oy);
    pcurveto(1, 2, 3, 4, 5, 6, ox, oy);
}
void glyphB(std::int64_t ox, std::int64_t oy) {
    pmoveto(1, 2, ox, oy);
    plineto(9, 8, ox, oy);
    plineto(7, 6, ox, oy);
}

constexpr const char* kA =
    "1.000000 2.000000 m\r3.000000 4.000000 l\r1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 c\r";
constexpr const char* kB = "1.000000 2.000000 m\r9.000000 8.000000 l\r7.000000 6.000000 l\r";

TEST_F(OutlineLines, WrittenAgainAsWrittenFirst) {
    struct Row {
        int line;
        std::function<void()> draw;
        std::string want;
    };
    const Row rows[] = {
        {__LINE__, [] { glyphA(0, 0); }, kA},
        {__LINE__, [] { glyphB(0, 0); }, kB},
        {__LINE__, [] { glyphA(0, 0); }, kA},
        // Twice in a row at one place, and the same glyph at another place.
        {__LINE__, [] { glyphA(0, 0), glyphA(0, 0); }, std::string(kA) + kA},
        {__LINE__, [] { glyphA(100000, -200000); },
         "2.000000 0.000000 m\r4.000000 2.000000 l\r2.000000 0.000000 4.000000 2.000000 6.000000 4.000000 "
         "c\r"},
        // Another scale at the same place.
        {__LINE__,
         [] {
             SetDrawTxtSize(141120);
             glyphA(0, 0);
             SetDrawTxtSize(70560);
         },
         "2.000000 4.000000 m\r6.000000 8.000000 l\r2.000000 4.000000 6.000000 8.000000 10.000000 12.000000 "
         "c\r"},
        // Broken off after its first line by a line at another place, then
        // taken up where it stopped.
        {__LINE__,
         [] {
             pmoveto(1, 2, 0, 0);
             plineto(3, 4, 500000, 0);
             plineto(3, 4, 0, 0);
             pfill();
             pcurveto(1, 2, 3, 4, 5, 6, 0, 0);
         },
         "1.000000 2.000000 m\r8.000000 4.000000 l\r3.000000 4.000000 l\rf\r"
         "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 c\r"},
        // A's first two lines, then B's last line.
        {__LINE__,
         [] {
             pmoveto(1, 2, 0, 0);
             plineto(3, 4, 0, 0);
             plineto(7, 6, 0, 0);
         },
         "1.000000 2.000000 m\r3.000000 4.000000 l\r7.000000 6.000000 l\r"},
    };
    SetDrawTxtSize(70560);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "line " << r.line << ", pass " << pass);
            EXPECT_EQ(capture(r.draw), r.want);
        }
    }
}

}  // namespace
}  // namespace ludmark::test
