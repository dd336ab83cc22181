#include <gtest/gtest.h>

#include "symbology/core/design_state.h"
#include "symbology/core/text_buffer.h"

namespace ludmark {
namespace {

TEST(DesignState, StartValues) {
    resetDesignStateToStartValues();
    EXPECT_DOUBLE_EQ(ds.Siz, 100.0);
    EXPECT_DOUBLE_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.ratio, 5);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.tool, 2);
    EXPECT_EQ(ds.ill, 95);
    EXPECT_EQ(ds.black2, 100);
    EXPECT_EQ(ds.c_TE, -1);
    EXPECT_EQ(pstrView(ds.fontAbove), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.fontBelow), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.defFont), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.gHelvetica), "Helvetica");
}

TEST(TextBuffer, CopyAndAppendAreBounded) {
    char buf[6];
    EXPECT_TRUE(copyText(buf, "abc"));
    EXPECT_EQ(textOf(buf), "abc");
    EXPECT_FALSE(appendText(buf, "defg"));
    EXPECT_EQ(textOf(buf), "abcde");
    EXPECT_FALSE(copyText(buf, "0123456789"));
    EXPECT_EQ(textOf(buf), "01234");
}

TEST(TextBuffer, PStringKeepsLengthByteAndNul) {
    unsigned char p[8];
    EXPECT_TRUE(pstrSet(p, "abc"));
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[4], 0);
    EXPECT_FALSE(pstrAppend(p, "defgh"));
    EXPECT_EQ(pstrView(p), "abcdef");
}

TEST(TextBuffer, NumbersIgnoreTheLocale) {
    EXPECT_EQ(formatFixed(10.5, 2), "10.50");
    EXPECT_EQ(formatFixed(-0.125, 3), "-0.125");
    double d = 0;
    EXPECT_TRUE(parseDouble("  10.5mm", d));
    EXPECT_DOUBLE_EQ(d, 10.5);
    long long i = 0;
    EXPECT_TRUE(parseInt("+42", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(parseInt("x", i));
}

}  // namespace
}  // namespace ludmark
