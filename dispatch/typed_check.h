// Data one character longer than a fixed-length type takes: the check
// character typed at its end is compared with the one the build computes,
// never dropped unseen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// The check character that code type (code, variation) computes over its
// `need` data characters at the start of `data`; 0 when the type has no
// check character a user may type there, or the data is no digit string.
// (The 13-digit DataBar forms: the GTIN-14 check digit after 13 digits.)
char typedCheckCharacter(std::int32_t code, std::int32_t variation, std::string_view data, std::int32_t need);

// The count of digits code type (code, variation) takes, in the one wording
// of every length message: "NAME takes 12 digits, or 13 with the check digit"
// (the check digit's words only where one may be typed after the data; the
// eight-digit UPC-E form as the 7 digits typed; the ISSN with its issue
// number).  No full stop: the caller adds the count typed.
std::string lengthWording(std::string_view name, std::int32_t code, std::int32_t variation,
                          std::int32_t need);

// What the build says of `data` that is longer than the `need` characters
// of the type named `name`: empty when the data is the type's data and its
// right check character (the build goes on without it); else the refusal
// (a wrong check character, named with the right one, or data too long).
std::string longerDataRefusal(std::string_view name, std::int32_t code, std::int32_t variation,
                              std::string_view data, std::int32_t need);

// The same for a fixed-length Interleaved 2 of 5 type that adds its mod-10
// check digit (gglen data digits): `data` of gglen + 1 digits ends in the
// check digit as typed.
std::string itfTypedCheckRefusal(std::string_view name, std::string_view data, std::int32_t gglen);

// The GS1 elements whose last digit is a check digit (AI 00, 01, 02 with all
// their digits), typed in brackets or known by the AI table, in the linear
// part and a composite part after a '|' alike: the first whose check digit is
// wrong, as the message naming the right one and the type as chosen (`name`:
// "The check digit of the GS1 128 element (01)..."); empty when every one is
// right.
std::string gs1CheckDigitRefusal(std::string_view name, std::string_view text);

// The GS1 elements typed in brackets whose AI has a predefined length: the
// first that is not that many digits, as the message naming the length and
// the type as chosen (`name`: "The GS1 128 element (17)0106 takes 6 digits,
// not 4."); empty when every one is.  A reader takes such an element by its length, so one of
// another length would run into the next element's AI.  With
// `checkDigitCompleted` an element 00, 01 or 02 one digit short is right too
// (the build adds its check digit).  An element ends at the next '(', '|' or
// escape.
std::string gs1LengthRefusal(std::string_view name, std::string_view text, bool checkDigitCompleted);

// Whether the data of code type (code, variation) is digits alone: the
// EAN/UPC family, the book numbers, the fixed-length ITF forms, the retail
// Code 128 forms and the GS1-128 forms built from digits.
bool takesDigitsOnly(std::int32_t code, std::int32_t variation);

// The data of such a type with a character that is no digit, named as the
// refusal "NAME takes digits only: "A" is not one.": the first there is
// ('\|' and '\\' quoted as the '|' or '\' they stand for).  An ISBN-10 or
// ISSN takes 'X' as its typed check character, a book number its hyphens and
// blanks, Next's ITF a letter of its prefix table in front.  Empty when the type takes any character, or
// every one is a digit.
std::string typedCharacterRefusal(std::string_view name, std::int32_t code, std::int32_t variation,
                                  std::string_view data);

// GS1 data that does not start with its first AI, as its refusal (`name` the
// type as chosen): text before the first bracketed AI ("x(01)...": "x" stands
// before (01)), or data without brackets whose first character starts no AI.
// Only the element string before an unescaped '|' is read; empty when it
// starts with an AI.
std::string gs1LeadRefusal(std::string_view name, std::string_view text);

// An element string typed without brackets in which an element must start
// at text[at] but no AI of the table starts there (`name` the type as
// chosen): at the start, "NAME data starts with an AI, such as (01): "4"
// starts none." (the digits that might have been one quoted, else the
// character), after an FNC1 escape the same of "each element after an FNC1".
std::string gs1NoAiRefusal(std::string_view name, std::string_view text, std::size_t at);

// GS1 element strings typed with their AIs in brackets, as the build would
// read them: every '(' opens an AI of 2 to 4 digits closed by ')', every AI
// has data after it and no ')' stands outside an AI.  The refusal names the
// first bracket or AI that breaks this (`name` the type as chosen); empty
// when none does.  Only the element string before an unescaped '|' is read.
std::string gs1SyntaxRefusal(std::string_view name, std::string_view text);

}  // namespace ludmark
