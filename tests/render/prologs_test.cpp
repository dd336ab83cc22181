// The prolog resources: each holds at least the bytes a document copies, is
// plain text, and a document carries exactly that many of them.
#include "render/prologs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "source_paths.h"

namespace ludmark::test {
namespace {

TEST(Prologs, EachResourceHoldsItsByteCount) {
    for (PrologResource r :
         {kPrologAI11, kPrologAI88, kPrologAI3, kPrologAI5a, kPrologAI5b, kPrologAI5c, kPrologType3}) {
        SCOPED_TRACE(r.id);
        const auto path =
            std::filesystem::path(LUDMARK_SOURCE_RESOURCES) / ("TEXT" + std::to_string(r.id) + ".txt");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        EXPECT_GE(text.size(), r.count);
        EXPECT_LT(text.size(), 65535u);
        for (unsigned char c : text) ASSERT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 32 && c < 127));
        // The copied bytes end at a line end, so what the writer adds starts a line.
        EXPECT_EQ(text[r.count - 1], '\r');
        EXPECT_EQ(prologBytes(r), text.substr(0, r.count));
    }
}

}  // namespace
}  // namespace ludmark::test
