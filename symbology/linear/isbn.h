// Books (ISBN), printed music (ISMN) and serials (ISSN) as EAN-13 symbols with
// their identifier printed above the bars as a header line in ds.chHeadCode.
// ISBN and ISSN are declared with the other encoders in
// symbology/core/encoders.h.
//
// Header letters are the bar font's letter glyphs: '[' I, ']' B, '^' N,
// '_' S, '`' M, '%' X; StringSortOut turns them into plain letters when the
// header is drawn in another font.
#pragma once

#include <cstdint>

namespace ludmark {

// The check character and the header line of an ISBN (ISBN-10 body for code 1
// variations 0, 1, 4; ISBN-13 for 3 and 5) from ds.chMainCode and the typed
// text ds.chMainCode2 (blanks there become hyphens).  Returns 0.
int genISBN();
// The same for an ISMN (code 1 variation 2): twelve digits starting 9790.
int genISMN13();
// The same for an ISSN (code 2): the first seven digits.  Returns 0.
int genISSN();

// Hyphenates by the ISBN range table: number is twelve characters, first '8'
// for an ISBN-10 body at positions 3..11, '9' for the twelve ISBN-13 digits.
// 1 when the table gave the group and publisher lengths and the header was
// written (isbnreplace), 0 when it gave none.
int hyphenate(const char* number, char check);
// Writes the hyphenated ISBN header from ds.chMainCode: group and publisher
// lengths, the check character, form '8' (ISBN-10) or '9' (ISBN-13).  Returns 1.
int isbnreplace(std::int32_t group, std::int32_t publisher, char check, char form);

// Header font and letters: fontAbove follows fontBelow (except ISBN-13 OCRA,
// variation 5), and the letter glyphs become plain letters unless both fonts
// are the code type's default font.  Returns 0.
int StringSortOut();

}  // namespace ludmark
