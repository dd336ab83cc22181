// The bar patterns and number-set tables of the linear symbologies, one table
// per symbology: the encoders draw from them and the verifier reads back with
// them, so the two can never disagree.
#pragma once

#include <array>
#include <string_view>

namespace ludmark::patterns {

// Code 128: module widths of the symbol characters, bar first, indexed by
// symbol value (ISO/IEC 15417, Table 1); 106 is the stop with its final bar.
// clang-format off
inline constexpr std::array<std::string_view, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
// clang-format on
inline constexpr int kCode128StartA = 103;
inline constexpr int kCode128StartB = 104;
inline constexpr int kCode128StartC = 105;
inline constexpr int kCode128StopValue = 106;

// Code 39: the 43 data characters in the order of their mod 43 values
// (ISO/IEC 16388), and their nine elements, bar first, '1' wide (Table 1).
// The narrow gap after each character is added where the symbol is drawn.
inline constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
inline constexpr std::array<std::string_view, 43> kCode39 = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010"};
// The start and stop character "*".
inline constexpr std::string_view kCode39StartStop = "010010100";

// Codabar (ANSI/AIM BC3): seven elements, bar first, '1' wide.  T, N, * and E
// are the alternative names of the start and stop characters A, B, C and D.
inline constexpr std::string_view kCodabarChars = "0123456789-$:/.+ABCDTN*E";
inline constexpr std::array<std::string_view, 24> kCodabar = {
    "0000011", "0000110", "0001001", "1100000",
    "0010010", "1000010", "0100001", "0100100",  // 0-7
    "0110000", "1001000", "0001100", "0011000",
    "1000101", "1010001", "1010100", "0010101",   // 8 9 - $ : / . +
    "0011010", "0101001", "0001011", "0001110",   // A B C D
    "0011010", "0101001", "0001011", "0001110"};  // T N * E
// The first of the start and stop characters in kCodabarChars.
inline constexpr std::size_t kCodabarFirstStartStop = 16;

// EAN/UPC number sets (ISO/IEC 15420): 'A' odd parity, 'B' even.
// The six left-half digits of EAN-13 by its leading digit.
inline constexpr std::array<std::string_view, 10> kEan13Parity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};
// The five add-on digits by the add-on check value.
inline constexpr std::array<std::string_view, 10> kAddOn5Parity = {
    "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB",
};
// The two add-on digits by their value modulo 4.
inline constexpr std::array<std::string_view, 4> kAddOn2Parity = {"AA", "AB", "BA", "BB"};
// The six UPC-E digits by the check digit, number system 0; number system 1
// takes the opposite sets.
inline constexpr std::array<std::string_view, 10> kUpcEParity = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB",
};

}  // namespace ludmark::patterns
