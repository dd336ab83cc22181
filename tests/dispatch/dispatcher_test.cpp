// The build dispatcher: length checks and their messages, the preparations
// of the special rows, sizing from a length, the escape conversion, and the
// small shared routines (check digit, leading zeros, PString append).
#include "dispatch/dispatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folders.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

class DispatcherTest : public test::DesignFixture {
   protected:
    void SetUp() override {
        test::DesignFixture::SetUp();
        scope_.emplace(test::servicesWith(&Services::prompter, &prompter_));
    }
    void TearDown() override {
        scope_.reset();
        test::DesignFixture::TearDown();
    }

    static void setData(std::string_view data, std::string_view addOn = "") {
        copyText(ds.chMainCode, data);
        copyText(ds.chMainCode2, data);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(data.size());
        copyText(ds.chAddCode, addOn);
        copyText(ds.chAddCode2, addOn);
        ds.len2 = ds.len22 = static_cast<std::int64_t>(addOn.size());
    }
    static int build(std::int32_t code, std::int32_t variation, std::string_view data,
                     std::string_view addOn = "") {
        ds.code = code;
        ds.variation1 = variation;
        setData(data, addOn);
        return LUDmark();
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : prompter_.shown())
            if (s.kind == platform::ScriptedPrompter::Kind::Message) out.push_back(s.text);
        return out;
    }
    bool shown(std::string_view text) const {
        for (const auto& m : messages())
            if (m == text) return true;
        return false;
    }

    platform::ScriptedPrompter prompter_;
    std::optional<ScopedServices> scope_;
};

// An add-on (or option) text goes where the type's build reads it, or the
// build is refused: never left out unseen.
TEST_F(DispatcherTest, AnAddOnTheTypeDoesNotReadIsRefused) {
    struct Row {
        std::int32_t code, variation;
        std::string_view data, addOn;
        std::string message;  // empty: built
    } rows[] = {
        {CodeType::kCode128, 0, "A~B{", "}",
         "Code 128 takes no add-on or option text, so \"}\" would be lost; a '|' of the data is written "
         "\\|."},
        {CodeType::kPdf417, 0, "abc", "4",
         "PDF417 takes no add-on or option text, so \"4\" would be lost; a '|' of the data is written \\|."},
        {CodeType::kMicroQr, 0, "abc", "M",
         "Micro QR is built at error-correction level L; it takes no other level or option (\"M\")."},
        {CodeType::kMicroQr, 0, "abc", "L", ""},
        {CodeType::kEan13, 0, "501234567890", "12", ""},
        {CodeType::kCode39, 0, "ABC", "3", ""},
        {CodeType::kQrCode, 0, "abc", "H", ""},
        {CodeType::kEan8, Ean8Variation::kAsda, "5012345", "AB", ""},
        {CodeType::kEan8, Ean8Variation::kPlain, "5012345", "AB",
         "EAN-8 takes no add-on or option text, so \"AB\" would be lost; a '|' of the data is written \\|."},
        {CodeType::kDataBar, DataBarVariation::kExpandedStacked, "(01)12345678901231", "4", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.code) + " " + std::string(r.addOn));
        resetDesignStateToStartValues();
        const std::size_t before = messages().size();
        const int result = build(r.code, r.variation, r.data, r.addOn);
        if (r.message.empty()) {
            EXPECT_EQ(result, 0) << (messages().empty() ? "" : messages().back());
            EXPECT_EQ(messages().size(), before);
            EXPECT_GT(gSymbol.cu_len, 0);
        } else {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(messages().size(), before + 1);
            EXPECT_EQ(messages().back(), r.message);
        }
    }
}

// A DataBar composite part given as the add-on text is built as the
// composite, the same symbol as with the '|' inside the data.
TEST_F(DispatcherTest, ADataBarCompositeMayComeAsTheAddOn) {
    for (const std::int32_t variation : {DataBarVariation::kOmnidirectional, DataBarVariation::kLimited}) {
        SCOPED_TRACE(variation);
        resetDesignStateToStartValues();
        ASSERT_EQ(build(CodeType::kDataBar, variation, "0501234567890|(10)ABC"), 0);
        const std::string inData = test::currentGlyphs();
        resetDesignStateToStartValues();
        ASSERT_EQ(build(CodeType::kDataBar, variation, "0501234567890", "(10)ABC"), 0);
        EXPECT_EQ(test::currentGlyphs(), inData);
        resetDesignStateToStartValues();
        ASSERT_EQ(build(CodeType::kDataBar, variation, "0501234567890"), 0);
        EXPECT_NE(test::currentGlyphs(), inData);
    }
    // Two composite parts are one too many.
    EXPECT_EQ(build(CodeType::kDataBar, 0, "0501234567890|(10)ABC", "(21)X"), 1);
    EXPECT_EQ(messages().back().substr(0, 38), "GS1 DataBar takes no add-on or option ");
}

