// The compiled-in texts: the entries the program uses, the edges of each list,
// and the look-ups that must give the empty text.
#include "shell/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace ludmark {
namespace {

// One expected look-up: the list number, the index within that list, and the text it must give.
struct EntryCase {
    int list;
    int index;
    std::string_view text;
};

// Typed from the message and word lists, one line per entry.
constexpr EntryCase kEntries[] = {
    // Messages used by the core through Message().
    {136, 2, "Only available for labels"},
    {136, 15, "Please fill in the Length field."},
    {136, 16, "Please choose the file to import: click the File field."},
    {136, 17, "Please set Items to a template such as <<1>> (field 1 of each record)."},
    {136, 18, "Please fill in the Start At field with the line to start at."},
    {136, 19, "Please fill in the Name From field (0 names each file by its code)."},
    {136, 20, "Please set How Many to the number of records to make."},
    {136, 21, "Please fill in the Length field."},
    {136, 22, "Please set Length to a number greater than 0."},
    {136, 23, "Please fill in the Start field."},
    {136, 24, "Please fill in the End field."},
    {136, 25, "Please fill in the Step field."},
    {136, 27, "Not allowed in this code type Sorry"},
    {136, 29, "ITF requires an even number of digits altogether"},
    {136, 30, "Sorry no room for more"},
    {136, 31, "Sorry no room for more Label limit reached"},
    {136, 33, "Error creating file"},
    {136, 41, "Text Code in clipboard Go to destination and paste"},
    {136, 42, "METAFILE code in clipboard Go to destination and paste"},
    {136, 50, "No such colour in library"},
    {136, 65, "Not a valid UPC-e"},
    {136, 67, "Peacocks ITF must start with 0 and have an even number of digits."},
    {136, 71, "Primary data exceeds 13 digits, please enter 13 digits only."},
    // Other messages, among them the longest entry of all (74 bytes).
    {136, 4, "Please install Barcode Font and restart computer This is essential"},
    {136, 14, "Sorry. There is not enough memory to paste the object from the clipboard."},
    {136, 57, "don't know how to handle PHOTOMETRIC_MASK"},
    {136, 63, "unknown photometric"},
    {136, 66, "You must set a default printer. See Windows Help 'default printer setting'"},
    {136, 72, "You need to have a barcode showing on screen to do this."},
    // Label-layout words: both ends and the gap.
    {137, 1, "Engineered For"},
    {137, 7, "Phone, Fax & Email"},
    {137, 44, "If the size is not in the list, click the Custom tab and enter the size"},
    {137, 65, "Peacocks Stores"},
    {137, 69, "Height"},
    {137, 70, "Page Size"},
    // Pane labels and units used by the state mirror.
    {138, 1, "Left"},
    {138, 21, "mm"},
    {138, 38, "%"},
    {138, 45, "Bars Only"},
    {138, 46, "Full Width"},
    {138, 47, "Bars Only"},
    {138, 48, "Full Height"},
    {138, 49, "BWR"},
    {138, 60, "  Cyan Line is OK"},
    {138, 61, "Cyan Line too light"},
    {138, 62, "  Key Line is OK"},
    {138, 63, "Key Line too light"},
    {138, 81, "B"},
    {138, 84, "R"},
    {138, 91, "Field Name: "},
    {138, 94, "1st Label Download: "},
    {138, 98, "inch"},
    // Button and window titles.
    {139, 1, "OK"},
    {139, 2, "Cancel"},
    {139, 18, "Verifier Results"},
    {139, 28, "Export Code"},
    // Menu words, with the references to other lists.
    {140, 1, "Template"},
    {140, 8, "Show"},
    {140, 9, "\\138\\"},
    {140, 10, "\\137\\"},
    {140, 11, "Line"},
    {140, 23, "Thermal"},
    {140, 24, "\\128\\"},
    {140, 25, "\\130\\"},
    {140, 26, "\\129\\"},
    {140, 27, "\\131\\"},
    {140, 28, "\\132\\"},
    {140, 29, "\\133\\"},
    {140, 31, "Print Spec"},
    // Button titles.
    {141, 1, "Print Order"},
    {141, 3, "Hide Preferences"},
    {141, 17, "Pts"},
    {141, 21, "Verify"},
    // Links and prompts, among them the batch run's questions.
    {142, 12, "Read the manual"},
    {142, 14, "LudmarkManual.pdf"},
    {142, 19, "Don't Save"},
    {142, 28, "Save All Codes To Single File"},
    {142, 29, "Yes"},
    {142, 30, "No"},
    {142, 31, "Enter The Text Above The Barcode."},
};

TEST(StringTable, EntriesHoldTheirTexts) {
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << " index " << c.index);
        char dest[kStringEntrySize];
        // Leaves no NUL in the buffer, so the comparison below also proves that the copy ends its
        // text.
        std::memset(dest, 'x', sizeof dest);
        // The caller's own buffer comes back as the result, which lets a call stand inside an
        // expression.
        EXPECT_EQ(StringResourceGetString(dest, c.list, c.index), dest);
        EXPECT_EQ(std::string_view(dest), c.text);
        // The look-up by language must agree with the copying one, so both are held against the
        // same row.
        EXPECT_EQ(getindstr(c.list, c.index, 'e'), c.text);
    }
}

