// Spot-colour look-up: library files of the tests' own in a resources folder
// of their own, and the on-line look-up against a tiny HTTP server of the
// test on 127.0.0.1.  A background look-up names the background only.
#include "production/colour_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "production/answer_sheet.h"
#include "production/batch_run.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/tiny_http_server.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::TinyHttpServer;

// A plain failure shows exactly this text, and the longer messages about a missing library or host
// begin with it, so the tests build those from this constant.
constexpr const char* kNotFound = "No such colour in library";

// Stands in for the progress gauge. The opening and closing go into one ordered list that a test
// can compare whole, while the steps between overwrite each other, so no test depends on how many
// there were.
class GaugeLog final : public ProgressGauge {
   public:
    void show(std::string_view title, std::int64_t maximum, std::int32_t mode) override {
        events.push_back("show " + std::string(title) + " " + std::to_string(maximum) + " mode " +
                         std::to_string(mode));
    }
    void set(std::int64_t current, std::int64_t maximum) override {
        last = current;
        lastMaximum = maximum;
    }
    void text(std::string_view) override {}
    void close() override { events.push_back("close"); }
    std::vector<std::string> events;
    // Stays at -1 when no step was reported, which a reported 0 could not be told from otherwise.
    std::int64_t last = -1, lastMaximum = -1;
};

// The -1 defaults lie outside 0 to 100, so an output that a search never wrote differs from a real
// 0 per cent.
struct Cmyk {
    std::int32_t c = -1, m = -1, y = -1, k = -1;
    friend bool operator==(const Cmyk&, const Cmyk&) = default;
};

// Lets a failed comparison print as 0/100/80/5 instead of raw bytes; it stands in the namespace of
// Cmyk so that GoogleTest finds it by argument lookup.
std::ostream& operator<<(std::ostream& os, const Cmyk& v) {
    return os << v.c << "/" << v.m << "/" << v.y << "/" << v.k;
}

// Gives a test its own resources folder, points LUDMARK_RESOURCES at it and puts the recording
// gauge in place. TearDown undoes this in reverse, with the base class set up first and torn down
// last.
class ColourLibrary : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // the setenv below.
        if (const char* old = std::getenv("LUDMARK_RESOURCES")) oldResources_ = old;
        resources_ = dataHome() / "resources";
        fs::create_directories(resources_ / "Colours");
        ::setenv("LUDMARK_RESOURCES", resources_.c_str(), 1);
        // Held in an optional so that the replacement begins here and ends in TearDown rather than
        // with the object's own lifetime.
        useGauge_.emplace(test::servicesWith(&Services::progressGauge, &gauge_));
    }
    void TearDown() override {
        useGauge_.reset();
        // An optional keeps "not set" apart from "set but empty": the former is unset again, the
        // latter comes back as an empty value.
        if (oldResources_)
            ::setenv("LUDMARK_RESOURCES", oldResources_->c_str(), 1);
        else
            ::unsetenv("LUDMARK_RESOURCES");
        PromptedDesignFixture::TearDown();
    }
    // Binary mode keeps the \r, \n and NUL line ends as written. The temporary stream closes at
    // the end of the statement, so the bytes are in the file before a search opens it. An existing
    // file of that name is replaced.
    void library(const std::string& file, const std::string& bytes) {
        std::ofstream(resources_ / "Colours" / file, std::ios::binary) << bytes;
    }
    // The result and the four outputs (-1 where untouched).
    std::pair<std::int32_t, Cmyk> search(std::int32_t lib, const std::string& name,
                                         const ColourLookUpSettings& settings = {}) {
        Cmyk v;
        const std::int32_t found = searchLibraryWith(settings, lib, v.c, v.m, v.y, v.k, name);
        return {found, v};
    }
    // The test server speaks plain http, so that has to be allowed here or the look-up would be
    // refused before it connects.
    static ColourLookUpSettings local(const TinyHttpServer& server, double timeout = 5.0) {
        return {server.base(), true, timeout};
    }

    // Declared before useGauge_, which holds its address: members are destroyed in reverse order,
    // so the gauge outlives its user even if TearDown did not get to the reset.
    GaugeLog gauge_;
    std::optional<ScopedServices> useGauge_;
    fs::path resources_;
    std::optional<std::string> oldResources_;
};