// No data is refused with the one message in every code type (the digit
// types once built a code of zeros), an add-on or option text beside it or not.
TEST_F(DispatcherTest, EmptyDataIsRefusedInEveryTypeWithTheNoDataMessage) {
    for (std::int32_t code = 0; code < CodeType::kCount; ++code) {
        for (const std::string_view addOn : {"", "12"}) {
            SCOPED_TRACE(code);
            resetDesignStateToStartValues();
            prompter_ = platform::ScriptedPrompter{};
            EXPECT_EQ(build(code, 0, "", addOn), 1);
            EXPECT_EQ(gSymbol.cu_len, 0);
            EXPECT_EQ(messages(), std::vector<std::string>{"There is no data to encode"});
        }
    }
}

TEST_F(DispatcherTest, ShortDataGetsTheLengthMessageAndTheTempFileGoes) {
    const auto temp = platform::supportFolder() / ".tlsyng.xpf";
    ASSERT_TRUE(platform::ensureFolder(platform::supportFolder()));
    std::ofstream(temp) << "preview";
    ASSERT_TRUE(std::filesystem::exists(temp));

    EXPECT_EQ(build(0, 0, "12345"), 1);
    EXPECT_EQ(gSymbol.cu_len, 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"EAN 13 takes 12 digits, or 13 with the check digit, not 5."});
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(DispatcherTest, LengthMessagesNameTheirType) {
    struct Case {
        std::int32_t code, variation;
        std::string_view data, message;
    };
    const Case cases[] = {
        {3, 0, "123", "EAN 8 takes 7 digits, or 8 with the check digit, not 3."},
        {3, 1, "1234", "WH Smith 8 takes 5 digits, or 6 with the check digit, not 4."},
        {9, 0, "12", "Small Item EAN takes 7 digits, or 8 with the check digit, not 2."},
        {16, 0, "123456", "M&S 7 takes 7 digits, or 8 with the check digit, not 6."},
        {25, 0, "1", "MotherCare takes 12 digits, or 13 with the check digit, not 1."},
        {26, 0, "1", "Plus takes 12 digits, or 13 with the check digit, not 1."},
        {27, 0, "1", "PIP takes 12 digits, or 13 with the check digit, not 1."},
        {1, 0, "12345678", "ISBN takes 9 digits, or 10 with the check digit, not 8."},
        {1, 5, "12345678", "ISBN takes 12 digits, or 13 with the check digit, not 8."},
        {2, 0, "123456", "ISSN takes 7 digits, 8 with the check digit or 9 with the issue number, not 6."},
        {10, 0, "123", "UPC-a takes 11 digits, or 12 with the check digit, not 3."},
        {10, 4, "123", "NDC UPC takes 10 digits, not 3."},
        {11, 0, "123", "UPC-e takes 11 digits, or 12 with the check digit, not 3."},
        {13, 0, "123", "M&S BEL takes 19 digits, or 20 with the check digit, not 3."},
        {15, 0, "123", "M&S Shoe takes 10 digits, not 3."},
        {34, 0, "123", "M&S Top Bottom takes 10 digits, not 3."},
        {35, 1, "123", "Belgium Pharmaceutical takes 6 digits, not 3."},
        {36, 3, "123", "Limerick Check Digit takes 6 digits, not 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message));
        prompter_ = platform::ScriptedPrompter{};
        resetDesignStateToStartValues();
        EXPECT_EQ(build(c.code, c.variation, c.data), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(c.message)});
    }
}

