/*
 * Turns a list number and an index into one of the texts held in the constant arrays below, where
 * a text's position in its array is its index. A lookup runs from getindstr, which picks the
 * language, to en_indstr, which narrows the index and picks the array, and then to entry, which
 * checks the bounds. StringResourceGetString skips the language step, asks en_indstr directly and
 * copies the result into a caller's buffer with copyText. The arrays are compile-time constants,
 * so no call has to come first. A miss comes back as an empty view, not as an error.
 */
#include "shell/string_table.h"

#include <array>

#include "shell/text_buffer.h"

namespace ludmark {

namespace {

// List 136: Messages shown by Message().
constexpr std::array<std::string_view, 73> kList136 = {
    "",                                                                            // 0
    "",                                                                            // 1
    "Only available for labels",                                                   // 2
    "",                                                                            // 3
    "Please install Barcode Font and restart computer This is essential",          // 4
    "There is no item made",                                                       // 5
    "Please make one on the label with the mouse",                                 // 6
    "Unable to export Please change export mode to METAFILE",                      // 7
    "",                                                                            // 8
    "",                                                                            // 9
    "Unable to resize Please make or open a label",                                // 10
    "Please set labelsize You have not set a size",                                // 11
    "",                                                                            // 12
    "Unable to do this Check Digit Cannot",                                        // 13
    "Sorry. There is not enough memory to paste the object from the clipboard.",   // 14
    "Please fill in the Length field.",                                            // 15
    "Please choose the file to import: click the File field.",                     // 16
    "Please set Items to a template such as <<1>> (field 1 of each record).",      // 17
    "Please fill in the Start At field with the line to start at.",                // 18
    "Please fill in the Name From field (0 names each file by its code).",         // 19
    "Please set How Many to the number of records to make.",                       // 20
    "Please fill in the Length field.",                                            // 21
    "Please set Length to a number greater than 0.",                               // 22
    "Please fill in the Start field.",                                             // 23
    "Please fill in the End field.",                                               // 24
    "Please fill in the Step field.",                                              // 25
    "Sorry I failed to start up the port Please try again",                        // 26
    "Not allowed in this code type Sorry",                                         // 27
    "You have no help file",                                                       // 28
    "ITF requires an even number of digits altogether",                            // 29
    "Sorry no room for more",                                                      // 30
    "Sorry no room for more Label limit reached",                                  // 31
    "Sorry not enough memory",                                                     // 32
    "Error creating file",                                                         // 33
    "Error opening File",                                                          // 34
    "You haven't set a width",                                                     // 35
    "You haven't set a height",                                                    // 36
    "You haven't set the number across",                                           // 37
    "You haven't set the number down",                                             // 38
    "Can't open resources Closing Application",                                    // 39
    "failed a scanline write on row",                                              // 40
    "Text Code in clipboard Go to destination and paste",                          // 41
    "METAFILE code in clipboard Go to destination and paste",                      // 42
    "Cannot open input file",                                                      // 43
    "Not a PCX-format file",                                                       // 44
    "Cannot allocate scan line buffer",                                            // 45
    "Out of Memory on GWorld",                                                     // 46
    "Not a PostScript file",                                                       // 47
    "Error in PostScript file No Bounding Box Specified",                          // 48
    "Thermal Printer Setup This printer does not need setting up",                 // 49
    "No such colour in library",                                                   // 50
    "Error opening Library",                                                       // 51
    "error opening TIFF file",                                                     // 52
    "error getting photometric",                                                   // 53
    "can only handle 1-channel gray scale or 1- or 3-channel color",               // 54
    "error getting colormaps",                                                     // 55
    "too many colors",                                                             // 56
    "don't know how to handle PHOTOMETRIC_MASK",                                   // 57
    "don't know how to handle PHOTOMETRIC_DEPTH",                                  // 58
    "unknown photometric",                                                         // 59
    "bits/sample is too large",                                                    // 60
    "can't allocate memory for scanline buffer",                                   // 61
    "bad data read on line",                                                       // 62
    "unknown photometric",                                                         // 63
    "Can't import Tiff Not enough Memory",                                         // 64
    "Not a valid UPC-e",                                                           // 65
    "You must set a default printer. See Windows Help 'default printer setting'",  // 66
    "Peacocks ITF must start with 0 and have an even number of digits.",           // 67
    "Print Options",                                                               // 68
    "Barcode too large for memory, reduce scale by half.",                         // 69
    "Invalid Label File.",                                                         // 70
    "Primary data exceeds 13 digits, please enter 13 digits only.",                // 71
    "You need to have a barcode showing on screen to do this.",                    // 72
};

// List 137: Words of the label-layout and printing screens.
constexpr std::array<std::string_view, 71> kList137 = {
    "",                                                                         // 0
    "Engineered For",                                                           // 1
    "BRAXTEN OFFSET",                                                           // 2
    "Personal Details",                                                         // 3
    "Name",                                                                     // 4
    "Company Name",                                                             // 5
    "Address",                                                                  // 6
    "Phone, Fax & Email",                                                       // 7
    "Website",                                                                  // 8
    "Memo",                                                                     // 9
    "Logo",                                                                     // 10
    "Preferences",                                                              // 11
    "Hide User Interface (Straight to print)",                                  // 12
    "Show Print Screen before printing",                                        // 13
    "Repeat Print Forever (Forced quit needed to stop)",                        // 14
    "Print via Thermal Printer",                                                // 15
    "Printer Stripper/Peeler",                                                  // 16
    "Printer Cutter after batch",                                               // 17
    "Ask For Multiple Labels Printing",                                         // 18
    "Printing onto paper not cut labels",                                       // 19
    "Heat Setting on Thermal",                                                  // 20
    "Print speed on Thermal in/sec",                                            // 21
    "Stripper eject length",                                                    // 22
    "Gap Length",                                                               // 23
    "Print default Labels not Sheets",                                          // 24
    "Barco Margins",                                                            // 25
    "Hi Res Preview (needs font)",                                              // 26
    "Message",                                                                  // 27
    "Layout Setup",                                                             // 28
    "Margins",                                                                  // 29
    "Left",                                                                     // 30
    "Top",                                                                      // 31
    "Centre Gap",                                                               // 32
    "Column",                                                                   // 33
    "Width",                                                                    // 34
    "Items On Page",                                                            // 35
    "Across",                                                                   // 36
    "Down",                                                                     // 37
    "Space Between Items",                                                      // 38
    "Item Size",                                                                // 39
    "Measurements",                                                             // 40
    "Saved Item Formats",                                                       // 41
    "Item Options",                                                             // 42
    "Please choose the layout for your sheet from the list below",              // 43
    "If the size is not in the list, click the Custom tab and enter the size",  // 44
    "in",                                                                       // 45
    "pts",                                                                      // 46
    "cm",                                                                       // 47
    "mm",                                                                       // 48
    "Find:",                                                                    // 49
    "Print Setup",                                                              // 50
    "Click the label to start at",                                              // 51
    "Labels to print",                                                          // 52
    "Labels",                                                                   // 53
    "Or",                                                                       // 54
    "Pages",                                                                    // 55
    "Copies",                                                                   // 56
    "To",                                                                       // 57
    "On",                                                                       // 58
    "Repeat each label",                                                        // 59
    "Times",                                                                    // 60
    "Draw Cut Marks",                                                           // 61
    "Form",                                                                     // 62
    "4Sheet",                                                                   // 63
    "Snake",                                                                    // 64
    "Peacocks Stores",                                                          // 65
    "",                                                                         // 66
    "",                                                                         // 67
    "",                                                                         // 68
    "Height",                                                                   // 69
    "Page Size",                                                                // 70
};

// List 138: Labels and units of the main window's panes.
constexpr std::array<std::string_view, 99> kList138 = {
    "",                        // 0
    "Left",                    // 1
    "Dimensions",              // 2
    "Width",                   // 3
    "Top",                     // 4
    "Height",                  // 5
    "Grid",                    // 6
    "Drawn",                   // 7
    "Flush",                   // 8
    "Condense Spacing",        // 9
    "Show Text",               // 10
    "Space Out",               // 11
    "Text Style",              // 12
    "Size",                    // 13
    "Bold",                    // 14
    "Italic",                  // 15
    "Outline",                 // 16
    "Reverse",                 // 17
    "Text Above Code",         // 18
    "Baseline",                // 19
    "Track",                   // 20
    "mm",                      // 21
    "Transparent",             // 22
    "Draw Line",               // 23
    "Width",                   // 24
    "H Gauges",                // 25
    "Margins",                 // 26
    "Cuts",                    // 27
    "Neg Grip",                // 28
    "microns",                 // 29
    "Parallel",                // 30
    "End Bars",                // 31
    "Draw above text",         // 32
    "Inset",                   // 33
    "pts",                     // 34
    "Extra Margin",            // 35
    "Extra Blocks",            // 36
    "Full Width",              // 37
    "%",                       // 38
    "mic",                     // 39
    "H Gauges",                // 40
    "Ratio",                   // 41
    "Add On",                  // 42
    "Main Code",               // 43
    "Dialogs",                 // 44
    "Bars Only",               // 45
    "Full Width",              // 46
    "Bars Only",               // 47
    "Full Height",             // 48
    "BWR",                     // 49
    "Cyan",                    // 50
    "Yellow",                  // 51
    "Black/Key",               // 52
    "Magenta",                 // 53
    "Colour",                  // 54
    "Library Colour",          // 55
    "Overprint",               // 56
    "Line",                    // 57
    "Background Image",        // 58
    "Colour Verifier",         // 59
    "  Cyan Line is OK",       // 60
    "Cyan Line too light",     // 61
    "  Key Line is OK",        // 62
    "Key Line too light",      // 63
    "For Reliable Reading",    // 64
    "Step",                    // 65
    "End",                     // 66
    "Show Dialogs",            // 67
    "Start",                   // 68
    "Data Length",             // 69
    "Type",                    // 70
    "Suffix",                  // 71
    "Prefix",                  // 72
    "Repeat",                  // 73
    "times",                   // 74
    "Text For On Screen",      // 75
    "Print Time Entry",        // 76
    "Question at Print Time",  // 77
    "Print How Many",          // 78
    "Data Length",             // 79
    "Size",                    // 80
    "B",                       // 81
    "I",                       // 82
    "O",                       // 83
    "R",                       // 84
    "Format",                  // 85
    "Item(s)",                 // 86
    "FileName",                // 87
    "Start at line",           // 88
    "Item for name",           // 89
    "Get how many",            // 90
    "Field Name: ",            // 91
    "",                        // 92
    "",                        // 93
    "1st Label Download: ",    // 94
    "Print Density: ",         // 95
    "Labels: ",                // 96
    "Top Bar",                 // 97
    "inch",                    // 98
};

// List 139: Button and window titles.  Entries 20 to 27 once named products that are not shown anywhere; they
// stay empty.
constexpr std::array<std::string_view, 29> kList139 = {
    "",                   // 0
    "OK",                 // 1
    "Cancel",             // 2
    "Load Saved Format",  // 3
    "Save Format",        // 4
    "Print",              // 5
    "Proof",              // 6
    "About",              // 7
    "Controls",           // 8
    "Online Help",        // 9
    "Answer",             // 10
    "Preferences",        // 11
    "Layout",             // 12
    "Preview",            // 13
    "Thermal Preview",    // 14
    "TEC B series",       // 15
    "Tools",              // 16
    "Question",           // 17
    "Verifier Results",   // 18
    "",                   // 19
    "",                   // 20
    "",                   // 21
    "",                   // 22
    "",                   // 23
    "",                   // 24
    "",                   // 25
    "",                   // 26
    "",                   // 27
    "Export Code",        // 28
};

// List 140: Menu words.  Entries 9, 10 and 24 to 29 refer to other lists by number.
constexpr std::array<std::string_view, 32> kList140 = {
    "",            // 0
    "Template",    // 1
    "Custom",      // 2
    "Last",        // 3
    "Find",        // 4
    "Next",        // 5
    "Finish",      // 6
    "SetUp",       // 7
    "Show",        // 8
    "\\138\\",     // 9
    "\\137\\",     // 10
    "Line",        // 11
    "Fill",        // 12
    "Other",       // 13
    "Text",        // 14
    "Size",        // 15
    "Quit",        // 16
    "New",         // 17
    "Open",        // 18
    "Resize",      // 19
    "Save",        // 20
    "Export",      // 21
    "Print",       // 22
    "Thermal",     // 23
    "\\128\\",     // 24
    "\\130\\",     // 25
    "\\129\\",     // 26
    "\\131\\",     // 27
    "\\132\\",     // 28
    "\\133\\",     // 29
    "Film Spec",   // 30
    "Print Spec",  // 31
};

// List 141: Button titles.
constexpr std::array<std::string_view, 22> kList141 = {
    "",                  // 0
    "Print Order",       // 1
    "",                  // 2
    "Hide Preferences",  // 3
    "Set Preferences",   // 4
    "Get Design",        // 5
    "Set Size",          // 6
    "Print",             // 7
    "Default Design",    // 8
    "Use Design",        // 9
    "Edit Design",       // 10
    "Set Size",          // 11
    "Delete",            // 12
    "Back",              // 13
    "Find",              // 14
    "Next",              // 15
    "Close",             // 16
    "Pts",               // 17
    "",                  // 18
    "",                  // 19
    "Align",             // 20
    "Verify",            // 21
};

// List 142: Links and prompts.
constexpr std::array<std::string_view, 32> kList142 = {
    "",                                                             // 0
    "",                                                             // 1
    "",                                                             // 2
    "",                                                             // 3
    "",                                                             // 4
    "",                                                             // 5
    "",                                                             // 6
    "",                                                             // 7
    "",                                                             // 8
    "",                                                             // 9
    "",                                                             // 10
    "",                                                             // 11
    "Read the manual",                                              // 12
    "Sorry this feature is only available on MacOS 8.5 and later",  // 13
    "LudmarkManual.pdf",                                            // 14
    "Do You Want To",                                               // 15
    "Open an old design",                                           // 16
    "Create a new design",                                          // 17
    "Save Any Changes",                                             // 18
    "Don't Save",                                                   // 19
    "",                                                             // 20
    "",                                                             // 21
    "",                                                             // 22
    "",                                                             // 23
    "",                                                             // 24
    "",                                                             // 25
    "",                                                             // 26
    "",                                                             // 27
    "Save All Codes To Single File",                                // 28
    "Yes",                                                          // 29
    "No",                                                           // 30
    "Enter The Text Above The Barcode.",                            // 31
};

// Bounds-checked read of one list. N is deduced from the array passed in, so each list is checked
// against its own length and a list that grows needs no change here, only a new size in its
// declaration. The view returned points at a string literal and stays valid for the whole run, so
// callers may keep it without copying. An index outside the list and an entry stored as "" both
// give a view of length 0, so a caller that tests the length can't tell them apart.
template <std::size_t N>
constexpr std::string_view entry(const std::array<std::string_view, N>& list, std::int32_t index) {
    // The sign is tested before the cast, so only non-negative values are converted to the
    // unsigned size type. With kList139, where N is 29, index 28 gives "Export Code", while 29
    // fails the second test and -1 fails the first. The view built for a miss has a null data
    // pointer, unlike the view of a stored "", so code that receives it must go by its size and
    // not hand data() to a C string function.
    return index >= 0 && static_cast<std::size_t>(index) < N ? list[static_cast<std::size_t>(index)]
                                                             : std::string_view{};
}

}  // namespace

// Narrows the index to 16 bits, then lets the list number choose the array that entry reads. Only
// the index is narrowed; the list number is compared at full width. Index 65541 is 65536 + 5 and
// so reads entry 5, which in list 136 is "There is no item made". Index 40000 becomes -25536,
// which entry rejects, so the result is empty. The narrowing has to come before the bounds check,
// because checking the wide value first would turn 65541 into a miss.
std::string_view en_indstr(std::int32_t list, std::int32_t index) {
    // Callers hand the index over as a 16-bit short; wider values wrap the same way.
    const auto i = static_cast<std::int32_t>(static_cast<std::int16_t>(index));
    // The arrays have different lengths and are therefore different types, so they can't sit in
    // one plain table indexed by list - 136. Each case instantiates entry for its own array size.
    // A new list needs both an array above and a case here; without the case its number falls to
    // the default and reads as empty.
    switch (list) {
        // Valid indexes run from 0 to 72. Some texts occur twice, such as "Please fill in the
        // Length field." at 15 and 21 and "unknown photometric" at 59 and 63. Callers select by
        // position, so merging the duplicates would shift each later message to a different
        // number.
        case 136:
            return entry(kList136, i);
        // Valid indexes run from 0 to 70. Entries 66 to 68 are empty but must keep their places:
        // without them "Height" would move from 69 to 66 and "Page Size" from 70 to 67.
        case 137:
            return entry(kList137, i);
        // Valid indexes run from 0 to 98. Texts come back exactly as stored, including the two
        // leading spaces of entries 60 and 62 and the trailing space after the colon in entries 91
        // and 94 to 96. Nothing is trimmed on the way out.
        case 138:
            return entry(kList138, i);
        // Valid indexes run from 0 to 28. The blank run in this list starts at 19, and the one
        // title after it, "Export Code", is reachable only at 28, so the blanks have to stay to
        // hold that number.
        case 139:
            return entry(kList139, i);
        case 140:
            return entry(kList140, i);
        // Valid indexes run from 0 to 21. "Set Size" stands at both 6 and 11, and these are
        // separate entries: changing the wording of one leaves the other as it was.
        case 141:
            return entry(kList141, i);
        // Valid indexes run from 0 to 31, but 0 to 11 and 20 to 27 are blank, so the first text is
        // found at 12. An empty result from this list therefore does not mean that the index was
        // out of range.
        case 142:
            return entry(kList142, i);
        // A list number outside 136 to 142 ends here whatever the index is. That includes 128 to
        // 133, which some entries of list 140 mention: asking this function for one of them gives
        // an empty view.
        default:
            return {};
    }
}

// The parameter has no name because the result does not depend on it: each list number gives an
// empty view with a null data pointer. There is no fall back to the English text, so a caller that
// wants one has to test for an empty result and call en_indstr.
std::string_view fr_indstr(std::int32_t) {
    return {};
}
// Behaves like fr_indstr: the list number is ignored and the view is empty.
std::string_view ge_indstr(std::int32_t) {
    return {};
}

// Chooses the table by a one-letter language code and passes the request on without checking list
// or index itself, as en_indstr deals with both. The letter is compared exactly, so 'E' is not 'e'
// and gives an empty view. For example, ('e', list 139, index 1) gives "OK", while the same list
// and index with 'f' or 'g' give an empty text.
std::string_view getindstr(std::int32_t list, std::int32_t index, char language) {
    switch (language) {
        case 'e':
            // The index goes on at full width; en_indstr does the narrowing to 16 bits, so a wide
            // index gives the same entry here as in a direct call.
            return en_indstr(list, index);
        case 'f':
            // The index is dropped because fr_indstr takes only a list number. The same holds for
            // the German case below.
            return fr_indstr(list);
        case 'g':
            return ge_indstr(list);
        // An unknown letter is treated like a missing text and is not replaced by English, so a
        // language variable that was never set shows up as blank texts and not as a failure.
        default:
            return {};
    }
}

// Copies an English entry into a buffer whose real size is known. There is no language parameter:
// the text comes from en_indstr even where other code uses getindstr with another letter. At most
// dest.size() bytes are written, the final NUL included. The returned pointer is the start of the
// caller's own buffer, so it lives only as long as that buffer and its text changes with the next
// copy into it.
char* StringResourceGetString(std::span<char> dest, std::int32_t list, std::int32_t index) {
    // With no room even for a NUL nothing can be written, so the span's own pointer goes back
    // untouched. That pointer may be null, and it does not point at a terminated string, so a
    // caller that can pass an empty span must not read through the result.
    if (dest.empty()) return dest.data();
    // A miss still writes: the empty view makes copyText store a NUL in the first byte, so an
    // older text in the buffer does not survive as if it were the answer. The bool from copyText
    // is dropped, so a cut text is not reported. With a 5-byte buffer, list 139 index 11
    // "Preferences" arrives as "Pref" and a NUL.
    copyText(dest, en_indstr(list, index));
    return dest.data();
}

// For callers that hold only a pointer. The size can't be checked here, so the buffer must really
// have kStringEntrySize bytes. A char array passed by name also lands in this overload, because
// decay to a pointer is preferred over the conversion to a span, and its true size is lost on the
// way. A shorter array must therefore be wrapped in a std::span<char> by the caller to reach the
// overload above.
char* StringResourceGetString(char* dest, std::int32_t list, std::int32_t index) {
    // Null is handed straight back, so a caller that passes null must expect null and not an empty
    // string.
    if (dest == nullptr) return dest;
    // Naming the span type selects the other overload; passing dest on as it is would call this
    // function again without end. The longest entry, number 66 of list 136, has 74 characters and
    // fills the 75 bytes exactly with its NUL. A longer entry added to a list would be cut here
    // unless kStringEntrySize grows with it, and then each buffer passed by pointer must grow too.
    return StringResourceGetString(std::span<char>(dest, kStringEntrySize), list, index);
}

}  // namespace ludmark
