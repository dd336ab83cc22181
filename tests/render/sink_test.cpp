// The output sink: memory and file, the first error kept, a file whole or absent.
#include "render/sink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/render_state.h"
#include "tests/support/design_fixture.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class Sink : public DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        dir_ = fs::path(std::getenv("XDG_DATA_HOME")) / "out";
        fs::create_directories(dir_);
    }
    void TearDown() override {
        OutputSink::setNaming(OutputSink::Naming::Anonymous);
        DesignFixture::TearDown();
    }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::size_t filesIn() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    fs::path dir_;
};

// Every way a file sink comes by its name gives the same file, whole or absent.
class SinkFile : public Sink, public ::testing::WithParamInterface<OutputSink::Naming> {
   protected:
    void SetUp() override {
        Sink::SetUp();
        OutputSink::setNaming(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Namings, SinkFile,
                         ::testing::Values(OutputSink::Naming::Anonymous, OutputSink::Naming::Named,
                                           OutputSink::Naming::AnonymousCopied));

TEST_P(SinkFile, FileAppearsWholeOnlyAtClose) {
    const fs::path target = dir_ / "A.EPS";
    auto sink = OutputSink::toFile(target.string());
    ASSERT_TRUE(sink->ok());
    sink->write("%!PS\r");
    EXPECT_FALSE(fs::exists(target));  // still under its temporary name
    sink->write("%%EOF\r");
    EXPECT_EQ(sink->position(), 11);
    EXPECT_TRUE(sink->close());
    EXPECT_EQ(read(target), "%!PS\r%%EOF\r");
    EXPECT_EQ(filesIn(), 1u);
    // The identity the sink hands on (a run tells its own files apart by it)
    // is the file's under its final name.
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(sink->fileIdentity(),
              std::make_pair(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)));
}

TEST_P(SinkFile, FailedWriteLeavesNoFileAndKeepsTheOldOne) {
    const fs::path target = dir_ / "B.EPS";
    std::ofstream(target) << "old";
    auto sink = OutputSink::toFile(target.string());
    sink->failOnWriteCall(2);
    EXPECT_TRUE(sink->write("one"));
    EXPECT_FALSE(sink->write("two"));
    EXPECT_FALSE(sink->write("three"));  // dropped after the first error
    EXPECT_EQ(sink->error(), ENOSPC);
    EXPECT_FALSE(sink->close());
    EXPECT_EQ(sink->fileIdentity(), std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(filesIn(), 1u);  // no temporary file left behind
}

TEST_P(SinkFile, ReplacesAnOlderFileWhole) {
    const fs::path target = dir_ / "R.EPS";
    std::ofstream(target) << "older and longer";
    auto sink = OutputSink::toFile(target.string());
    ASSERT_TRUE(sink->ok());
    sink->write("new");
    EXPECT_EQ(read(target), "older and longer");  // untouched until the close
    EXPECT_TRUE(sink->close());
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(filesIn(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(sink->fileIdentity().second, static_cast<std::uint64_t>(st.st_ino));
}

TEST_P(SinkFile, ALargeDocumentArrivesWhole) {
    const fs::path target = dir_ / "L.EPS";
    std::string bytes;
    for (int i = 0; bytes.size() < (3u << 20) + 12345; ++i) bytes += std::to_string(i) + '\r';
    auto sink = OutputSink::toFile(target.string());
    sink->write(bytes);
    EXPECT_TRUE(sink->close());
    EXPECT_EQ(read(target), bytes);
    EXPECT_EQ(filesIn(), 1u);
}

TEST_F(Sink, ANamelessFileShowsNothingBeforeItsClose) {
    const fs::path target = dir_ / "N.EPS";
    auto sink = OutputSink::toFile(target.string());
    sink->write(std::string(3 << 20, 'x'));  // past the block size: bytes reach the file before the close
    EXPECT_EQ(filesIn(), 0u);
    EXPECT_TRUE(sink->close());
    EXPECT_EQ(fs::file_size(target), std::uintmax_t{3} << 20);
    EXPECT_EQ(filesIn(), 1u);
}

TEST_P(SinkFile, UnclosedSinkLeavesNothing) {
    const fs::path target = dir_ / "C.EPS";
    {
        auto sink = OutputSink::toFile(target.string());
        sink->write("partial");
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(filesIn(), 0u);
}

TEST_P(SinkFile, UnwritableFolderFailsAtOnce) {
    auto sink = OutputSink::toFile((dir_ / "missing" / "D.EPS").string());
    EXPECT_FALSE(sink->ok());
    EXPECT_FALSE(sink->write("x"));
    EXPECT_FALSE(sink->close());
}

TEST_F(Sink, TeInsert2WritesThroughFilRef) {
    auto sink = OutputSink::memory();
    TEInsert2("lost", 4);  // no document open: nothing happens
    rs.filRef = sink.get();
    TEInsert2("ab\0c", 4);
    emit("de");
    emitRaw(std::string_view("f\0", 2));  // prolog bytes go in unchanged
    TEInsert2("x", 0);
    rs.filRef = nullptr;
    EXPECT_EQ(sink->bytes(), std::string("ab0cdef\0", 8));
}

}  // namespace
}  // namespace ludmark::test
