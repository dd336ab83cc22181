// The structure check that stands before the property-list library: files
// nested too deeply, or binary files whose shared objects expand beyond any
// theme, are refused before the library builds (or frees) anything.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "source_paths.h"
#include "tests/theme/deep_plists.h"
#include "theme/theme_values.h"

namespace ludmark {
namespace {

using test::binaryArrays;
using test::deepBinaryArrays;
using test::deepXmlTheme;
using test::sharedBinaryArrays;

std::string builtIn(const char* name) {
    std::ifstream in(std::filesystem::path(LUDMARK_THEMES_DIR) / (std::string(name) + ".LMKTheme"),
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// n arrays, each inside the one before.
std::string arrays(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<array>";
    for (int i = 0; i < n; ++i) s += "</array>";
    return s;
}

std::string toBinary(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    if (!root) return {};
    char* bin = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    std::string bytes = bin ? std::string(bin, length) : std::string();
    std::free(bin);
    return bytes;
}

TEST(ThemeStructure, BuiltInThemesPassInBothFormats) {
    for (const char* name : {"Dark", "Light"}) {
        SCOPED_TRACE(name);
        const std::string xml = builtIn(name);
        ASSERT_FALSE(xml.empty());
        EXPECT_EQ(checkThemeStructure(xml), ThemeStructure::Readable);
        const std::string bin = toBinary(xml);
        ASSERT_EQ(bin.substr(0, 8), "bplist00");
        EXPECT_EQ(checkThemeStructure(bin), ThemeStructure::Readable);
        EXPECT_EQ(parseTheme(bin), parseTheme(xml));
        EXPECT_FALSE(parseTheme(xml).empty());
    }
}

TEST(ThemeStructure, XmlNestingAtAndPastTheBound) {
    struct Row {
        const char* what;
        std::string xml;
        ThemeStructure want;
    };
    // plist, dict and the arrays: the deepest element sits at levels + 2.
    const int fits = kMaxThemeNesting - 2;
    const std::string head = "<plist><dict><key>W</key>";
    const Row rows[] = {
        {"at the bound", deepXmlTheme(fits), ThemeStructure::Readable},
        {"one past", deepXmlTheme(fits + 1), ThemeStructure::TooDeep},
        {"self-closing elements add no level", head + std::string(40, ' ') + "<array/><true/></dict></plist>",
         ThemeStructure::Readable},
        // What comments and CDATA hold is no element.
        {"comment", head + "<!--" + deepXmlTheme(100) + "--><true/></dict></plist>",
         ThemeStructure::Readable},
        {"cdata", head + "<string><![CDATA[" + std::string(100, '<') + "]]></string></dict></plist>",
         ThemeStructure::Readable},
        // An end tag that closes nothing open lowers no count: the library
        // would not close on it either.
        {"stray end tags", head + "</x></y>" + arrays(fits + 1) + "</dict></plist>", ThemeStructure::TooDeep},
        {"end tags of other names", "<plist><dict><array></dict>" + arrays(fits), ThemeStructure::TooDeep},
        // A declaration inside the document could hide elements from one
        // reader and not the other: refused, as no theme has one.
        {"declaration inside", head + "<!DOCTYPE x [ </dict> ]><true/></dict></plist>",
         ThemeStructure::NotAPlist},
        {"instruction inside", head + "<?x </dict> ?><true/></dict></plist>", ThemeStructure::NotAPlist},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(checkThemeStructure(row.xml), row.want);
    }
}

TEST(ThemeStructure, BinaryNestingSharingAndCycles) {
    struct Row {
        const char* what;
        std::string bin;
        ThemeStructure want;
    };
    const Row rows[] = {
        {"at the bound", deepBinaryArrays(kMaxThemeNesting), ThemeStructure::Readable},
        {"one past", deepBinaryArrays(kMaxThemeNesting + 1), ThemeStructure::TooDeep},
        // 20 levels of 2 each: a million leaves from a file of 300 bytes.
        {"shared past the node bound", sharedBinaryArrays(21, 2), ThemeStructure::TooLarge},
        {"shared within it", sharedBinaryArrays(10, 2), ThemeStructure::Readable},
        {"a long count",
         binaryArrays(2, [](std::uint32_t k) { return std::vector<std::uint32_t>(k ? 0 : 20, 1); }),
         ThemeStructure::Readable},
        {"a cycle", binaryArrays(3, [](std::uint32_t k) { return std::vector<std::uint32_t>{(k + 1) % 3}; }),
         ThemeStructure::NotAPlist},
        {"a reference past the table",
         binaryArrays(2, [](std::uint32_t) { return std::vector<std::uint32_t>{7}; }),
         ThemeStructure::NotAPlist},
        {"cut short", deepBinaryArrays(5).substr(0, 30), ThemeStructure::NotAPlist},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(checkThemeStructure(row.bin), row.want);
        if (row.want != ThemeStructure::Readable) {
            EXPECT_TRUE(parseTheme(row.bin).empty());
        }
    }
}

// The sizes the library cannot survive: its free recurses once a level (the
// XML file of 200,000 levels, 3 MB, overflowed the stack) and its binary
// reader slows with the square of the depth.  Refused at once, in either format.
TEST(ThemeStructure, FilesNestedFarTooDeepAreRefusedInBothFormats) {
    const std::string xml = deepXmlTheme(200'000);
    EXPECT_EQ(checkThemeStructure(xml), ThemeStructure::TooDeep);
    EXPECT_TRUE(parseTheme(xml).empty());
    const std::string bin = deepBinaryArrays(300'000);
    EXPECT_EQ(checkThemeStructure(bin), ThemeStructure::TooDeep);
    EXPECT_TRUE(parseTheme(bin).empty());
}

TEST(ThemeStructure, ReadingAFileSaysWhetherItWasRefused) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "theme_structure_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "deep.LMKTheme", std::ios::binary) << deepXmlTheme(1000);
    std::ofstream(dir / "shared.LMKTheme", std::ios::binary) << sharedBinaryArrays(24, 2);
    std::ofstream(dir / "text.LMKTheme", std::ios::binary) << "not a theme";
    EXPECT_EQ(readThemeFileChecked(dir / "deep.LMKTheme").structure, ThemeStructure::TooDeep);
    EXPECT_EQ(readThemeFileChecked(dir / "deep.LMKTheme").refusal, ThemeRefusal::TooDeep);
    EXPECT_EQ(readThemeFileChecked(dir / "shared.LMKTheme").refusal, ThemeRefusal::TooLarge);
    // Not a theme: refused too, never taken as the empty theme.
    EXPECT_EQ(readThemeFileChecked(dir / "text.LMKTheme").refusal, ThemeRefusal::NotATheme);
    EXPECT_TRUE(readThemeFileChecked(dir / "text.LMKTheme").styles.empty());
    EXPECT_EQ(readThemeFileChecked(dir / "missing.LMKTheme").refusal, ThemeRefusal::Unreadable);
    EXPECT_EQ(readThemeFileChecked(dir).refusal, ThemeRefusal::NotAFile);
    EXPECT_FALSE(readThemeFileChecked(std::filesystem::path(LUDMARK_THEMES_DIR) / "Dark.LMKTheme").refused());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ludmark