// Expected after a failed search, to show that failure writes none of the four outputs, not even
// those read before the fault was met.
const Cmyk kUntouched{};

// Covers the line ends \r, \n, \r\n, NUL and end of file, and how a name is matched. A name
// matches anywhere in a line, and fractions become whole percentages by cutting off: 0.57 × 100
// falls just below 57 and gives 56.
TEST_F(ColourLibrary, LibraryFiles) {
    // Made as a string of one character, since a literal converted from const char* would end at
    // the first NUL.
    const std::string nul(1, '\0');
    // The order matters: "185 U" also occurs inside "PANTONE 2185 U", which stands first, so the
    // short name gives 10/20/30/40. The full "PANTONE 185 U" does not occur there and reaches the
    // second line, 0/100/80/5.
    library("Pantone.lib",
            "0.1 0.2 0.3 0.4 PANTONE 2185 U\r"
            "0.0 1.0 0.8 0.05 PANTONE 185 U\r"
            "0.29 0.57 0.0 1 PANTONE Odd\n"
            "abc PANTONE Broken\r\n"
            "0.5 0.5 0.5 1.5 PANTONE Too Dark" +
                nul + "0.2 0.3 0.4 0.5 PANTONE Last");
    library("TOYO88.lib", "0.0 0.0 0.0 1.0 TOYO88 CF0001\r");
    // The line number goes into the trace, so a failure names the row that caused it. Numbers 12
    // and 13 both read Pantone.lib.
    struct Row {
        int line;
        std::int32_t lib;
        const char* name;
        std::int32_t found;
        Cmyk cmyk;
    } rows[] = {
        {__LINE__, 12, "PANTONE 185 U", 1, {0, 100, 80, 5}},
        {__LINE__, 13, "PANTONE 185 U", 1, {0, 100, 80, 5}},
        {__LINE__, 12, "185 U", 1, {10, 20, 30, 40}},    // the first line holding the name wins
        {__LINE__, 12, "Odd", 1, {28, 56, 0, 100}},      // 0.29 × 100 is just below 29
        {__LINE__, 12, "Last", 1, {20, 30, 40, 50}},     // after a NUL line end, no end at all
        {__LINE__, 12, "pantone 185 u", 0, kUntouched},  // case matters
        {__LINE__, 12, "PANTONE 999 X", 0, kUntouched},
        {__LINE__, 12, "Broken", 0, kUntouched},    // no numbers on the line
        {__LINE__, 12, "Too Dark", 0, kUntouched},  // a fraction beyond 1
        {__LINE__, 8, "CF0001", 1, {0, 0, 0, 100}},
        {__LINE__, 11, "PANTONE 185 U", 0, kUntouched},  // no library
        {__LINE__, 0, "PANTONE 185 U", 0, kUntouched},
        {__LINE__, 14, "PANTONE 185 U", 0, kUntouched},
        {__LINE__, 12, "", 0, kUntouched},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Messages pile up over the rows, so a row is judged by how many it added.
        const std::size_t shown = messages().size();
        const auto [found, cmyk] = search(r.lib, r.name);
        EXPECT_EQ(found, r.found);
        EXPECT_EQ(cmyk, r.cmyk);
        if (r.found == 0) {
            // An ASSERT, because back() on an empty list would be undefined.
            ASSERT_EQ(messages().size(), shown + 1);
            EXPECT_EQ(messages().back(), kNotFound);
        } else {
            EXPECT_EQ(messages().size(), shown);
        }
    }
}

