// GS1 element strings typed with bracketed application identifiers, such as
// "(01)12345678901231(10)ABC(21)XYZ", turned into the form the encoders carry:
// the brackets go, and a separator that the encoder reads as FNC1 follows each
// element that another element follows, unless its AI has a length that
// readers know from its first two digits (the GS1 General Specifications'
// predefined lengths: 00-04, 11-20, 31-36, 41) and the element has that
// length.  So (17) after (01) gets none, (10) and (422) get one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// Rewrites ds.chMainCode (length ds.len1) in place.  The first `start` bytes
// are kept (their brackets removed too); from there each element is read by
// its AI and `separator` (a NUL-terminated string, at most 4 bytes) is put
// between elements as above.  Typed brackets bound each element (it runs to
// the next '('); text without them is read by a table of AI lengths.  In
// DataBar data (code type 37) a '|' ends one element string and starts the
// composite part's, with no separator across it.  Kept text that ends in the
// backslash of an FNC1 escape "\1" keeps its "1" too.  An FNC1 byte of the
// Code 128 escape pass ends the element it follows (no separator added).  For
// code types 7 and 37 a missing check digit of AI 00, 01 or 02 is completed;
// for code type 7 chMainCode2, chMainCode3 and chMainCode4 then get the
// bracketed text from position 2 on.
// Returns 0; 1 only when the result did not fit ds.chMainCode (what fits is kept).
int EAN_APP_ID_FILTER(std::int64_t start, const char* separator);

// The length (AI digits and data, no brackets) of an element whose AI readers
// know by its first two digits, so that no FNC1 follows it: the GS1 General
// Specifications' predefined lengths (00-04, 11-20, 31-36, 41, all numeric).
// 0 when the AI has no predefined length.
int gs1PredefinedLength(std::string_view element);

// What the GS1 AI table says of an AI: its digits, and the length of its
// data (the exact length of a fixed-length AI, the greatest of a variable
// one), numeric or not.  aiDigits 0 for an AI the table does not hold.
struct Gs1AiLength {
    int aiDigits = 0;
    int length = 0;
    bool fixed = false;
    bool numeric = false;
};

// The AI at the start of `text` (digits, no bracket) by the table of the
// GS1 General Specifications' AIs.
Gs1AiLength gs1AiLength(std::string_view text);

// An element string typed without brackets, read into its elements as the
// build reads it: each element starts with an AI the AI table knows and runs
// for the AI's length (a fixed one exactly, a variable one up to its greatest)
// or up to an FNC1 typed as `fnc1` (empty: none).  `bracketed` is the same
// element string with its AIs in brackets and the FNC1s kept, so that it
// keeps to the element rules exactly when the text does: text that starts no
// AI after an element is that element's data (its length then tells), and
// `noAi` is where an element must start but no AI does (the start of the
// text, or after an FNC1), npos when there is none.
struct Gs1BareReading {
    std::string bracketed;
    std::size_t noAi = std::string_view::npos;
};
// `codeSets`: the code-set escapes \a, \b and \c of Code 128 data stand
// among the elements and take no room in them (the twin leaves them out).
Gs1BareReading gs1ReadBare(std::string_view text, std::string_view fnc1, bool codeSets = false);

// GS1 mod-10 check digit of the first n - 1 digits of `digits` (weight 3 on
// the rightmost, then 1, 3, ...), as a character '0'..'9'.
char calcheck2(const char* digits, std::int64_t n);

// The escapes a GS1 type's data takes: the table its build resolves.
enum class Gs1Escapes {
    kNone,        // DataBar: a backslash is a character of the data
    kCode128,     // \1 FNC1, \2 \3 \4 function characters, \a \b \c code sets, \n \r \t, \dNNN
    kDataMatrix,  // \1 FNC1, \@ \A ... \Z the bytes 0 to 26, \dNNN (above 255: 255), \2XYZ first, \7NNNNNN
    kMatrix,      // QR Code, Aztec, Code One: \1 FNC1, \2 \3 \4 \a \b \c bytes above ASCII, \n \r \t, \dNNN
};

// The one character rule of GS1 data, for every GS1 type: an element's data
// holds only characters of GS1's character set 82 (the letters, the digits
// and ! " % & ' * + , - . / : ; < = > ? _; brackets mark the AIs), the
// element (8010) those of set 39 (digits, A to Z, # - /; no '#' in DataBar,
// whose symbols cannot carry it), never a blank, a control character or
// anything beyond ASCII, whether typed or made by an escape of the type's
// table (`escapes`).  FNC1 (\1) separates elements; the code-set escapes
// of Code 128, the ECI escape of Data Matrix (\7 and six digits) and its
// structured append (first in the data) are no data; a backslash that starts
// no escape of the table is a character GS1 data does not hold, and a
// structured append anywhere else is refused as out of place.  Elements
// typed without brackets are known by the AI table (so (8010) too).  The
// refusal names the first character as typed, or the escape and the
// character it makes, and the type as chosen (`name`); `part` follows the
// character (" in its composite data (after the '|')").  In DataBar data
// (kNone) an unescaped '|' starts the composite part, named so, and "\|" and
// "\\" are the characters '|' and '\' of the data.  Empty when every
// character keeps to it.
std::string gs1TypedCharacterRefusal(std::string_view name, std::string_view text, Gs1Escapes escapes,
                                     std::string_view part = {});

// GS1 Data Matrix data may start with structured append: "\\2" and three
// bytes, the symbol's place and count (high four bits the place less one,
// low four 17 less the count of 2 to 16 symbols) and the file's two bytes (1
// to 254 each).  Its length (5) when the text starts with one, else 0.
std::size_t gs1StructuredAppendLength(std::string_view text);

// The refusal of a structured append at the start of `text` that is cut
// short or holds bytes no reader takes as a place, count and file (`name`
// the type as chosen); empty when it is whole, or the text starts with none.
std::string gs1StructuredAppendRefusal(std::string_view name, std::string_view text);

// The refusal of the character at text[at] (an encoder's data, escapes
// resolved) in the words of that rule: "NAME cannot encode the character
// "~"PART: GS1 element strings hold ...".
std::string gs1CharacterRefusalAt(std::string_view name, std::string_view text, std::size_t at,
                                  std::string_view part = {});

}  // namespace ludmark
