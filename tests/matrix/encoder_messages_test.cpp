// What the command line says when an encoder refuses data: one "Alert:" line
// a message on stderr, in the words the user typed (the type as chosen, the
// character as it can be read, how much of the data fits), and nothing else;
// the encoders' developer notes only when LUDMARK_DIAGNOSTICS asks for them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "tests/support/cli_run.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

// The reasons of the one character rule of GS1 data.
const std::string kGs1Takes =
    ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; < "
    "= > ? _ only.";
const std::string kGs1NoControl = ": GS1 element strings hold no control characters.";
const std::string kGs1Ascii = ": GS1 element strings hold ASCII characters only.";
const std::string kUpcERules =
    " cannot be zero-suppressed: the manufacturer number must end in 000, 100 or 200 with the "
    "item number starting 00, in 00 with 000, or in 0 with 0000, or the item number must be 00005 to 00009.";

// LUDMARK_DIAGNOSTICS as a test sets it, put back afterwards.
class ScopedDiagnosticsVariable {
   public:
    explicit ScopedDiagnosticsVariable(const char* value) {
        if (const char* old = ::getenv(kName)) old_ = old;
        if (value)
            ::setenv(kName, value, 1);
        else
            ::unsetenv(kName);
    }
    ~ScopedDiagnosticsVariable() {
        if (old_)
            ::setenv(kName, old_->c_str(), 1);
        else
            ::unsetenv(kName);
    }

   private:
    static constexpr const char* kName = "LUDMARK_DIAGNOSTICS";
    std::optional<std::string> old_;
};

class EncoderMessages : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-messages-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    test::CliRun make(const std::string& type, const std::string& data) {
        return test::runLudmark(dir_, {"make", "--reset", "--type", type, "--data", data, "--save", "eps",
                                       "--folder", (dir_ / "out").string()});
    }
    bool nothingWritten() const { return fs::is_empty(dir_ / "out"); }

    fs::path dir_;
    ScopedDiagnosticsVariable quiet_{nullptr};
};

