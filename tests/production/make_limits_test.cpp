// What the command line refuses of a make event before it runs it: numbers
// outside their ranges (both ends of each), words outside their tables, data
// longer than a fixed-length type takes; and the README's lists of names and
// words, which must match the tables word for word.
#include "production/make_limits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "production/make_event.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

TEST(MakeLimits, EachValueIsTakenOrRefusedWithItsRange) {
    struct Row {
        int line;
        const char* key;
        std::string value;
        const char* refusal;  // a part of the message; nullptr: taken
    } rows[] = {
        {__LINE__, "Psiz", "10", nullptr},
        {__LINE__, "Psiz", "87.9", nullptr},
        {__LINE__, "Psiz", " 87.9",
         "--size (Psiz) must be a number from 10 to 1000 (magnification in percent), not \" 87.9\""},
        {__LINE__, "Psiz", "1e3",
         "--size (Psiz) must be a number from 10 to 1000 (magnification in percent), not \"1e3\""},
        {__LINE__, "Psiz", "9.99",
         "--size (Psiz) must be a number from 10 to 1000 (magnification in percent)"},
        {__LINE__, "Psiz", "1000.01", "from 10 to 1000"},
        {__LINE__, "Psiz", "1e300", "from 10 to 1000"},
        {__LINE__, "Psiz", "nan", "from 10 to 1000"},
        {__LINE__, "Psiz", "12abc", "from 10 to 1000"},
        {__LINE__, "Psiz", "", "from 10 to 1000"},
        {__LINE__, "bHEI", "0.01", nullptr},
        {__LINE__, "bHEI", "-200", nullptr},
        {__LINE__, "bHEI", "200", nullptr},
        {__LINE__, "bHEI", "0", "--height (bHEI) must be a number from 0.01 to 200"},
        {__LINE__, "bHEI", "0.009", "from 0.01 to 200"},
        {__LINE__, "bHEI", "-200.5", "from 0.01 to 200"},
        {__LINE__, "bBwr", "-999", nullptr},
        {__LINE__, "bBwr", "999", nullptr},
        {__LINE__, "bBwr", "1000", "--bwr (bBwr) must be a whole number from -999 to 999 (micrometres)"},
        {__LINE__, "bBwr", "2.5", "from -999 to 999"},
        {__LINE__, "bBwr", "99999999999999999999", "from -999 to 999"},
        {__LINE__, "COLR", "0 0 0 100", nullptr},
        {__LINE__, "COLR", "40", nullptr},  // the other three stay
        {__LINE__, "COLR", "Reflex Blue", nullptr},
        {__LINE__, "COLR", "Reflex Blue:100 70 0 0", nullptr},
        {__LINE__, "COLR", "\"", nullptr},
        {__LINE__, "COLR", "0 0 0 101", "--colour (COLR) percentages must be a whole number from 0 to 100"},
        {__LINE__, "COLR", "1 2 3 4 5", "up to four"},
        {__LINE__, "COLR", "Spot:0 0 x 0", "from 0 to 100"},
        {__LINE__, "bOpt", "box,thinBox,noHumans,LineAboveHumans,CutMarks,def", nullptr},
        {__LINE__, "bOpt", "Inset=50,ExMarg=0", nullptr},
        {__LINE__, "bOpt", "Inset=050", nullptr},   // decimal: 50
        {__LINE__, "bOpt", "ExMarg=012", nullptr},  // decimal: 12
        {__LINE__, "bOpt", "ExMarg=09", nullptr},   // decimal: 9, no octal digit wanted
        {__LINE__, "bOpt", "xxMarg 5", nullptr},    // the first character is not compared
        {__LINE__, "bOpt", "FSize=999,Line=100,Baseline=-100", nullptr},
        {__LINE__, "bOpt", "\"noHuman", nullptr},  // a quote only resets
        {__LINE__, "bOpt", "Inset=51", "--options Inset must be a whole number from 0 to 50 (points)"},
        {__LINE__, "bOpt", "Inset=0x32",
         "--options Inset must be a whole number from 0 to 50 (points), not \"0x32\""},
        {__LINE__, "bOpt", "Inset=0x10",
         "--options Inset must be a whole number from 0 to 50 (points), not \"0x10\""},
        {__LINE__, "bOpt", "ExMarg=0x10",
         "--options ExMarg must be a whole number from 0 to 50 (points), not \"0x10\""},
        {__LINE__, "bOpt", "FSize=0X10", "--options FSize must be a whole number from 0 to 999"},
        {__LINE__, "bOpt", "Inset=0x33", "--options Inset must be"},
        {__LINE__, "bOpt", "Inset=2147483647", "--options Inset must be"},
        {__LINE__, "bOpt", "box,ExMarg=-1", "--options ExMarg must be a whole number from 0 to 50"},
        {__LINE__, "bOpt", "ExMarg=051", "--options ExMarg must be"},  // decimal 51, not octal 41
        {__LINE__, "bOpt", "FSize=1000", "--options FSize must be a whole number from 0 to 999"},
        {__LINE__, "bOpt", "Line=1e300", "--options Line must be a number from 0 to 100"},
        {__LINE__, "bOpt", "Line=-0.5", "--options Line must be"},
        {__LINE__, "bOpt", "Baseline=1e308", "--options Baseline must be a number from -100 to 100"},
        {__LINE__, "bOpt", "noHuman", "Unknown option \"noHuman\""},
        // An empty item is named as such, wherever it stands; a last comma ends the list.
        {__LINE__, "bOpt", "box,,", "--options has an empty item in \"box,,\"; leave out the extra comma."},
        {__LINE__, "bOpt", ",,,", "--options has an empty item in \",,,\""},
        {__LINE__, "bOpt", ",box", "--options has an empty item in \",box\""},
        {__LINE__, "bOpt", "box,,thinBox", "--options has an empty item in \"box,,thinBox\""},
        {__LINE__, "bOpt", "box,", nullptr},
        // An item given twice must say the same both times.
        {__LINE__, "bOpt", "ExMarg=1,ExMarg=2",
         "--options gives ExMarg twice, as \"ExMarg=1\" and \"ExMarg=2\"; give it once."},
        {__LINE__, "bOpt", "Inset=5,box,xnset=6",
         "--options gives Inset twice, as \"Inset=5\" and \"xnset=6\""},
        {__LINE__, "bOpt", "Font=Times,FSize=9,Font=Helvetica", "--options gives Font twice"},
        {__LINE__, "bOpt", "Baseline=1,Baseline=-1", "--options gives Baseline twice"},
        {__LINE__, "bOpt", "ExMarg=1,ExMarg=1", nullptr},
        {__LINE__, "bOpt", "ExMarg=010,ExMarg=10", nullptr},  // decimal: the same 10
        {__LINE__, "bOpt", "ExMarg=010,ExMarg=8",
         "--options gives ExMarg twice, as \"ExMarg=010\" and \"ExMarg=8\"; give it once."},
        {__LINE__, "bOpt", "Line=1,Line=1.0", nullptr},
        {__LINE__, "bOpt", "Font=Times,Font=Times,box,box", nullptr},
        {__LINE__, "bOpt", "Fold=/tmp,Fold=/var", nullptr},  // the command line's own rule: one folder
        {__LINE__, "bOpt", "Font=", "--options Font needs a font name"},
        {__LINE__, "bOpt", "Fold=/" + std::string(300, 'f'), "is longer than 254 bytes"},
        {__LINE__, "bImp", "commas,list.csv,12,0,1,2,3", nullptr},
        {__LINE__, "bImp", "tabs,my,list.csv,0,20,999999999,20,999999999", nullptr},  // a comma in the path
        {__LINE__, "bImp", "commas,list.csv,12,0,1,2,0",
         "--import COUNT must be a whole number from 1 to 999999999"},
        {__LINE__, "bImp", "commas,list.csv,12,0,1,21,3", "--import NAMEFIELD must be"},
        {__LINE__, "bImp", "commas,list.csv,2048,0,1,2,3", "--import LENGTH must be"},
        {__LINE__, "bImp", "commas,list.csv,12", "five numbers follow the PATH"},
        {__LINE__, "bImp", "commas,list.csv,012,00,01,02,010", nullptr},  // decimal, leading zeros and all
        {__LINE__, "bImp", "commas,list.csv,0x10,0,1,2,3",
         "--import LENGTH must be a whole number from 0 to 2047 (characters), not \"0x10\""},
        {__LINE__, "bImp", "commas,list.csv,12,0,1,2,0x10", "--import COUNT must be a whole number"},
        {__LINE__, "bSav", "eps5PC", nullptr},
        {__LINE__, "bSav", "pdf", nullptr},
        {__LINE__, "bSav", "PDF", "Unknown export word \"PDF\" for --save (bSav); did you mean \"pdf\"?"},
        {__LINE__, "bSav", "png", "Unknown export word \"png\""},
        {__LINE__, "type", "EAN 13", nullptr},
        {__LINE__, "PBTK", "UPCA-UPC12-UCC12", nullptr},
        {__LINE__, "type", "QR Code", "Unknown code type \"QR Code\" for --type; did you mean \"QRCode\"?"},
        {__LINE__, "type", "PDF417", "Unknown code type \"PDF417\""},
        {__LINE__, "PBTK", "ean 13", "did you mean \"EAN 13\"?"},
        {__LINE__, "pnam", "anything at all", nullptr},  // data is the encoders' to judge
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string refusal = refusePropertyValue(r.key, r.value);
        if (r.refusal == nullptr) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find(r.refusal), std::string::npos) << refusal;
        }
    }
}