// A library that is not there at all says so and where to add it; a library
// that is there but lacks the name keeps the plain message.
TEST_F(ColourLibrary, AMissingLibrarySaysHowToAddOne) {
    // The same reply goes to any request, so "Warm Red U" fails because the answer does not hold
    // that name, not because the host failed.
    TinyHttpServer server({200, "PANTONE Reflex Blue U<BR>100 72 0 6"});
    const std::string folder = (resources_ / "Colours").string();
    const std::string noFile = std::string(kNotFound) +
                               ": the colour library \"Pantone.lib\" is not installed; put it into " +
                               folder + ".";
    const std::string noHost = std::string(kNotFound) +
                               ": no look-up host is set for this library; name one with ColourServer in the "
                               "settings file ludmark.conf or with LUDMARK_COLOUR_SERVER.";
    struct Row {
        int line;
        std::int32_t lib;
        bool installed;  // Pantone.lib, or the host
        const char* name;
        std::int32_t found;
        std::string message;  // "" when none is shown
    } rows[] = {
        {__LINE__, 12, false, "PANTONE 185 U", 0, noFile},
        {__LINE__, 13, false, "", 0, noFile},  // no name could be found without a library
        {__LINE__, 12, true, "PANTONE 999 X", 0, kNotFound},
        {__LINE__, 12, true, "PANTONE 185 U", 1, ""},
        {__LINE__, 1, false, "Reflex Blue U", 0, noHost},
        {__LINE__, 5, false, "Reflex Blue U", 0, noHost},
        {__LINE__, 2, true, "Warm Red U", 0, kNotFound},
        {__LINE__, 2, true, "Reflex Blue U", 1, ""},
        {__LINE__, 11, false, "Anything", 0, kNotFound},  // the typed name alone: no library to add
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Clears what an earlier row installed, so the rows do not depend on their order. Removing
        // a file that is not there is no error.
        fs::remove(resources_ / "Colours" / "Pantone.lib");
        if (r.installed) library("Pantone.lib", "0.0 1.0 0.8 0.05 PANTONE 185 U\r");
        // Default settings name no host, which is what "not installed" means for the on-line
        // numbers 1, 2 and 5.
        const ColourLookUpSettings settings = r.installed ? local(server) : ColourLookUpSettings{};
        const std::size_t shown = messages().size();
        EXPECT_EQ(search(r.lib, r.name, settings).first, r.found);
        if (r.message.empty()) {
            EXPECT_EQ(messages().size(), shown);
        } else {
            ASSERT_EQ(messages().size(), shown + 1);
            EXPECT_EQ(messages().back(), r.message);
        }
    }
}

// The folder named is the one the program reads libraries from: with no
// resources folder of the user's, the program's own.
TEST_F(ColourLibrary, TheMessageNamesTheFolderLibrariesAreReadFrom) {
    ::unsetenv("LUDMARK_RESOURCES");
    // Asked for after the variable is unset, so the list is the one the search below works with.
    // The message is expected to name the first folder in it.
    const std::vector<fs::path> folders = platform::resourceFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(search(6, "1001").first, 0);
    const std::string text = messages().back();
    EXPECT_NE(text.find("\"Focoltone ID.lib\" is not installed; put it into " +
                        (folders[0] / "Colours").string() + "."),
              std::string::npos)
        << text;
}

// The library is found in the resources folder, never in the working folder.
TEST_F(ColourLibrary, FilesComeFromTheResourcesFolder) {
    // A decoy with valid content under the same relative path, which a search relative to the
    // working folder would find.
    const fs::path work = dataHome() / "work";
    fs::create_directories(work / "Colours");
    std::ofstream(work / "Colours" / "Trumatch.lib") << "0.1 0.1 0.1 0.1 TRUMATCH 1-a\r";
    const fs::path old = fs::current_path();
    fs::current_path(work);
    EXPECT_EQ(search(10, "TRUMATCH 1-a").first, 0);
    // The working folder belongs to the whole process, so it is put back before anything else. The
    // check above is an EXPECT, so this line is reached even when it fails.
    fs::current_path(old);
    // The same bytes now succeed, which shows that the first miss came from the place and not the
    // content.
    library("Trumatch.lib", "0.1 0.1 0.1 0.1 TRUMATCH 1-a\r");
    EXPECT_EQ(search(10, "TRUMATCH 1-a").second, (Cmyk{10, 10, 10, 10}));
}

TEST_F(ColourLibrary, FileSearchShowsItsGauge) {
    std::string bytes;
    // Ten lines of 25 bytes and thirty of 26 make 1030 bytes, so the gauge should open with a
    // maximum of 103.
    for (int i = 0; i < 40; ++i) bytes += "0.1 0.1 0.1 0.1 Colour " + std::to_string(i) + "\r";
    library("Focoltone ID.lib", bytes);
    // The last entry is sought so that the whole file is read and the gauge ends at its maximum.
    ASSERT_EQ(search(6, "Colour 39").first, 1);
    const std::int64_t tenths = static_cast<std::int64_t>(bytes.size() / 10);
    EXPECT_EQ(gauge_.events, (std::vector<std::string>{
                                 "show Searching Database " + std::to_string(tenths) + " mode 0", "close"}));
    EXPECT_EQ(gauge_.last, tenths);
    EXPECT_EQ(gauge_.lastMaximum, tenths);
}

