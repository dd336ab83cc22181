// The Toolbox-style utilities: numbers and dates as PStrings, classic paths,
// the support folder, bundle resources and the panels.
#include "shell/utilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/system_services.h"
#include "shell/text_buffer.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

// Reads a PString as text: the length stands in byte 0 and the characters follow. The span claims
// 256 bytes, so the pointer must lead to a buffer of that size, and the buffer must outlive the
// view.
std::string_view view(const unsigned char* p) {
    return pstrView(std::span<const unsigned char>(p, 256));
}

TEST(NumToStringNew, FormatsTheLow32BitsInDecimal) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // The value is cut to a signed 32-bit number before it is written: 4294967303 leaves 7, and
    // 4294967295 has all 32 bits set, which reads as -1.
    const Case cases[] = {
        {-5, "-5"},
        {0, "0"},
        {12, "12"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {4294967296LL + 7, "7"},  // only the low 32 bits count
        {4294967295LL, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        unsigned char out[256];
        NumToStringNew(c.value, out);
        EXPECT_EQ(out[0], std::strlen(c.text));
        EXPECT_EQ(view(out), c.text);
        // A NUL follows the text as well, so the same buffer can be read as a C string from its
        // second byte.
        EXPECT_EQ(out[out[0] + 1], 0);
    }
}

TEST(NumToStringNewD, FifteenDecimals) {
    unsigned char out[256];
    NumToStringNewD(out, 2.5);
    EXPECT_EQ(view(out), "2.500000000000000");
    // One digit, the point and 15 decimals make 17; trailing zeros are kept.
    EXPECT_EQ(out[0], 17);
    NumToStringNewD(out, -0.25);
    EXPECT_EQ(view(out), "-0.250000000000000");
}

TEST(NumToStringNewD, HugeValueStaysInsideThePString) {
    unsigned char out[256];
    std::memset(out, 0xEE, sizeof out);
    // With the point and 15 decimals the text would take 317 characters. It is cut to 254, which
    // leaves byte 0 for the length and byte 255 for the NUL.
    NumToStringNewD(out, 1e300);  // 301 digits before the point
    EXPECT_EQ(out[0], 254);
    EXPECT_EQ(out[255], 0);
}

TEST(StringToNum, ReadsLikePercentI) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // The prefix picks the base: "010" is octal 8 and "0x1A" is 26. Reading stops at the first
    // character that does not fit, so "08" gives 0 and "12abc" gives 12. Values out of range stop
    // at the 32-bit limits.
    const Case cases[] = {
        {"12", 12},
        {"010", 8},
        {"0x1A", 26},
        {"0X1a", 26},
        {" -7", -7},
        {"+15", 15},
        {"0", 0},
        {"08", 0},
        {"0x", 0},
        {"12abc", 12},
        {"\t 42", 42},
        {"-0x10", -16},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char p[256];
        pstrSet(p, c.text);
        std::int32_t value = 1234;
        StringToNum(p, &value);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(StringToNum, NoNumberKeepsTheValue) {
    for (const char* text : {"", "abc", " ", "-", "x12"}) {
        SCOPED_TRACE(text);
        unsigned char p[256];
        pstrSet(p, text);
        // A text without a number leaves this value as it was, so a caller must set it before the
        // call.
        std::int32_t value = 77;
        StringToNum(p, &value);
        EXPECT_EQ(value, 77);
    }
}

// The length byte decides where the text ends, whatever follows it, and the
// NUL written after the text stays inside the buffer.
TEST(StringToNum, LengthByteBoundsTheText) {
    unsigned char p[256];
    std::memset(p, '9', sizeof p);
    p[0] = 2;
    std::int32_t value = 0;
    StringToNum(p, &value);
    EXPECT_EQ(value, 99);
    // The NUL goes into the caller's own buffer, over the '9' that stood there, so the PString
    // passed in must be writable.
    EXPECT_EQ(p[3], 0);

    unsigned char small[4] = {200, '4', '2', '1'};  // length byte larger than the buffer
    // The size bounds the text when the length byte cannot be right: 4 bytes less the length byte
    // leave the three digits 421.
    StringToNum(small, &value, sizeof small);
    EXPECT_EQ(value, 421);
}

// Sets the time zone to UTC for each test, as the expected dates would otherwise depend on the
// machine. tzset follows each change so that the C library takes up the new value.
class WithTimeZone : public ::testing::Test {
   protected:
    void SetUp() override {
        // Copied into a string before setenv, which may make the pointer from getenv invalid.
        if (const char* tz = std::getenv("TZ")) old_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        // If TZ was not set before, old_ is empty and the variable is removed again.
        if (old_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", old_.c_str(), 1);
        ::tzset();
    }
    std::string old_;
};

TEST_F(WithTimeZone, DateStringHasTheAsctimeForm) {
    struct Case {
        std::int64_t time;
        const char* text;
    };
    const Case cases[] = {
        {0, "Thu Jan  1 00:00:00 1970\n"},
        {533240568, "Mon Nov 24 18:22:48 1986\n"},
        {1700000000, "Tue Nov 14 22:13:20 2023\n"},
        {951782400, "Tue Feb 29 00:00:00 2000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        unsigned char out[256];
        DateString(c.time, 0, out);
        // 24 characters and the newline. The day is padded with a space to two places, so the
        // length is the same for the 1st and the 24th.
        EXPECT_EQ(out[0], 25);
        EXPECT_EQ(view(out), c.text);
    }
}

TEST_F(WithTimeZone, DateStringPastYear9999StaysBounded) {
    unsigned char out[256];
    // A five-digit year makes the text 26 characters, one more than usual. With its NUL it no
    // longer fits the 26 bytes that asctime works with.
    DateString(253402300800LL, 0, out);  // 1 January 10000
    EXPECT_EQ(view(out), "Sat Jan  1 00:00:00 10000\n");
}

// Gives the code under test a fixed time and a set of held keys that a test can change while the
// object is installed.
class FixedClock : public platform::SystemServices {
   public:
    std::int64_t now() const override { return 1700000000; }
    unsigned modifiers() const override { return held; }
    unsigned held = 0;
};

TEST(GetDateTime, ReadsTheInstalledClock) {
    FixedClock clock;
    platform::setSystemServices(&clock);
    std::int64_t t = 0;
    GetDateTime(&t);
    // The installed object is a local variable, so it is taken out again before it goes out of
    // scope.
    platform::setSystemServices(nullptr);
    EXPECT_EQ(t, 1700000000);
}

TEST(OptionKeyDown, HeldKeysCountLocksDoNot) {
    struct Case {
        unsigned held;
        std::int32_t expected;
    };
    using namespace platform;
    // Caps Lock and Num Lock are ignored, alone or together, but do not hide a real key: both
    // locks with Alt still give 1.
    const Case cases[] = {
        {0, 0},     {kShift, 1},    {kControl, 1}, {kAlt, 1},
        {kMeta, 1}, {kCapsLock, 0}, {kNumLock, 0}, {kCapsLock | kNumLock | kAlt, 1},
    };
    FixedClock keyboard;
    platform::setSystemServices(&keyboard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        keyboard.held = c.held;
        EXPECT_EQ(optionKeyDown(), c.expected);
    }
    platform::setSystemServices(nullptr);
    EXPECT_EQ(optionKeyDown(), 0);  // headless: nothing held
}

TEST(SetRect, StoresTopLeftBottomRight) {
    Rect r{};
    SetRect(&r, 1, 2, 3, 4);
    // Walks the rectangle as four 16-bit values in a row. The arguments come as left, top, right,
    // bottom, but the fields lie as top, left, bottom, right, so 1, 2, 3, 4 is stored as 2, 1, 4,
    // 3.
    const std::int16_t* fields = &r.top;
    EXPECT_EQ(fields[0], 2);
    EXPECT_EQ(fields[1], 1);
    EXPECT_EQ(fields[2], 4);
    EXPECT_EQ(fields[3], 3);
    SetRect(&r, 70000, -1, 0, 0);  // cut to 16 bits
    EXPECT_EQ(r.left, 70000 - 65536);
    EXPECT_EQ(r.top, -1);
}

TEST(ReplaceAllMin, ReplacesEveryHighByte) {
    char text[] = "\xC3\xA9-x\xE2\x82\xAC";  // e acute, '-', 'x', euro sign
    // Works byte by byte, not by character: é becomes two dashes and the euro sign three, so the
    // length of the text stays the same.
    replaceAllMin(text, 0, '-');
    EXPECT_STREQ(text, "---x---");
}

TEST(GetPosix, ColonPathsBecomeSlashPaths) {
    struct Case {
        const char* classic;
        const char* posix;
    };
    // A leading colon makes the path relative. Without one the first part is the volume, which is
    // dropped, and the path starts at "/". A doubled colon goes up one folder, a closing colon is
    // dropped, and a slash inside a name becomes a colon.
    const Case cases[] = {
        {":Colours:", "Colours"},
        {":Colours:Pantone.txt", "Colours/Pantone.txt"},
        {"Macintosh HD:Users:ann:Labels:", "/Users/ann/Labels"},
        {"Macintosh HD:", "/"},
        {"Disk", "/"},
        {"::Shared:", "../Shared"},
        {":a::b", "a/../b"},
        {":", "."},
        {":A/B:", "A:B"},              // a slash inside a classic name
        {":Caf\x8E:", "Caf\xC3\xA9"},  // Mac Roman e acute becomes UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classic);
        unsigned char p[256];
        pstrSet(p, c.classic);
        EXPECT_EQ(getPosix(p), c.posix);
    }
}

class Folders : public test::DesignFixture {};

TEST_F(Folders, UserFolderIsMadeButNotTheFoldersInTheName) {
    const auto support = dataHome() / "com.Tidewell-Group.ludmark";
    ASSERT_FALSE(std::filesystem::exists(support));
    char path[1024];
    EXPECT_EQ(GetUserFolder(path, "ludmark6e.def"), path);
    EXPECT_EQ(std::string(path), (support / "ludmark6e.def").string());
    EXPECT_TRUE(std::filesystem::is_directory(support));

    // Only the support folder is made by the call; whoever writes to this path must make "Custom"
    // first.
    GetUserFolder(path, "Custom/Pallet");
    EXPECT_EQ(std::string(path), (support / "Custom" / "Pallet").string());
    EXPECT_FALSE(std::filesystem::exists(support / "Custom"));
}

TEST_F(Folders, PathTooLongForTheBufferIsRefused) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    // Too small whatever the data folder is: the support folder's name and the file name with its
    // slash alone take 26 + 14 = 40 characters. The path is refused whole and one message is
    // shown, since a cut path would name another file.
    char path[32];
    GetUserFolder(path, "ludmark6e.def", sizeof path);
    EXPECT_STREQ(path, "");
    ASSERT_EQ(prompter.shown().size(), 1u);
}

TEST(Panels, ScriptedChoicesAndCancel) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    char path[1024] = "stale";
    prompter.answer("/tmp/data/import.txt");
    EXPECT_EQ(OpenFileDialog("Choose the import file", 0, 0, path, 0), 0);
    EXPECT_STREQ(path, "/tmp/data/import.txt");
    prompter.cancel();
    // The last argument asks for a folder instead of a file. The path still holds the previous
    // choice, so the empty text shows that a cancel clears it; callers can test for that.
    OpenFileDialog("Choose a folder", 0, 0, path, 1);
    EXPECT_STREQ(path, "");
    prompter.answer("/tmp/out/Untitled.txt");
    EXPECT_EQ(SaveFileDialog("Save the report", "Untitled.txt", 0, path), 0);
    EXPECT_STREQ(path, "/tmp/out/Untitled.txt");

    ASSERT_EQ(prompter.shown().size(), 3u);
    EXPECT_EQ(prompter.shown()[0].more[0], "file");
    EXPECT_EQ(prompter.shown()[1].more[0], "folder");
    EXPECT_EQ(prompter.shown()[2].title, "Save the report");
    EXPECT_EQ(prompter.shown()[2].more[0], "Untitled.txt");
}

TEST(Panels, HeadlessWithoutAnAnswerIsCancelled) {
    std::ostringstream out;
    platform::HeadlessPrompter headless(out);
    platform::ScopedPrompter scoped(headless);
    char path[1024] = "stale";
    OpenFileDialog("Choose the import file", 0, 0, path, 0);
    EXPECT_STREQ(path, "");
    // The answer is tied to the title of the panel, so the same call that was cancelled above now
    // gets a path.
    headless.preset("Choose the import file", "/data/list.csv");
    OpenFileDialog("Choose the import file", 0, 0, path, 0);
    EXPECT_STREQ(path, "/data/list.csv");
}

// Resources come from $LUDMARK_RESOURCES when it is set.
class Resources : public ::testing::Test {
   protected:
    void SetUp() override {
        // The process number keeps test runs that go on at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("ludmark-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        if (const char* old = std::getenv("LUDMARK_RESOURCES")) old_ = old;
        ::setenv("LUDMARK_RESOURCES", folder_.c_str(), 1);
        // A missing resource is reported once, so reports left from an earlier test would keep the
        // message expected here from showing.
        platform::forgetReportedResources();
    }
    void TearDown() override {
        if (old_.empty())
            ::unsetenv("LUDMARK_RESOURCES");
        else
            ::setenv("LUDMARK_RESOURCES", old_.c_str(), 1);
        std::filesystem::remove_all(folder_);
        platform::forgetReportedResources();
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends as given, and the temporary stream closes at the end of
        // the statement, so the text is on disk before it is read.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    std::filesystem::path folder_;
    std::string old_;
    platform::ScriptedPrompter prompter_;
    // Must stay below prompter_, which it refers to: members are built in this order and destroyed
    // in reverse.
    platform::ScopedPrompter scoped_{prompter_};
};

TEST_F(Resources, TextResourceIsReadWhole) {
    write("TEXT907.txt", "%!PS test prolog\n/x 1 def\n");
    std::vector<char> buffer(kTextResourceSize, 'x');
    EXPECT_EQ(GetTextResource(907, buffer.data()), buffer.data());
    EXPECT_STREQ(buffer.data(), "%!PS test prolog\n/x 1 def\n");
    EXPECT_TRUE(prompter_.shown().empty());

    write("barcodemenu.txt", "EAN 13\nUPC A\n");
    std::vector<char> menu(kResourceFileSize, 'x');
    // The name is given without its ending; ".txt" is added by the call.
    GetResourceFile("barcodemenu", menu.data());
    EXPECT_STREQ(menu.data(), "EAN 13\nUPC A\n");
}

TEST_F(Resources, MissingResourceIsReportedOnceAndLeavesAnEmptyText) {
    char buffer[64] = "stale";
    GetTextResource(998, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    // The second request for the same file must not add a message, which the count of 1 below
    // checks.
    GetTextResource(998, buffer, sizeof buffer);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].title, "Alert");
    EXPECT_NE(prompter_.shown()[0].text.find("TEXT998.txt"), std::string::npos);
    EXPECT_NE(prompter_.shown()[0].text.find("missing"), std::string::npos);
}

TEST_F(Resources, ResourceLargerThanTheBufferIsRefused) {
    // 100 bytes do not fit in 64, and the text is refused whole, because half a resource could
    // pass for a complete one.
    write("TEXT906.txt", std::string(100, 'p'));
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    GetTextResource(906, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_NE(prompter_.shown()[0].text.find("TEXT906.txt"), std::string::npos);
}

TEST_F(Resources, NamesCannotLeaveTheFolder) {
    write("secret.txt", "x");
    char buffer[64] = "stale";
    GetResourceFile("../secret", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(platform::resourcePath("../secret", "txt"));
    // The plain name is found, so the refusal above comes from the "../" and not from a missing
    // file.
    EXPECT_TRUE(platform::resourcePath("secret", "txt"));
}

}  // namespace
}  // namespace ludmark