TEST_F(DispatcherTest, CheckLengthCutsKeepsAndDropsAddOns) {
    // Longer data is never cut unseen: refused with the lengths the type takes.
    ds.code = 0;
    setData("5012345678901234", "123");
    PString name;
    pstrSet(name, "EAN 13");
    EXPECT_EQ(CheckLength(name, 12, 2, 5), 1);
    EXPECT_EQ(std::string_view(ds.chMainCode), "5012345678901234");
    EXPECT_EQ(messages(),
              std::vector<std::string>{"EAN 13 takes 12 digits, or 13 with the check digit, not 16."});
    prompter_ = platform::ScriptedPrompter{};

    // The data and its right check digit: the check digit goes, in both texts.
    setData("5012345678900", "12");
    EXPECT_EQ(CheckLength(name, 12, 2, 5), 0);
    EXPECT_EQ(std::string_view(ds.chMainCode), "501234567890");
    EXPECT_EQ(std::string_view(ds.chMainCode2), "501234567890");
    EXPECT_EQ(ds.len1, 12);
    EXPECT_EQ(ds.len2, 2);
    EXPECT_TRUE(messages().empty());
    // An add-on of another length than 2 or 5 is refused, never left out.
    setData("501234567890", "123");
    EXPECT_EQ(CheckLength(name, 12, 2, 5), 1);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"The add-on takes 2 or 5 digits, not \"123\" (3 characters)."});
    prompter_ = platform::ScriptedPrompter{};

    // ISSN: nine characters (the issue number) pass unchanged, and so do
    // eight that end in the right ISSN check digit.
    pstrSet(name, "ISSN");
    for (std::string_view data : {"123456789", "12345679"}) {
        ds.code = 2;
        setData(data);
        EXPECT_EQ(CheckLength(name, 7, 2, 5), 0);
        EXPECT_EQ(std::string_view(ds.chMainCode), data);
    }
    // ISBN cuts the data but not the display copy.
    ds.code = 1;
    setData("978-0-306-40615-7");
    EXPECT_EQ(CheckLength(name, 12, 2, 5), 0);
    EXPECT_EQ(std::string_view(ds.chMainCode), "978-0-306-40");
    EXPECT_EQ(std::string_view(ds.chMainCode2), "978-0-306-40615-7");
    EXPECT_TRUE(messages().empty());
}

// The build (as Generate runs it) compares a check digit typed after the
// data of a fixed-length type: the right one builds the symbol made without
// it, a wrong one is refused with the right one named, and nothing is built.
TEST_F(DispatcherTest, ATypedCheckDigitIsComparedNeverReplaced) {
    const struct {
        std::int32_t code, variation;
        const char* data;
        char right, wrong;
        const char* name;
    } rows[] = {
        {0, 0, "501234567890", '0', '1', "EAN 13"},
        {0, 1, "501234567890", '0', '9', "EAN 13"},  // a retail form
        {1, 0, "030640615", '2', 'X', "ISBN"},
        {1, 0, "080442957", 'X', '0', "ISBN"},
        {1, 3, "978030640615", '7', '1', "ISBN"},
        {1, 2, "979034560033", '1', '2', "ISMN"},
        {2, 0, "0317847", '1', '2', "ISSN"},
        {3, 0, "9638507", '4', '5', "EAN 8"},
        {3, 1, "12345", '7', '1', "WH Smith 8"},
        {9, 0, "1234567", '0', '1', "Small Item EAN"},
        {10, 0, "01234567890", '5', '1', "UPC-a"},
        {11, 0, "01234500005", '8', '1', "UPC-e"},
        {13, 0, "1234567890123456789", '0', '1', "M&S BEL"},
        {16, 0, "1234567", '0', '1', "M&S 7"},
        {25, 0, "501234567890", '0', '1', "MotherCare"},
        {26, 0, "501234567890", '0', '1', "Plus"},
        {27, 0, "501234567890", '0', '1', "PIP"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + r.data);
        prompter_ = platform::ScriptedPrompter{};
        resetDesignStateToStartValues();
        ASSERT_EQ(build(r.code, r.variation, r.data), 0) << ::testing::PrintToString(messages());
        const std::string without = test::currentGlyphs();
        resetDesignStateToStartValues();
        ASSERT_EQ(build(r.code, r.variation, std::string(r.data) + r.right), 0)
            << ::testing::PrintToString(messages());
        EXPECT_EQ(test::currentGlyphs(), without);
        EXPECT_TRUE(messages().empty());

        resetDesignStateToStartValues();
        const std::string wrong = std::string(r.data) + r.wrong;
        EXPECT_EQ(build(r.code, r.variation, wrong), 1);
        EXPECT_EQ(gSymbol.cu_len, 0);
        EXPECT_EQ(messages(), std::vector<std::string>{"The check digit of the " + std::string(r.name) +
                                                       " code " + wrong + " is wrong: it should be " +
                                                       std::string(1, r.right) + "."});
    }
    // Where one more digit is no check digit of the type, it is refused, never cut.
    resetDesignStateToStartValues();
    prompter_ = platform::ScriptedPrompter{};
    EXPECT_EQ(build(15, 0, "12345678901"), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"M&S Shoe takes 10 digits, not 11."});
}

