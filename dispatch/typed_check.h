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
char typedCheckCharacter(std::int32_t code, std::int32_t variation, std::string_view data, std::int32_t need);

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

// The GS1 elements typed in brackets whose last digit is a check digit (AI 00,
// 01, 02 with all their digits): the first whose check digit is wrong, as the
// message naming the right one; empty when every one is right.
std::string gs1CheckDigitRefusal(std::string_view text);

// The GS1 elements typed in brackets whose AI has a predefined length: the
// first that is not that many digits, as the message naming the length; empty
// when every one is.  A reader takes such an element by its length, so one of
// another length would run into the next element's AI.  With
// `checkDigitCompleted` an element 00, 01 or 02 one digit short is right too
// (the build adds its check digit).  An element ends at the next '(', '|' or
// escape.
std::string gs1LengthRefusal(std::string_view text, bool checkDigitCompleted);

}  // namespace ludmark
