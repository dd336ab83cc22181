// `ludmark make` run as a program starts from the saved "Default" design
// (unless --reset) and leaves the settings file as it was.  A saved design
// that cannot be read is told in one alert line, make builds from the
// built-in defaults and verify's result stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"

namespace ludmark {
namespace {

using test::shellQuote;
using test::slurpFile;

namespace fs = std::filesystem;

// The hand-written EAN-13 record with some fields replaced (numbered from 1).
std::string savedRecord(const std::vector<std::pair<int, std::string>>& changes) {
    const std::string golden = slurpFile(fs::path(LUDMARK_TEST_DATA) / "production" / "ean13_default.def");
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t end; (end = golden.find("<end>\n", at)) != std::string::npos; at = end + 6)
        fields.push_back(golden.substr(at, end - at));
    for (const auto& [n, value] : changes) fields.at(static_cast<std::size_t>(n - 1)) = value;
    std::string out;
    for (const auto& f : fields) out += f + "<end>\n";
    return out;
}

class MakeWithSavedDefault : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-default-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(support());
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path support() const { return dir_ / "xdg" / "com.Tidewell-Group.ludmark"; }
    fs::path settings() const { return support() / "ludmark6e.def"; }

    // Runs `ludmark ARGS`; its exit status.
    int run(const std::vector<std::string>& args) {
        std::string cmd = "cd " + shellQuote(dir_.string()) +
                          " && XDG_DATA_HOME=" + shellQuote((dir_ / "xdg").string()) + " " +
                          shellQuote(LUDMARK_BINARY);
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += " </dev/null >" + shellQuote((dir_ / "stdout.txt").string()) + " 2>" +
               shellQuote((dir_ / "stderr.txt").string());
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Runs `ludmark make ARGS --save eps --folder out`; the written file's bytes, "" when none.
    std::string make(std::vector<std::string> args, int& status) {
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        args.insert(args.begin(), "make");
        args.insert(args.end(), {"--save", "eps", "--folder", "out"});
        status = run(args);
        written_.clear();
        for (const auto& e : fs::directory_iterator(dir_ / "out"))
            written_.push_back(e.path().filename().string());
        return written_.size() == 1 ? slurpFile(dir_ / "out" / written_[0]) : std::string();
    }
    std::string err() const { return slurpFile(dir_ / "stderr.txt"); }
    std::string out() const { return slurpFile(dir_ / "stdout.txt"); }
    // The lines of stderr that are alerts.
    std::vector<std::string> alerts() const {
        std::vector<std::string> lines;
        std::istringstream in(err());
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("Alert: ")) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
    std::vector<std::string> written_;
};

TEST_F(MakeWithSavedDefault, TheSavedDesignUnlessReset) {
    // Saved: Code 39 at 150 %, without the EAN-13 add-on (no Code 39 ratio).
    const std::string saved = savedRecord({{3, "6"}, {15, "150"}, {39, "0"}, {40, ""}, {50, "0"}});
    std::ofstream(settings(), std::ios::binary) << saved;
    const auto before = fs::last_write_time(settings());

    int status = -1;
    std::string eps = make({"--data", "501234567890"}, status);
    EXPECT_EQ(status, 0) << err();
    ASSERT_EQ(written_.size(), 1u) << err();
    EXPECT_EQ(written_[0].rfind("Code-39-", 0), 0u) << written_[0];
    EXPECT_NE(eps.find("type:\"Code 39\",size:\"150.000000\""), std::string::npos);
    EXPECT_TRUE(alerts().empty()) << err();

    eps = make({"--data", "501234567890", "--reset"}, status);
    EXPECT_EQ(status, 0) << err();
    ASSERT_EQ(written_.size(), 1u) << err();
    EXPECT_EQ(written_[0].rfind("EAN-UCC-13-", 0), 0u) << written_[0];
    EXPECT_NE(eps.find("size:\"100.000000\""), std::string::npos);

    // The runs leave the settings file as it was.
    EXPECT_EQ(slurpFile(settings()), saved);
    EXPECT_EQ(fs::last_write_time(settings()), before);
}

// Without data no code is made, whatever design it starts from: the data is
// refused (exit 1, as every refused datum), never built from the saved
// design's data and then lost as a file that was not written (exit 2).
TEST_F(MakeWithSavedDefault, WithoutDataNothingIsMadeAndTheDataIsRefused) {
    std::ofstream(settings(), std::ios::binary) << savedRecord({});  // saved with data 501234567890
    const struct {
        int line;
        std::vector<std::string> args;
    } rows[] = {
        {__LINE__, {}},
        {__LINE__, {"--reset"}},
        {__LINE__, {"--type", "EAN 13"}},
        {__LINE__, {"--type", "EAN 13", "--reset"}},
        {__LINE__, {"--type", "QRCode"}},
        {__LINE__, {"--type", "Code 128", "--options", "box"}},
        {__LINE__, {"--type", "EAN 13", "--addon", "12"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        int status = -1;
        make(r.args, status);
        EXPECT_EQ(status, 1) << err();
        EXPECT_EQ(err(), "Alert: There is no data to encode\n");
        EXPECT_TRUE(written_.empty());
        EXPECT_EQ(out(), "");
    }
}

// Saved designs no record comes of: each run says so in one alert line and
// builds from the built-in defaults (never from the fields a damaged byte
// shifted), and the file stays as it was.
TEST_F(MakeWithSavedDefault, AnUnreadableSavedDesignIsToldAndNotUsed) {
    std::string garbage;
    std::uint32_t x = 99;
    for (int i = 0; i < 500; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage += static_cast<char>(x >> 24);
    }
    const std::string good = savedRecord({});
    // The ratio's "5<end>" with one byte changed: every later field shifts,
    // the magnification would be 26 %.
    std::string damaged = good;
    damaged.replace(damaged.find("\n5<end>\n") + 1, 7, std::string("5<e\0d>\n", 7));
    auto file = [&](const std::string& bytes, std::uintmax_t size = 0) {
        return [this, bytes, size] {
            std::ofstream(settings(), std::ios::binary) << bytes;
            if (size > bytes.size()) fs::resize_file(settings(), size);
        };
    };
    const struct {
        const char* what;
        std::function<void()> put;
        std::string reason;
    } cases[] = {
        {"a damaged byte", file(damaged), "the bar ratio (field 14) is not a whole number"},
        {"binary garbage", file(garbage),
         "it is no design, neither of text fields nor of the older binary layout"},
        {"cut file", file(good.substr(0, good.size() / 3)), "it ends after field 24 of 72"},
        {"values out of range", file(savedRecord({{3, "99"}, {6, "9"}, {15, "0"}, {16, "-5"}})),
         "the code type (field 3) holds a value outside its range"},
        {"NUL bytes", file(std::string(300, '\0')), "it holds only NUL bytes"},
        {"a pipe", [this] { ASSERT_EQ(::mkfifo(settings().c_str(), 0600), 0); }, "it is a pipe"},
        {"a folder", [this] { fs::create_directory(settings()); }, "it is a folder"},
        {"a link to nothing", [this] { fs::create_symlink(settings().string() + ".gone", settings()); },
         "it is a link to \"" + settings().string() + ".gone\", which does not exist"},
        {"a loop of links",
         [this] {
             fs::create_symlink(settings().string() + ".b", settings());
             fs::create_symlink(settings(), settings().string() + ".b");
         },
         "it is a link that leads round in a loop"},
        {"2 GB, sparse", file("", std::uintmax_t{2} << 30),
         "it holds 2147483648 bytes, more than any design"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(settings());
        c.put();
        // What is there, to see that the run leaves it so.
        const auto type = fs::symlink_status(settings()).type();
        const bool small = type == fs::file_type::regular && fs::file_size(settings()) < (1u << 20);
        const std::string bytes = small ? slurpFile(settings()) : std::string();
        int status = -1;
        const std::string eps = make({"--data", "501234567890"}, status);
        EXPECT_EQ(status, 0) << err();
        ASSERT_EQ(written_.size(), 1u) << err();
        EXPECT_EQ(written_[0].rfind("EAN-UCC-13-", 0), 0u) << written_[0];
        EXPECT_NE(eps.find("size:\"100.000000\""), std::string::npos);
        EXPECT_EQ(alerts(), std::vector<std::string>{"Alert: The saved design \"" + settings().string() +
                                                     "\" cannot be read (" + c.reason +
                                                     "); this run starts from the built-in defaults."});
        EXPECT_EQ(fs::symlink_status(settings()).type(), type);
        if (small) {
            EXPECT_EQ(slurpFile(settings()), bytes);
        }

        // --reset reads no saved design: nothing to tell.
        make({"--data", "501234567890", "--reset"}, status);
        EXPECT_EQ(status, 0) << err();
        EXPECT_TRUE(alerts().empty()) << err();
    }
    fs::remove_all(settings());
    std::ofstream(settings(), std::ios::binary) << damaged;
    int status = -1;
    // A run refused for its data still says why: the saved design's alert
    // takes nothing from the count of messages.
    make({"--data", ""}, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(alerts().size(), 2u) << err();
}

// The alert line of an unreadable saved design is verify's only difference:
// its report and exit status are those of a run without a saved design.
TEST_F(MakeWithSavedDefault, VerifyTellsOfAnUnreadableSavedDesignAndReportsAsEver) {
    int status = -1;
    make({"--data", "501234567890", "--reset"}, status);
    ASSERT_EQ(status, 0) << err();
    ASSERT_EQ(written_.size(), 1u);
    const std::string exported = (dir_ / "out" / written_[0]).string();

    const int plainStatus = run({"verify", exported});
    const std::string plainOut = out();
    EXPECT_TRUE(alerts().empty()) << err();

    std::string damaged = savedRecord({});
    damaged.replace(damaged.find("\n5<end>\n") + 1, 7, std::string("5<e\0d>\n", 7));
    std::ofstream(settings(), std::ios::binary) << damaged;
    EXPECT_EQ(run({"verify", exported}), plainStatus);
    EXPECT_EQ(out(), plainOut);
    EXPECT_EQ(alerts(), std::vector<std::string>{
                            "Alert: The saved design \"" + settings().string() +
                            "\" cannot be read (the bar ratio (field 14) is not a whole number); this "
                            "run starts from the built-in defaults."});
    EXPECT_EQ(slurpFile(settings()), damaged);
}

// A saved DUN 16 design makes DUN 16: named so, its sixteen digits taken
// with the check digit typed, a seventeenth refused.
TEST_F(MakeWithSavedDefault, ASavedDunSixteenStaysDunSixteen) {
    std::ofstream(settings(), std::ios::binary) << savedRecord({{3, "23"}, {39, "0"}, {40, ""}});
    const struct {
        const char* data;
        int status;
        const char* decoded;
    } cases[] = {
        {"501234567890123", 0, "5012345678901236"},
        {"5012345678901236", 0, "5012345678901236"},
        {"50123456789012367", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        int status = -1;
        const std::string eps = make({"--data", c.data}, status);
        EXPECT_EQ(status, c.status) << err();
        if (c.status != 0) {
            EXPECT_TRUE(written_.empty());
            EXPECT_EQ(alerts(), std::vector<std::string>{"Alert: DUN 16 takes at most 16 digits, not 17."});
            continue;
        }
        ASSERT_EQ(written_.size(), 1u) << err();
        EXPECT_EQ(written_[0], "DUN-16-501234567890123.EPS");
        const test::RenderResult read = test::renderAndDecode(eps, "dun16");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, c.decoded);
    }
}

}  // namespace
}  // namespace ludmark