TEST_F(DispatcherTest, PrefixChecksOfBookNumbers) {
    EXPECT_EQ(build(1, 3, "977123456789"), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"ISBN's must start with 978 or 979."});
    prompter_ = platform::ScriptedPrompter{};
    EXPECT_EQ(build(1, 2, "979112345678"), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"ISMN's must start with 9790."});
}

// A wrong ITF digit count keeps the list's words and says what was typed: the
// count, and the check digit the build adds.
// The types the windows alone offer tell data too long in the words of
// every type: how many of the characters typed, from the first, the symbol
// holds; the data cut there builds and one character more does not.
TEST_F(DispatcherTest, DataTooLongForAWindowsTypeIsCounted) {
    std::string mixed;
    for (int k = 0; k < 600; ++k) mixed += "aA1";
    const std::string macro =
        " A longer text goes into Macro PDF417 segments (*index;file id* in front of each part).";
    struct Row {
        int line;
        std::int32_t code, variation;
        std::string data;
        std::size_t count;
        std::string after;  // the words after the count typed
    } rows[] = {
        {__LINE__, CodeType::kPdf417, 0, mixed, 859, macro},
        {__LINE__, CodeType::kPdf417, Pdf417Variation::kByteCompaction, mixed, 1022, macro},
        {__LINE__, CodeType::kPdf417, Pdf417Variation::kTruncated, mixed, 1022, macro},
        {__LINE__, CodeType::kMicroPdf417, 0, mixed, 148, ""},
        {__LINE__, CodeType::kMicroQr, 0, std::string(50, '1'), 35, ""},
        {__LINE__, CodeType::kMicroQr, 0, std::string(30, 'A'), 21, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        prompter_ = platform::ScriptedPrompter{};
        EXPECT_EQ(build(r.code, r.variation, r.data), 1);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), typeNameAsChosen(codeType(r.code).family) + " takes at most " +
                                         std::to_string(r.count) + " characters of this data, not " +
                                         std::to_string(r.data.size()) + "." + r.after);
        EXPECT_EQ(build(r.code, r.variation, r.data.substr(0, r.count)), 0);
        EXPECT_EQ(build(r.code, r.variation, r.data.substr(0, r.count + 1)), 1);
    }
}

TEST_F(DispatcherTest, ItfDigitCount) {
    const std::string even = "ITF requires an even number of digits altogether";
    const std::string peacocks = "Peacocks ITF must start with 0 and have an even number of digits.";
    struct Case {
        std::int32_t variation, nCheck;
        std::string_view data;
        std::string refusal;  // empty: the count passes
    };
    const Case cases[] = {
        {0, 0, "1234567890123", ""},  // 13 + check digit: even
        {0, 0, "123456789012", even + ": the 12 digits typed and the check digit it adds make 13."},
        {0, 1, "123456789012", ""},
        {0, 1, "1234567890123", even + ", not 13."},
        {2, 0, "123456789012", ""},  // variation 2 counts the other way
        {2, 0, "1234567890123", even + ", not 13."},
        {14, 1, "123456789", ""},  // no rule
        {7, 0, "1234567890", ""},  // exactly ten digits
        {7, 0, "123456789", "ITF takes 10 digits, not 9."},
        {6, 0, "123456789", peacocks},  // must begin with 0
        {6, 0, "012345678", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " variation " + std::to_string(c.variation));
        prompter_ = platform::ScriptedPrompter{};
        resetDesignStateToStartValues();
        ds.nCheck = c.nCheck;
        const int r = build(4, c.variation, c.data);
        if (c.refusal.empty()) {
            EXPECT_TRUE(messages().empty());
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(messages(), std::vector<std::string>{c.refusal});
        }
    }
}