// A value a refusal quotes is cut where a character ends, never inside one:
// the message stays well-formed UTF-8 whatever the cut meets.
TEST(MakeLimits, AQuotedValueIsCutBetweenCharacters) {
    const auto times = [](std::string_view text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    const struct {
        int line;
        std::string key, value, refusal;
    } rows[] = {
        // 5 + 11 * 3 bytes fit the 40 shown; the 12th override would end past them.
        {__LINE__, "bOpt", "Font=" + times("\u202e", 500),
         "The option \"Font=" + times("\u202e", 11) + "...\" is longer than 254 bytes"},
        {__LINE__, "bOpt", "Font=" + std::string(250, 'a') + "\u00e9",
         "The option \"Font=" + std::string(35, 'a') + "...\" is longer than 254 bytes"},
        // Four-byte characters: 4 + 9 * 4 = 40 bytes exactly.
        {__LINE__, "bOpt", "Fnt=" + times("\U0001F600", 12),
         "Unknown option \"Fnt=" + times("\U0001F600", 9) + "...\""},
        // Two-byte characters from an odd start: 1 + 19 * 2 = 39 bytes.
        {__LINE__, "bSav", "x" + times("\u00e9", 30),
         "Unknown export word \"x" + times("\u00e9", 19) + "...\""},
        {__LINE__, "type", times("\u4e2d", 20), "Unknown code type \"" + times("\u4e2d", 13) + "...\""},
        {__LINE__, "Psiz", "1" + times("\u2060", 20), "not \"1" + times("\u2060", 13) + "...\""},
        {__LINE__, "bOpt", "ExMarg=" + times("\u200b", 20), "not \"" + times("\u200b", 13) + "...\""},
        // A value within the limit is quoted whole.
        {__LINE__, "bSav", times("\u00e9", 20), "Unknown export word \"" + times("\u00e9", 20) + "\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string refusal = refusePropertyValue(r.key, r.value);
        EXPECT_NE(refusal.find(r.refusal), std::string::npos) << refusal;
        EXPECT_TRUE(platform::isValidUtf8(refusal)) << refusal;
    }
}

// The README lists the names and words of the tables; the lists are made
// from the tables and must stay the same.
std::string readmeSection() {
    std::ifstream in(std::string(LUDMARK_TEST_DATA) + "/../../README.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const auto start = text.find("\n## Code-type names and export words\n");
    if (start == std::string::npos) return {};
    const auto end = text.find("\n## ", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(MakeLimits, TheReadmeListsEveryCodeTypeNameAndExportWord) {
    const std::string section = readmeSection();
    ASSERT_FALSE(section.empty()) << "README.md has no section \"Code-type names and export words\"";

    std::vector<std::string> names;
    for (const ScriptCodeType& row : scriptCodeTypes())
        for (const char* n : row.names)
            if (n != nullptr) names.emplace_back(n);
    EXPECT_EQ(names.size(), 122u);
    std::string block;
    for (const std::string& n : names) block += n + "\n";
    EXPECT_NE(section.find("```\n" + block + "```\n"), std::string::npos)
        << "the list of names in README.md should read:\n"
        << block;

    // The export words, each in backquotes in the table that follows the
    // sentence on --save (the sentence, then the table to its blank line).
    const std::size_t paragraph = section.find("`--save` takes");
    ASSERT_NE(paragraph, std::string::npos);
    const std::size_t rows = section.find("\n|", paragraph);
    ASSERT_NE(rows, std::string::npos) << "no table of export words after \"`--save` takes\"";
    const std::string words = section.substr(paragraph, section.find("\n\n", rows) - paragraph);
    std::set<std::string> listed;
    for (std::size_t at = words.find('`'); at != std::string::npos; at = words.find('`', at + 1)) {
        const std::size_t end = words.find('`', at + 1);
        listed.insert(words.substr(at + 1, end - at - 1));
        at = end;
    }
    std::set<std::string> table;
    for (std::string_view w : fileTypeWordList()) table.emplace(w);
    for (const std::string& w : table) EXPECT_EQ(listed.count(w), 1u) << w;
    for (const std::string& w : listed) {
        if (w == "--save" || w == ".PIC") continue;
        EXPECT_EQ(table.count(w), 1u) << w << " is no export word";
    }
}

}  // namespace
}  // namespace ludmark