TEST_F(EncoderMessages, ARefusalIsOneAlertInTheUsersWords) {
    struct Row {
        int line;
        std::string type, data;
        std::string alert;  // the whole of stderr, without "Alert: " and the line end
    };
    const Row rows[] = {
        // The type as chosen, and the character refused.
        {__LINE__, "ZIP 4+", "12A45", "ZIP 4+ takes digits only: \"A\" is not one."},
        {__LINE__, "ZIP 4+", "1234\t5", "ZIP 4+ takes digits only: \"\\x09\" (tab) is not one."},
        {__LINE__, "KIX", "2500GG-30.250",
         "KIX takes the letters A to Z and the digits 0 to 9 only: \".\" is not one."},
        {__LINE__, "Royal Mail", "SN34\xFF",
         "Royal Mail takes the letters A to Z and the digits 0 to 9 only: \"\\xFF\" is not one."},
        // UPC-E: why the number has no zero-suppressed form.
        {__LINE__, "UPC E", "99999999999",
         "Not a valid UPC-e: its number system (the first digit) is 9, and only numbers of number system 0 "
         "or 1 have a UPC-E form."},
        {__LINE__, "UPC E", "01234567890", "Not a valid UPC-e: 0 12345 67890" + kUpcERules},
        {__LINE__, "UPC E", "9999999",
         "Not a valid UPC-e: 9999999 (UPC-A 0 00099 99999)" +
             kUpcERules},  // as typed, and with the zeros added
        {__LINE__, "UPC E", "0421000052A", "UPC E takes digits only: \"A\" is not one."},
        // DataBar: 13 digits before the '|', or 14 with the check digit.
        {__LINE__, "Databar 14", "12345678901234",
         "The check digit of the Databar 14 code 12345678901234 is wrong: it should be 1."},
        {__LINE__, "DataBar Limited", "050123456789012|(10)AB",
         "DataBar Limited takes 13 digits, or 14 with the check digit, not 15."},
        {__LINE__, "DataBar 14 Truncated", "0501234A67890",
         "DataBar 14 Truncated takes digits only: \"A\" is not one."},
        {__LINE__, "DataBar Limited", "2000000000000",
         "DataBar Limited carries numbers up to 1999999999999 only (13 digits, the first 0 or 1)."},
        // GS1 characters, in the linear part and in the composite part.
        {__LINE__, "DataBar Expanded", "(10)A\nB",
         "DataBar Expanded cannot encode the character \"\\x0A\" (line feed)" + kGs1NoControl},
        {__LINE__, "DataBar Expanded", "(10)AB\x7F",
         "DataBar Expanded cannot encode the character \"\\x7F\" (delete)" + kGs1NoControl},
        {__LINE__, "DataBar Expanded", "(10)\xFF",
         "DataBar Expanded cannot encode the character \"\\xFF\"" + kGs1Ascii},
        {__LINE__, "DataBar Expanded", "(10)A~B",
         "DataBar Expanded cannot encode the character \"~\"" + kGs1Takes},
        {__LINE__, "DataBar 14 Stacked", "5012345678900|$",
         "DataBar 14 Stacked cannot encode the character \"$\" in its composite data (after the '|')" +
             kGs1Takes},
        {__LINE__, "Databar 14 Stacked Omnidirectional", "5012345678900|(10)A\x1B",
         "Databar 14 Stacked Omnidirectional cannot encode the character \"\\x1B\" (escape) in its composite "
         "data (after the '|')" +
             kGs1NoControl},
        // Too much: how much of what was typed fits, the brackets counted as typed.  252 bits: 5
        // (linkage, method, length), the AI 7, a latch 4, then letters of 6 bits: 39 of them.
        {__LINE__, "DataBar Expanded", "(91)" + std::string(75, 'A'),
         "DataBar Expanded takes at most 43 characters of this data, not 79."},
        {__LINE__, "DataBar Expanded", "(91)" + std::string(90, 'A') + "(92)" + std::string(90, 'A'),
         "DataBar Expanded takes at most 43 characters of this data, not 188."},
        // An element beyond its AI's greatest length is refused as such, quoted by its start.
        {__LINE__, "DataBar Expanded", "(99)" + std::string(200, 'A'),
         "The DataBar Expanded element (99)" + std::string(40, 'A') +
             "\u2026 takes at most 90 characters, not 200."},
        // A pair of digits takes 7 bits: 5 + 35 x 7 = 250 bits, 70 digits with the AI's.
        {__LINE__, "DataBar Expanded", "(91)" + std::string(80, '7'),
         "DataBar Expanded takes at most 72 characters of this data, not 84."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const test::CliRun run = make(r.type, r.data);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Alert: " + r.alert + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(nothingWritten());
    }
}

// Hostile data for every type whose encoder we keep: each line of stderr is
// one alert, whole UTF-8 without a control byte, ending as a sentence, and
// a refusal always says why.
TEST_F(EncoderMessages, HostileDataGivesOnlyWholeAlertLines) {
    const char* types[] = {"Databar 14",
                           "DataBar 14 Truncated",
                           "DataBar Limited",
                           "DataBar Expanded",
                           "DataBar 14 Stacked",
                           "Databar 14 Stacked Omnidirectional",
                           "GS1 Databar Coupon Code",
                           "UPC E",
                           "UPC E 8 Digit",
                           "ZIP 4+",
                           "KIX",
                           "Royal Mail",
                           "FIM",
                           "DataMatrix",
                           "GS1 DataMatrix",
                           "QRCode",
                           "Aztec",
                           "Code One"};
    const std::string data[] = {
        "12\n34",
        "(10)A\rB",
        std::string("\x01\x02\x1F\x7F", 4),
        "12\xFF\xFE",
        "(10)\xC3",
        "5012345678900|(10)\x0B",
        "5012345678900|(21)" + std::string(230, 'a'),  // a composite too long (the others: an add-on)
        "(91)" + std::string(1500, 'Z'),
        std::string(2000, '9'),
        "^#~",
    };
    for (const std::string type : types) {
        for (const std::string& d : data) {
            if (d.size() > 200 && d.find('|') != std::string::npos &&
                type.find("atabar") == std::string::npos)
                continue;  // another text than the composite for them, checked with the add-ons
            SCOPED_TRACE(type + " " + d.substr(0, 24));
            const test::CliRun run = make(type, d);
            ASSERT_GE(run.status, 0);
            ASSERT_LE(run.status, 1);
            if (run.status == 1) {
                EXPECT_NE(run.err, "");
            }
            EXPECT_TRUE(platform::isValidUtf8(run.err)) << run.err;
            std::istringstream lines(run.err);
            for (std::string line; std::getline(lines, line);) {
                EXPECT_TRUE(line.starts_with("Alert: ")) << line;
                EXPECT_TRUE(line.ends_with(".") || line.ends_with(".\"")) << line;
                for (const char c : line)
                    ASSERT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << line;
            }
            EXPECT_TRUE(run.err.empty() || run.err.ends_with("\n")) << run.err;
        }
    }
}

// A developer who asks for the notes gets them, one line each and ahead of
// the alert; without LUDMARK_DIAGNOSTICS (or with it 0) they stay silent.
TEST_F(EncoderMessages, TheNotesAreForADeveloperWhoAsks) {
    // A number the DataBar Limited encoder cannot spell: the encoder's own
    // refusal, with its note (a character GS1 data cannot hold is refused
    // before any encoder sees it).
    const std::string alert =
        "Alert: DataBar Limited carries numbers up to 1999999999999 only (13 digits, the first 0 or 1).\n";
    struct Row {
        const char* value;
        std::string err;
    } rows[] = {
        {nullptr, alert},
        {"0", alert},
        {"1", "error occurred, exiting.\n" + alert},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value ? r.value : "(unset)");
        ScopedDiagnosticsVariable asked(r.value);
        const test::CliRun run = make("DataBar Limited", "2000000000000");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, r.err);
    }
    ScopedDiagnosticsVariable asked("1");
    const std::string ninety(90, 'A');
    const test::CliRun run =
        make("DataBar Expanded", "(91)" + ninety + "(92)" + ninety + "(93)" + ninety + "(94)" + ninety);
    EXPECT_NE(run.err.find("putBits error, "), std::string::npos) << run.err;
    EXPECT_TRUE(
        run.err.ends_with("data error\nAlert: DataBar Expanded takes at most 43 characters of this data, not "
                          "376.\n"))
        << run.err;
}

}  // namespace
}  // namespace ludmark