TEST_F(DispatcherTest, SmallEanIsOneFixedRow) {
    EXPECT_EQ(build(9, 0, "1234567"), 0);
    const std::string expected = {char(129), '1', '2', '3', '4',       char(129),
                                  '5',       '6', '7', '0', char(129), char(13)};
    EXPECT_EQ(test::currentGlyphs(), expected);
}

TEST_F(DispatcherTest, CodeTypesWithoutEncoderRefuseWithAMessage) {
    for (std::int32_t code : {18, 22, 29, 33, 46, -1}) {
        SCOPED_TRACE(code);
        prompter_ = platform::ScriptedPrompter{};
        EXPECT_EQ(build(code, 0, "12345"), 1);
        EXPECT_EQ(gSymbol.cu_len, 0);
        EXPECT_EQ(messages(),
                  std::vector<std::string>{"Code type " + std::to_string(code) + " builds no symbol."});
    }
}

TEST_F(DispatcherTest, Code23IsBuiltAsItfAndKeepsItsNumber) {
    build(23, 0, "1234567890123");
    EXPECT_EQ(ds.code, 23);
}

TEST_F(DispatcherTest, HalfordsHeaderAndPrefix) {
    EXPECT_EQ(build(0, 6, "12345"), 0);
    EXPECT_EQ(std::string_view(ds.chHeadCode), "         Item Code: 12345");
    EXPECT_EQ(ds.len3, 25);
    EXPECT_EQ(std::string_view(ds.chMainCode3).substr(0, 12), "501502512345");
    // An item code too short for twelve digits is refused, not padded with stale bytes.
    prompter_ = platform::ScriptedPrompter{};
    resetDesignStateToStartValues();
    EXPECT_EQ(build(0, 6, "1234"), 1);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"EAN 13 takes 12 digits, or 13 with the check digit, not 11."});
}

TEST_F(DispatcherTest, PlusAndPipTurnTheAddOnIntoAHeader) {
    EXPECT_EQ(build(26, 0, "501234567890", "ABC"), 0);
    EXPECT_EQ(std::string_view(ds.chHeadCode), "ABC ");
    EXPECT_EQ(ds.len3, 3);
    EXPECT_EQ(pstrView(ds.fontAbove), pstrView(ds.defFont));
    EXPECT_EQ(ds.len2, 0);

    resetDesignStateToStartValues();
    EXPECT_EQ(build(27, 0, "501234567890", "12345"), 0);
    EXPECT_EQ(std::string_view(ds.chHeadCode), "PIP   12345");
    EXPECT_EQ(ds.len3, 11);
    EXPECT_EQ(pstrView(ds.fontAbove), "Helvetica");
    EXPECT_EQ(ds.len2, 0);
}

TEST_F(DispatcherTest, QrLevelAndVersionFromTheOptionField) {
    struct Case {
        std::string_view option;
        int level, version;
    };
    const Case cases[] = {{"M15", 1, 15}, {"L", 0, 1}, {"H9", 3, 9},   {"Q1", 2, 1},
                          {"X3", 0, 3},   {"", 0, 1},  {"H10", 3, 10}, {"Q40", 2, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option));
        setData("A", c.option);
        int level = -1, version = -1;
        qrLevelAndVersion(level, version);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(version, c.version);
    }
}

TEST_F(DispatcherTest, DataMatrixSizeOptionIsCleaned) {
    build(38, 0, "HELLO", "12 x 12");
    EXPECT_EQ(std::string_view(ds.chAddCode), "12X12");
}

TEST_F(DispatcherTest, Gs1PrefixForTwoDimensionalTypes) {
    build(40, 1, "(01)12345678901231(10)AB(21)X");
    const std::string expected = std::string(1, char(134)) + "0112345678901231" + "10AB" + char(134) + "21X";
    EXPECT_EQ(std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1)), expected);
}