// The host's numbers are already percentages and are cut, not rounded: 12.7 gives 12 and 3.9 gives
// 3. The gauge opens with maximum 0 and mode 1, where a file search gives its size and mode 0.
TEST_F(ColourLibrary, OnlineLookUp) {
    TinyHttpServer server({200, "<HTML>PANTONE Reflex Blue U<BR>12.7 0 0 3.9</HTML>"});
    const auto [found, cmyk] = search(1, "Reflex Blue U", local(server));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(cmyk, (Cmyk{12, 0, 0, 3}));
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /pana.php?it=Reflex%20Blue%20U HTTP/1.1"});
    EXPECT_EQ(gauge_.events, (std::vector<std::string>{"show Searching Database 0 mode 1", "close"}));
    EXPECT_TRUE(messages().empty());
}

// Characters that would change the request are sent encoded.
TEST_F(ColourLibrary, OnlineNameIsPercentEncoded) {
    TinyHttpServer server({200, "A&B#C?D%E<BR>1 2 3 4"});
    // Only the request carries the encoded form; the answer is searched for the name as typed.
    EXPECT_EQ(search(3, "A&B#C?D%E", local(server)).second, (Cmyk{1, 2, 3, 4}));
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /pana.php?it=A%26B%23C%3FD%25E HTTP/1.1"});
}

// Any fault in the reply ends the same way: result 0, outputs untouched and one plain message.
// With "100 172 0 6" even the valid leading 100 must not reach the caller.
TEST_F(ColourLibrary, OnlineAnswersThatAreNotFound) {
    struct Row {
        int line;
        TinyHttpServer::Reply reply;
    } rows[] = {
        {__LINE__, {200, "Warm Red U<BR>0 80 90 0"}},       // another colour
        {__LINE__, {200, "Reflex Blue U 100 72 0 6"}},      // no <BR> at all
        {__LINE__, {200, "<BR>100 72 0 6 Reflex Blue U"}},  // no <BR> after the name
        {__LINE__, {200, "Reflex Blue U<BR>100 72 0"}},     // three numbers
        {__LINE__, {200, "Reflex Blue U<BR>100 172 0 6"}},  // not a percentage
        {__LINE__, {200, ""}},
        {__LINE__, {404, "Reflex Blue U<BR>100 72 0 6"}},  // an error page
        {__LINE__, {200, "Reflex Blue U<BR>100 72 0 6" + std::string(kColourAnswerSize, ' ')}},  // too long
        {__LINE__, {200, "Reflex Blue U<BR>100 72 0 6 \xFF"}},                                   // not UTF-8
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The reply is fixed when the server is made, so a row needs a server of its own.
        TinyHttpServer server(r.reply);
        const std::size_t shown = messages().size();
        const auto [found, cmyk] = search(2, "Reflex Blue U", local(server));
        EXPECT_EQ(found, 0);
        EXPECT_EQ(cmyk, kUntouched);
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_EQ(messages().back(), kNotFound);
    }
}

TEST_F(ColourLibrary, OnlineHostThatCannotBeAsked) {
    TinyHttpServer server({200, "Reflex Blue U<BR>100 72 0 6"});
    // Plain http without the setting, no server, a host that does not answer in time.
    ColourLookUpSettings noPlain = local(server);
    noPlain.allowPlainHttp = false;
    // Takes the connection but sends no reply, so the look-up has to end by its own time limit,
    // set to 0.3 seconds below to keep the test short.
    TinyHttpServer silent({200, "", true});
    const ColourLookUpSettings settings[] = {
        noPlain,
        {},
        {"http://127.0.0.1:" + std::to_string(test::closedPort()), true, 5.0},
        local(silent, 0.3),
    };
    for (const ColourLookUpSettings& s : settings) {
        SCOPED_TRACE(s.server);
        EXPECT_EQ(search(1, "Reflex Blue U", s).first, 0);
        // Without a host the message says what is missing (below).
        if (!s.server.empty()) {
            EXPECT_EQ(messages().back(), kNotFound);
        }
    }
    // Refusing plain http happens before any connection is made. The silent host is contacted
    // once, so a timeout is not followed by another try.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(silent.connections(), 1);
}

