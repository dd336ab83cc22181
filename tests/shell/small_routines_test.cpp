// The small file, rectangle, bit-mask and text routines.
#include "shell/small_routines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "symbology/core/label_store.h"

namespace ludmark {
namespace {

TEST(SmallRoutines, IsAllSpace) {
    struct Case {
        const char* text;
        bool all;
    };
    // Empty and null texts count as not all space: at least one character is needed for a yes.
    const Case cases[] = {{"", false},           {"   ", true}, {" a", false},
                          {"\t\r\n\v\f ", true}, {"a ", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(isallspace(c.text) != 0, c.all);
    }
}

TEST(SmallRoutines, IsInAndInsetRect) {
    // The result reads backwards: 0 means that all bits of the second number are set in the first,
    // 1 that some are missing. 6 holds bit 2, so 0; 4 does not, so 1. Asking for no bits gives 0.
    EXPECT_EQ(IsIn(6, 2), 0);
    EXPECT_EQ(IsIn(4, 2), 1);
    EXPECT_EQ(IsIn(7, 6), 0);
    EXPECT_EQ(IsIn(5, 6), 1);  // one bit of two missing
    EXPECT_EQ(IsIn(0, 0), 0);

    Rect r{10, 20, 110, 220};
    // Just the far corner moves, once by each amount: right 220 - 5 = 215, bottom 110 - 3 = 107.
    // Top and left stay.
    InsetRect(&r, 5, 3);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 107);
    EXPECT_EQ(r.right, 215);
    Rect low{0, 0, -32768, -32768};
    InsetRect(&low, 1, 1);  // stored as 16 bits: wraps, never undefined
    EXPECT_EQ(low.bottom, 32767);
    EXPECT_EQ(low.right, 32767);
}

TEST(SmallRoutines, GuttersOfTheLabelSheet) {
    LabelSheet sheet;
    // The gutter counts whole units of 1280 and drops the rest: 5119 / 1280 gives 3.
    sheet.field[2] = 1280 * 3 + 1279;
    sheet.field[3] = 1280 * 7;
    EXPECT_EQ(getGutterExtraCol(sheet), 3u);
    EXPECT_EQ(getGutterExtraWidth(sheet), 7u);
}

class Lines : public ::testing::Test {
   protected:
    // A temporary file holding bytes, read from its start.
    std::FILE* fileOf(const std::string& bytes) {
        // Closes the file of an earlier call, so one test may read several texts.
        file_.reset(std::tmpfile());
        std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
        // Needed between writing and reading the same stream; it also puts the position back to
        // the start.
        std::rewind(file_.get());
        size_ = static_cast<std::int64_t>(bytes.size());
        return file_.get();
    }
    // Every line fgetline gives up to the end of the file.
    std::vector<std::string> lines(const std::string& bytes, std::size_t capacity = kPStringSize) {
        std::FILE* f = fileOf(bytes);
        std::vector<std::string> out;
        std::int64_t pos = 0;
        while (pos < size_) {
            // Filled with a value other than 0, so the NUL checked below must have been written by
            // fgetline.
            std::vector<unsigned char> line(capacity, 0xEE);
            // The returned position is where the next line starts, and the loop ends when it
            // reaches the file's size.
            pos = fgetline(line.data(), f, pos, size_, capacity);
            EXPECT_EQ(line[1 + line[0]], 0) << "NUL after the text";
            out.emplace_back(reinterpret_cast<const char*>(line.data() + 1), line[0]);
        }
        return out;
    }

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::int64_t size_ = 0;
};

TEST_F(Lines, LineEnds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(lines("AB"), V{"AB"});                        // the last line without a line end
    EXPECT_EQ(lines("one\r\ntwo"), (V{"one", "", "two"}));  // CR LF: the LF is an empty line
    EXPECT_EQ(lines("a\nb\rc"), (V{"a", "b", "c"}));
    // The explicit length 3 keeps the NUL in the string; it ends a line just as LF and CR do.
    EXPECT_EQ(lines(std::string("x\0y", 3)), (V{"x", "y"}));
}

TEST_F(Lines, LongLineKeepsItsStartAndIsReadPast) {
    const std::string longLine(300, 'L');
    const std::vector<std::string> got = lines(longLine + "\nnext");
    ASSERT_EQ(got.size(), 2u);
    // The length byte and the closing NUL take two bytes of the buffer, so 254 characters are
    // kept. The rest of the line is skipped, or "next" would not come second.
    EXPECT_EQ(got[0], std::string(254, 'L'));
    EXPECT_EQ(got[1], "next");
    EXPECT_EQ(lines("abcdef", 5), (std::vector<std::string>{"abc"}));  // a small buffer: 3 bytes
}

TEST_F(Lines, StopsAtMaxAndPositions) {
    std::FILE* f = fileOf("0123456789");
    unsigned char line[kPStringSize];
    // The fourth argument is an end position: reading stops before offset 4 although the line goes
    // on.
    EXPECT_EQ(fgetline(line, f, 0, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line + 1), line[0]), "0123");
    std::int64_t here = -2;
    GetFPos(f, &here);
    EXPECT_EQ(here, 4);
    // Moves the stream to the same offset that is passed to fgetline next, so the two agree.
    EXPECT_EQ(SetFPos(f, 0, 7), 0);
    EXPECT_EQ(fgetline(line, f, 7, 10), 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line + 1), line[0]), "789");
    // A negative offset and a null file are both reported as -1.
    EXPECT_EQ(SetFPos(f, 0, -1), -1);
    EXPECT_EQ(SetFPos(nullptr, 0, 0), -1);
}

}  // namespace
}  // namespace ludmark