TEST_F(DispatcherTest, SeeFancyCharsTurnsEscapesIntoBytes) {
    setData("A\\1B\\d065Z");
    SeeFancyChars(ds.chMainCode);
    EXPECT_EQ(ds.len1, 5);
    EXPECT_EQ(std::string(ds.chMainCode, 5), std::string("A") + char(134) + "BAZ");
    EXPECT_EQ(ds.len11, 3);
    EXPECT_EQ(std::string_view(ds.chMainCode2), "ABZ");

    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"\\a\\b\\c", "\x87\x88\x89"},
        {"x\\n\\r\\t", "x\n\r\t"},
        {"\\2\\3\\4", "\x81\x80\x85"},
        {"\\q", "\\q"},      // not an escape: stays
        {"\\d300", "\x2C"},  // 300 kept to 8 bits
        {"\\d12", "\\d12"},  // incomplete: stays as text
        {"AB\\", "AB\\"},    // a trailing backslash stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        setData(c.in);
        SeeFancyChars(ds.chMainCode);
        EXPECT_EQ(std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1)), c.out);
    }
}

// \| and \\ are a bar and a backslash of the data in every type: with the
// table of the two-dimensional escapes they are resolved in the same walk
// (so \\1 is a backslash and a '1', never FNC1); the display copy shows
// them as the characters and keeps a backslash outside the table.  For Data
// Matrix they are left for the encoder's own pass, and a backslash made by a
// number escape is handed over escaped.
TEST_F(DispatcherTest, LiteralBarAndBackslashInTheEscapeWalk) {
    struct Case {
        std::string_view in, bytes, forPass, shown;
    };
    const Case cases[] = {
        {"A~B{\\|}", "A~B{|}", "A~B{\\|}", "A~B{|}"},
        {"\\\\1", "\\1", "\\\\1", "\\1"},
        {"\\\\\\1", std::string_view("\\\x86", 2), std::string_view("\\\\\x86", 3), "\\"},
        {"C:\\dir\\file", "C:\\dir\\file", "C:\\dir\\file", "C:\\dir\\file"},
        {"x\\d092y", "x\\y", "x\\\\y", "xy"},
        {"a\\|b\\", "a|b\\", "a\\|b\\", "a|b\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        setData(c.in);
        SeeFancyChars(ds.chMainCode);
        EXPECT_EQ(std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1)), c.bytes);
        EXPECT_EQ(std::string(ds.chMainCode2, static_cast<std::size_t>(ds.len11)), c.shown);
        setData(c.in);
        SeeFancyChars(ds.chMainCode, EscapeHandOver::ForEncoderPass);
        EXPECT_EQ(std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1)), c.forPass);
    }
}

// The types without an escape table take \| and \\ alone; where the data
// ends and the add-on begins is the first bar no backslash escapes.
TEST_F(DispatcherTest, CommonEscapesAndTheAddOnBar) {
    struct Case {
        std::string_view typed, literal;
        std::size_t bar;
    };
    const Case cases[] = {
        {"A\\|B", "A|B", std::string_view::npos},
        {"A\\\\|B", "A\\|B", 3},
        {"A|B", "A|B", 1},
        {"\\q\\d12\\", "\\q\\d12\\", std::string_view::npos},
        {"\\\\\\|", "\\|", std::string_view::npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        EXPECT_EQ(withLiteralEscapes(c.typed), c.literal);
        EXPECT_EQ(addOnBarPosition(c.typed), c.bar);
    }
    // Builds of types without a table: Code 39 full ASCII (its check character
    // follows), PDF417 (42) and MicroPDF417 (41).
    ASSERT_EQ(build(6, 10, "a\\|b\\\\c"), 0);
    EXPECT_TRUE(std::string_view(ds.chMainCode3).starts_with("a|b\\c")) << ds.chMainCode3;
    for (const std::int32_t code : {42, 41}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(build(code, 0, "a\\|b\\\\c"), 0);
        EXPECT_EQ(std::string_view(ds.chMainCode3), "a|b\\c");
    }
}

TEST_F(DispatcherTest, SizeFromLength) {
    struct Case {
        std::int32_t code;
        std::string_view addOn;
        std::int32_t lMode, wanted;
        double siz;
    };
    const Case cases[] = {
        {0, "", 1, 38, 100},   {0, "", 1, 5, 13},        {0, "", 1, 3, 10},  // 300 / 38 = 7, below 12
        {0, "", 3, 31, 100},                                                 // quiet zones excluded: N 31.35
        {0, "12", 1, 45, 100}, {0, "12345", 1, 54, 100}, {3, "", 1, 53, 203},  // 5300 / 26
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " wanted " + std::to_string(c.wanted));
        resetDesignStateToStartValues();
        ds.code = c.code;
        setData("501234567890", c.addOn);
        ds.lMode = c.lMode;
        getCodeScale(c.wanted);
        EXPECT_DOUBLE_EQ(ds.Siz, c.siz);
    }
}

