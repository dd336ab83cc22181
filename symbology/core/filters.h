// Keystroke filters of the code, add-on and serial-number fields.  Every key
// typed into those fields comes here (Return and Delete excepted) and is
// entered, dropped silently (outside the code type's character class), or
// refused with a beep (a length or separator limit).  Some layouts get their
// hyphen entered after the key.  The field is told apart by ds.background
// (1: a serial field) and ds.c_TE (1: the add-on field, 0: the code field).
// Keys are Mac Roman bytes; only the low 8 bits count, as unsigned.
#pragma once

#include <cstdint>

namespace ludmark {

// Filters one typed key for the field `item` by ds.code / ds.variation1.  A
// field with a selection is emptied first.  Returns 0.
int Filter(std::int32_t item, int key);

// The family filters Filter dispatches to, each given the field and the key.
// Their results are not used (0).
int E13(std::int32_t item, int key);                      // EAN-13: digits, '|', '#'
int ISB(std::int32_t item, int key);                      // ISBN / ISMN: digits and separators
int ISS(std::int32_t item, int key);                      // ISSN: digits, '|', '#'
int E8(std::int32_t item, int key);                       // EAN-8 forms: digits
int DUN(std::int32_t item, int key);                      // ITF forms: digits and separators
int NumIT6(std::int32_t item, int key);                   // ITF-6: digits, at most 8
int NumIT7(std::int32_t item, int key);                   // Peacocks ITF: digits, at most 8
int CAPs(std::int32_t item, int key);                     // Code 39: capitals, digits, symbols
int CAPs2(std::int32_t item, int key);                    // Code 93: as Code 39
int CAPsABC(std::int32_t item, int key);                  // FIM: one letter A..D
int Hex(std::int32_t item, int key);                      // Codabar forms
int C11(std::int32_t item, int key);                      // Code 11: digits, '-', '*'
int Phex(std::int32_t item, int key);                     // Plessey, MSI: hexadecimal digits
int Num(std::int32_t item, int key, std::int32_t limit);  // digits up to limit
int Numaa(std::int32_t item, int key);                    // digits, no limit
int NumMS(std::int32_t item, int key);                    // M&S BEL: digits with hyphens
int NumSH(std::int32_t item, int key);                    // M&S Shoe: digits with a hyphen
int mcare(std::int32_t item, int key);                    // MotherCare: digits with a hyphen
int UA(std::int32_t item, int key, bool shortForm);       // UPC-A (long), UPC-E short form
int NDC(std::int32_t item, int key);                      // National Drug Code: digits, '-'
int ALL2(std::int32_t item, int key);                     // free text

}  // namespace ludmark
