// Theme files and the conversions of the look-ups: colours, numbers, sizes,
// texts, whatever type a theme file puts under a key.
#include "theme/theme_values.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ludmark {
namespace {

// Wraps one XML element in a complete document. The body goes in as written, with no escaping or
// check, which lets a test pass unclosed tags on purpose. As a std::string it also keeps a NUL
// inside.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// One key in the "Window" section.
ThemeStyles oneKey(const std::string& value) {
    // The value is a whole XML element such as "<real>4</real>", not bare text. The names "Window"
    // and "K" must stay the same as those valueOf looks up.
    return parseTheme(plist("<dict><key>Window</key><dict><key>K</key>" + value + "</dict></dict>"));
}

// The pointer returned points into the styles passed in, so it holds only while that theme exists.
// A missing section or key gives nullptr, which the look-ups accept as no value.
const ThemeValue* valueOf(const ThemeStyles& styles) {
    const auto s = styles.find("Window");
    if (s == styles.end()) return nullptr;
    const auto v = s->second.find("K");
    return v == s->second.end() ? nullptr : &v->second;
}

TEST(ThemeColours, HexFormsAsTheFilesWriteThem) {
    struct Row {
        const char* text;
        std::optional<Rgba> want;
    };
    // The digits left once each '#' is gone choose the form: 3, 4, 6 or 8 are read, while 0, 5 and
    // 7 give no colour. "##ff0000" has 8 characters but 6 digits, so it is opaque red and not an
    // AARRGGBB value. In "8000FF00" the alpha comes first: 0x80 is 128.
    const Row rows[] = {
        {"#FFF", Rgba{255, 255, 255, 255}},
        {"fff", Rgba{255, 255, 255, 255}},
        {"8000FF00", Rgba{0, 255, 0, 128}},  // AARRGGBB
        {"F00F", Rgba{0, 0, 255, 255}},      // ARGB, each digit doubled
        {"##ff0000", Rgba{255, 0, 0, 255}},  // every '#' dropped
        {"2D2D30", Rgba{0x2D, 0x2D, 0x30, 255}},
        {"12345", std::nullopt},
        {"", std::nullopt},
        {"1234567", std::nullopt},
        {"GG0000", Rgba{0, 0, 0, 255}},   // a pair not starting with a hex digit is 0
        {"AG0000", Rgba{10, 0, 0, 255}},  // read as %x reads it: "A", then stop
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(colorWithHexString(row.text), row.want);
    }
}

TEST(ThemeValues, FloatsFromNumbersStringsAndBooleans) {
    struct Row {
        const char* value;
        float want;
    };
    // What can't be read as a number gives 0, and so does "nan", as a NaN would not even compare
    // equal to itself. The wanted values are exact in binary, so plain equality is enough.
    const Row rows[] = {
        {"<real>1.5</real>", 1.5f},
        {"<string>2.5</string>", 2.5f},
        {"<string> 3</string>", 3.0f},
        {"<string>abc</string>", 0.0f},
        {"<integer>-3</integer>", -3.0f},  // the reader hands negative integers back as unsigned
        {"<integer>7</integer>", 7.0f},
        {"<true/>", 1.0f},
        {"<false/>", 0.0f},
        {"<array><real>1</real></array>", 0.0f},
        {"<string>nan</string>", 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // The theme needs a name here: valueOf returns a pointer into it, which must still hold on
        // the next line.
        const ThemeStyles styles = oneKey(row.value);
        EXPECT_EQ(themeFloat(valueOf(styles)), row.want);
    }
    EXPECT_EQ(themeFloat(nullptr), 0.0f);
}

TEST(ThemeValues, SizesAreTwoCommaSeparatedNumbers) {
    struct Row {
        const char* value;
        ThemeSize want;
    };
    // A missing second number is 0 and a third is ignored. A boolean gives {0, 0} here, although
    // themeFloat reads <true/> as 1.
    const Row rows[] = {
        {"<string>2,-3</string>", {2, -3}},
        {"<string>0,-1</string>", {0, -1}},
        {"<string>2</string>", {2, 0}},
        {"<string>1, 2</string>", {1, 2}},
        {"<string>1,2,3</string>", {1, 2}},
        {"<real>4</real>", {4, 0}},  // a number where a size belongs: (n, 0), no crash
        {"<true/>", {0, 0}},
        {"<dict/>", {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const ThemeStyles styles = oneKey(row.value);
        EXPECT_EQ(themeSize(valueOf(styles)), row.want);
    }
    // The parentheses round ThemeSize{0, 0} are needed: the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(themeSize(nullptr), (ThemeSize{0, 0}));
}

TEST(ThemeValues, TextOnlyFromStrings) {
    // The unnamed theme lives until the end of the full expression, so the pointer from valueOf
    // still holds during the comparison.
    EXPECT_EQ(themeString(valueOf(oneKey("<string>Textured</string>"))), "Textured");
    EXPECT_EQ(themeString(valueOf(oneKey("<real>12</real>"))), std::nullopt);
    EXPECT_EQ(themeString(nullptr), std::nullopt);
}

TEST(ThemeFiles, WhatIsNotAThemeGivesTheEmptyTheme) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"empty", ""},
        {"plain text", "Window = dark\n"},
        {"top level is an array", plist("<array><dict/></array>")},
        {"top level is a string", plist("<string>Dark</string>")},
        {"broken XML", plist("<dict><key>Window</key><dict><key>K</key>")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(parseTheme(row.bytes).empty());
    }
}

TEST(ThemeFiles, SectionsThatAreNotDictionariesAreLeftOut) {
    const ThemeStyles styles =
        parseTheme(plist("<dict><key>Window</key><string>oops</string>"
                         "<key>Button</key><dict><key>005:Corner Radius</key><real>4</real></dict></dict>"));
    // The section is absent altogether, not present and empty, and its bad value does not stop the
    // "Button" section after it from being read.
    EXPECT_EQ(styles.count("Window"), 0u);
    ASSERT_EQ(styles.count("Button"), 1u);
    EXPECT_EQ(themeFloat(&styles.at("Button").at("005:Corner Radius")), 4.0f);
}

TEST(ThemeFiles, StringsHoldingANulReadUpToIt) {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The s suffix keeps the full length of each literal; a plain one would end at its first NUL
    // when made into a std::string.
    const Row rows[] = {
        {"XML", plist("<dict><key>Window</key><dict><key>K</key><string>a\0b</string></dict></dict>"s)},
        // {"Window": {"K": "a\0b"}} as a binary property list.
        {"binary",
         "bplist00\xd1\x01\x02VWindow\xd1\x03\x04QKSa\0b\x08\x0b\x12\x15\x17"
         "\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x1b"s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(themeString(valueOf(parseTheme(row.bytes))), "a");
    }
}

TEST(ThemeFiles, KeysHoldingANulReadUpToIt) {
    using namespace std::string_literals;
    // {"Window": {"K\u00f6\0x": "v"}} as a binary property list: the key is
    // stored as UTF-16.
    const std::string bytes =
        "bplist00\xd1\x01\x02VWindow\xd1\x03\x04\x64\0K\0\xf6\0\0\0xQv\x08\x0b\x12\x15\x1e"
        "\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x20"s;
    const ThemeStyles styles = parseTheme(bytes);
    ASSERT_EQ(styles.count("Window"), 1u);
    const ThemeSection& window = styles.at("Window");
    // Exactly one entry must exist before begin() is dereferenced below.
    ASSERT_EQ(window.size(), 1u);
    // The UTF-16 key comes back as UTF-8, where U+00F6 is the two bytes C3 B6, and the "x" after
    // the NUL is gone.
    EXPECT_EQ(window.begin()->first, "K\xc3\xb6");
    EXPECT_EQ(themeString(&window.begin()->second), "v");
}

TEST(ThemeFiles, BinaryPropertyListsReadLikeXml) {
    // Made with the property-list library itself: a binary theme as a user's
    // editor may save it.
    plist_t root = plist_new_dict();
    plist_t window = plist_new_dict();
    plist_dict_set_item(window, "001:Background Colour", plist_new_string("2D2D30"));
    // The cast wraps -3 to 18446744073709551613, the unsigned form in which a negative integer is
    // held; themeFloat must still give -3.
    plist_dict_set_item(window, "Offset", plist_new_uint(static_cast<std::uint64_t>(-3)));
    // The dictionary takes ownership of the items set in it, so freeing root later frees window
    // and its values too.
    plist_dict_set_item(root, "Window", window);
    char* bin = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    ASSERT_NE(bin, nullptr);
    // Copied by length, since binary data may hold NULs, and before the library's buffer is freed.
    const std::string bytes(bin, length);
    std::free(bin);
    // Makes sure the binary reader is what gets tested below.
    ASSERT_EQ(bytes.substr(0, 6), "bplist");

    const ThemeStyles styles = parseTheme(bytes);
    ASSERT_EQ(styles.count("Window"), 1u);
    EXPECT_EQ(themeString(&styles.at("Window").at("001:Background Colour")), "2D2D30");
    EXPECT_EQ(themeFloat(&styles.at("Window").at("Offset")), -3.0f);
}

}  // namespace
}  // namespace ludmark