// Every code type's nominal width N (mm at 100 %, quiet zones counted) of the
// data "12345678" with no add-on: 100 mm asked gives 10000 / trunc(N) %; the
// types without a nominal width keep their 77 %.
TEST_F(DispatcherTest, SizeFromLengthOfEveryCodeType) {
    struct Case {
        int code;
        int nCheck;
        double siz;
    };
    constexpr double kKept = 77;
    // clang-format off
    const Case cases[] = {
        {0, 0, 263},  {1, 0, 263},  {2, 0, 263},  {25, 0, 263}, {26, 0, 263}, {27, 0, 263},  // 38.1
        {10, 0, 256},                                                          // 39.511
        {11, 0, 454},                                                          // 22.11
        {3, 0, 384},  {9, 0, 384},  {16, 0, 384},                              // 26.73
        {4, 0, 90},   {14, 0, 90},  {23, 0, 90},  {24, 0, 90},                 // (16 x 9 + 17) x 0.508 + 30
        {4, 1, 97},   {14, 1, 97},  {23, 1, 97},  {24, 1, 90},                 // the check digit typed (not 24)
        {6, 0, 61},                                                            // 11 x 13.1064 + 18 (ratio 3)
        {8, 0, 97},                                                            // (11 x 7 + 25) x 1.016
        {12, 0, 138}, {17, 0, 138},                                            // 6 x 8 x 1.5
        {13, 0, 344},                                                          // (11 x 7 + 13) x 0.33
        {15, 0, 294}, {34, 0, 294},                                            // (11 x 6 + 13) x 0.33 + 8
        {19, 0, 277},                                                          // 9 x 8 x 0.508
        {20, 0, 114},                                                          // (28 x 10 + 63) x 0.254
        {21, 0, 163},                                                          // (13 x 8 + 17) x 0.508
        {28, 0, 153},                                                          // (9 x 10 + 19) x 0.508 + 10
        {35, 0, 144},                                                          // (14 x 9 + 10.5) x 0.508
        {36, 0, 103},                                                          // (16 x 9 + 32) x 0.508 + 8
        {18, 0, kKept}, {22, 0, kKept}, {29, 0, kKept}, {30, 0, kKept}, {31, 0, kKept}, {32, 0, kKept},
        {33, 0, kKept}, {37, 0, kKept}, {39, 0, kKept}, {40, 0, kKept}, {41, 0, kKept}, {42, 0, kKept},
        {43, 0, kKept}, {44, 0, kKept}, {45, 0, kKept},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " nCheck " << c.nCheck);
        resetDesignStateToStartValues();
        ds.code = c.code;
        ds.variation1 = 0;
        ds.nCheck = c.nCheck;
        ds.ratio = 3;
        ds.Siz = kKept;
        setData("12345678");
        ds.lMode = 1;
        getCodeScale(100);
        EXPECT_DOUBLE_EQ(ds.Siz, c.siz);
    }
    // Data Matrix: the width typed after the 'X' of its size option.
    resetDesignStateToStartValues();
    ds.code = 38;
    setData("HELLO", "10X60");
    ds.lMode = 1;
    getCodeScale(100);
    EXPECT_DOUBLE_EQ(ds.Siz, 166);
}

// "Bars only" height: the text allowance each code type adds, Siz / 10 or
// Siz / 5 points (none for the postal codes), at 100 %.
TEST_F(DispatcherTest, BarsOnlyHeightAddsTheTextOfEveryCodeType) {
    const std::set<int> tenth = {0, 1, 2, 3, 10, 11, 13, 15, 16, 19, 20, 21, 25, 26, 27, 28, 35, 36};
    const std::set<int> none = {30, 31, 32};
    for (int code = 0; code < 46; ++code) {
        SCOPED_TRACE(code);
        resetDesignStateToStartValues();
        ds.code = code;
        ds.lMode = 4;
        ds.Siz = 100;
        ds.Hei = 20;
        ds.line = 0;
        ds.insetAmount = 0;
        ds.customTeSize = 0;
        getCodeScale(0);
        const double points = none.contains(code) ? 0 : tenth.contains(code) ? 10 : 20;
        EXPECT_NEAR(ds.Hei, 20 + points / 2.8346, 1e-9);
    }
}