TEST(StringTable, MissingEntriesAreEmpty) {
    // Three kinds of miss stand here: indexes off the ends of a list, such as 0, 73 and the
    // negative ones in list 136; gaps inside a list, such as 66 to 68 in list 137, between the
    // texts at 65 and 69; and list numbers with no texts at all, such as 135, 143 and 1380. The
    // text column stays empty, as the check below compares with "" directly.
    constexpr EntryCase kEmpty[] = {
        {136, 0, ""},  {136, 1, ""},  {136, 3, ""},  {136, 73, ""}, {136, -1, ""},  {136, -32768, ""},
        {137, 66, ""}, {137, 67, ""}, {137, 68, ""}, {137, 71, ""}, {138, 0, ""},   {138, 92, ""},
        {138, 93, ""}, {138, 99, ""}, {139, 19, ""}, {139, 29, ""}, {140, 32, ""},  {141, 2, ""},
        {141, 18, ""}, {141, 19, ""}, {141, 22, ""}, {142, 11, ""}, {142, 20, ""},  {142, 27, ""},
        {142, 32, ""}, {135, 2, ""},  {143, 1, ""},  {150, 2, ""},  {1380, 21, ""}, {0, 0, ""},
    };
    for (const EntryCase& c : kEmpty) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << " index " << c.index);
        // Starts with a text, so a miss must clear the buffer. A look-up that merely returned
        // early would leave "stale" for the caller to show.
        char dest[kStringEntrySize] = "stale";
        StringResourceGetString(dest, c.list, c.index);
        EXPECT_STREQ(dest, "");
    }
}

// Entries 20 to 27 of the title list once named other products; they stay empty.
TEST(StringTable, RetiredTitlesAreEmpty) {
    // Both ends are included. Index 28 right after them still holds "Export Code", so the empty
    // places must stay in the list: closing the gap would shift the later titles to other numbers.
    for (int index = 20; index <= 27; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(en_indstr(139, index), "");
    }
}

// The index is a 16-bit short: 65586 is 65536 + 50.
TEST(StringTable, IndexIsSixteenBits) {
    char dest[kStringEntrySize];
    // Without the cut to 16 bits this index would lie far past the end of the list and give the
    // empty text.
    StringResourceGetString(dest, 136, 65536 + 50);
    EXPECT_STREQ(dest, "No such colour in library");
}

TEST(StringTable, OnlyEnglishHasTexts) {
    EXPECT_EQ(getindstr(136, 50, 'e'), "No such colour in library");
    // Language codes are case-sensitive: 'e' finds the text, while 'E' is treated like an unknown
    // language and gives "". There is no falling back to English, so a caller that passes another
    // code shows an empty text.
    for (const char language : {'f', 'g', 'E', 'x', '\0'}) {
        // Printed as a number, because '\0' would not show in the trace.
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_EQ(getindstr(136, 50, language), "");
        EXPECT_EQ(getindstr(139, 1, language), "");
    }
    // These two take the list number alone here and give "" even for lists that hold English
    // texts.
    EXPECT_EQ(fr_indstr(136), "");
    EXPECT_EQ(ge_indstr(138), "");
}

TEST(StringTable, EveryEntryFitsTheEntryBuffer) {
    for (int list = 136; list <= 142; ++list) {
        // 120 lies beyond the highest index in the table above, 98 in list 138, so the loop
        // crosses the texts, the gaps and the places past the end of all seven lists.
        for (int index = 0; index < 120; ++index) {
            const std::string_view text = en_indstr(list, index);
            // Strictly less, because the entry buffer must also hold the closing NUL. A new text
            // as long as the buffer itself fails here.
            EXPECT_LT(text.size(), kStringEntrySize) << list << "/" << index;
            // With ASCII alone a character is one byte, so a copy cut to a small buffer cannot
            // split one in the middle.
            for (const char ch : text) EXPECT_LT(static_cast<unsigned char>(ch), 128) << list << "/" << index;
        }
    }
}

TEST(StringTable, CopyIsCutToASmallBuffer) {
    char small[8];
    // The span carries the size of the buffer, 8 bytes: seven characters, "No such", and the NUL.
    // The text is cut here, not refused.
    StringResourceGetString(std::span<char>(small), 136, 50);
    EXPECT_STREQ(small, "No such");
}

}  // namespace
}  // namespace ludmark