// The fixture restores LUDMARK_RESOURCES alone, so this test unsets the three variables itself.
TEST_F(ColourLibrary, SettingsFromTheEnvironment) {
    ::setenv("LUDMARK_COLOUR_SERVER", "https://colours.example", 1);
    ::setenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP", "1", 1);
    ::setenv("LUDMARK_COLOUR_TIMEOUT", "2.5", 1);
    ColourLookUpSettings s = colourLookUpSettingsFromEnvironment();
    EXPECT_EQ(s.server, "https://colours.example");
    EXPECT_TRUE(s.allowPlainHttp);
    EXPECT_EQ(s.timeoutSeconds, 2.5);
    ::setenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP", "yes", 1);
    ::setenv("LUDMARK_COLOUR_TIMEOUT", "-1", 1);
    // "yes" does not switch plain http on as "1" does, and a negative timeout falls back to 60
    // seconds.
    s = colourLookUpSettingsFromEnvironment();
    EXPECT_FALSE(s.allowPlainHttp);
    EXPECT_EQ(s.timeoutSeconds, 60.0);
    ::unsetenv("LUDMARK_COLOUR_SERVER");
    ::unsetenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP");
    ::unsetenv("LUDMARK_COLOUR_TIMEOUT");
    s = colourLookUpSettingsFromEnvironment();
    EXPECT_EQ(s.server, "");
    EXPECT_FALSE(s.allowPlainHttp);
}

// The colour question of the background, answered: the host's percentages go
// to the background and its spot name; the bars' colour stays as it was.
TEST_F(ColourLibrary, BackgroundLookUpLeavesTheBarsAlone) {
    // LibAnswerS takes no settings, so the host reaches the look-up through the environment.
    TinyHttpServer server({200, "Reflex Blue U<BR>100 72 0 6"});
    ::setenv("LUDMARK_COLOUR_SERVER", server.base().c_str(), 1);
    ::setenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP", "1", 1);
    // The bars get values unlike the host's answer, so a write to the wrong set of fields would
    // show.
    pstrSet(ds.customCol, "BAR SPOT");
    ds.customColour = 1;
    ds.cyan2 = 1, ds.magenta2 = 2, ds.yellow2 = 3, ds.black2 = 4;
    // Queued before the call, because LibAnswerS asks its question while it runs.
    prompter_.answer("Reflex Blue");
    char answer[256] = "";
    LibAnswerS("What Colour do you want?", answer, "PANTONE", "U", 1, 234);
    ::unsetenv("LUDMARK_COLOUR_SERVER");
    ::unsetenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP");
    // The typed "Reflex Blue" gains the suffix "U" for the request, while the "PANTONE" prefix
    // appears only in the stored spot name.
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /pana.php?it=Reflex%20Blue%20U HTTP/1.1"});
    EXPECT_EQ((Cmyk{ds.cyan22, ds.magenta22, ds.yellow22, ds.black22}), (Cmyk{100, 72, 0, 6}));
    EXPECT_EQ(pstrView(ds.customCol2), "PANTONE Reflex Blue U");
    EXPECT_EQ(ds.customColour2, 1);
    EXPECT_EQ(pstrView(ds.customCol), "BAR SPOT");
    EXPECT_EQ(ds.customColour, 1);
    EXPECT_EQ((Cmyk{ds.cyan2, ds.magenta2, ds.yellow2, ds.black2}), (Cmyk{1, 2, 3, 4}));
}

// The entry with pointers reports a null name, or one a character longer than kColourNameMax, as
// not found with result 0.
TEST_F(ColourLibrary, EntryWithPointersTakesANulTerminatedName) {
    library("Pantone.lib", "0.0 1.0 0.8 0.05 PANTONE 185 U\r");
    std::int32_t c = -1, m = -1, y = -1, k = -1;
    EXPECT_EQ(SearchLibrary(12, &c, &m, &y, &k, "PANTONE 185 U"), 1);
    EXPECT_EQ((Cmyk{c, m, y, k}), (Cmyk{0, 100, 80, 5}));
    EXPECT_EQ(SearchLibrary(12, &c, &m, &y, &k, nullptr), 0);
    const std::string tooLong(kColourNameMax + 1, 'A');
    EXPECT_EQ(SearchLibrary(12, &c, &m, &y, &k, tooLong.c_str()), 0);
}

}  // namespace
}  // namespace ludmark