TEST_F(DispatcherTest, SizeFromLengthOfCode128CountsSymbolCharactersAndKeepsTheData) {
    // "ABC": start, three characters and (variation 0) one more: n = 5,
    // N = (11 n + 13) x 0.66 + 10 = 54.88.
    ds.code = 5;
    ds.variation1 = 0;
    setData("ABC");
    ds.lMode = 1;
    getCodeScale(54);
    EXPECT_DOUBLE_EQ(ds.Siz, 100);
    EXPECT_EQ(std::string_view(ds.chMainCode), "ABC");
    EXPECT_EQ(ds.len1, 3);
}

TEST_F(DispatcherTest, SizeFromLengthNeverDividesByZero) {
    ds.code = 38;
    setData("HELLO", "10X");
    ds.lMode = 1;
    ds.Siz = 80;
    getCodeScale(20);
    EXPECT_DOUBLE_EQ(ds.Siz, 80);
    ds.code = 19;
    setData("");
    getCodeScale(20);
    EXPECT_DOUBLE_EQ(ds.Siz, 80);
}

TEST_F(DispatcherTest, FullHeightAddsTextLineAndInset) {
    ds.code = 0;
    ds.lMode = 4;
    ds.Siz = 100;
    ds.Hei = 20;
    ds.line = 2.8346;
    ds.insetAmount = 0;
    getCodeScale(0);
    EXPECT_NEAR(ds.Hei, 20 + 10 / 2.8346 + 2, 1e-9);
    ds.code = 5;  // text height Siz / 5, a larger custom size wins
    ds.Hei = 20;
    ds.line = 0;
    ds.customTeSize = 30;
    getCodeScale(0);
    EXPECT_NEAR(ds.Hei, 20 + 30 / 2.8346, 1e-9);
}

TEST_F(DispatcherTest, CheckDigits) {
    struct Case {
        std::string_view data;
        char check;
    };
    // Check digits of published numbers (GS1 mod 10: weights 3, 1 from the right).
    const Case cases[] = {{"501234567890", '0'},
                          {"400638133393", '1'},
                          {"01234567890", '5'},
                          {"9638507", '4'},
                          {"0", '0'},
                          {"1", '7'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data));
        setData(c.data);
        calcheck();
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(c.data.size() + 1));
        EXPECT_EQ(ds.chMainCode[c.data.size()], c.check);
        EXPECT_EQ(ds.chMainCode[c.data.size() + 1], 0);
    }
}

TEST_F(DispatcherTest, LeadingZeros) {
    setData("1234");
    Len();
    EXPECT_EQ(std::string_view(ds.chMainCode), "01234");
    Len();  // odd now: unchanged
    EXPECT_EQ(ds.len1, 5);
    LenEven();
    EXPECT_EQ(std::string_view(ds.chMainCode), "001234");
    LenEven();
    EXPECT_EQ(ds.len1, 6);

    setData("12345");
    AddLeadZero();
    EXPECT_EQ(std::string_view(ds.chMainCode), "012345");
    EXPECT_EQ(std::string_view(ds.chMainCode2), "012345");
    EXPECT_EQ(ds.len1, 6);
    EXPECT_EQ(ds.len11, 6);
}

TEST_F(DispatcherTest, StripSpacesAndPStringAppend) {
    char text[] = "10 x 10 ab";
    EXPECT_STREQ(stripspaces2(text), "10X10AB");

    unsigned char p[256] = {0};
    cpstrcat2(p, "ABC", 3);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), 3), "ABC");
    EXPECT_EQ(p[4], 0);
    cpstrcat2(p, "XYZ", 0);
    EXPECT_EQ(p[0], 3);
    // Never past 255 text bytes.
    const std::string many(300, 'x');
    cpstrcat2(p, many.c_str(), 300);
    EXPECT_EQ(p[0], 255);

    unsigned char q[256];
    pstrcpy(q, p);
    EXPECT_EQ(q[0], 255);
    EXPECT_EQ(q[255], 'x');
}

}  // namespace
}  // namespace ludmark
