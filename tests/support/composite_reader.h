// Reads a GS1 composite component (CC-A or CC-B over a DataBar symbol) back
// into the element string it carries, the way a reader would: the rows' PDF417
// symbol characters become codewords, the Reed-Solomon check codewords must
// hold, the data codewords (base 928 for CC-A; 920, 901/924 and byte
// compaction for CC-B) become the bit string, and the bit string is read with
// the encodation methods 0, 10 and 11 and the numeric, alphanumeric, ISO/IEC
// 646 and alphabetic modes.  Made independently of the encoder, so it can
// tell whether a component carries what was typed.
//
//   const auto got = test::readComponent(test::currentModuleRows());
//   EXPECT_EQ(got.elements, "0112345678901231#10AB") << got.error;
#pragma once

#include <string>
#include <vector>

namespace ludmark::test {

struct ComponentReading {
    int columns = 0;             // symbol-character columns of the component (2, 3 or 4)
    std::vector<int> codewords;  // data then check codewords, row by row
    std::string bits;            // the data bit string
    std::string elements;        // the element string, FNC1 between elements as '#', none at the end
    std::string error;           // why the rows could not be read; empty when they were
};

// The component among module rows ('1' dark, '0' light): the first rows, from
// the top, that are laid out as component rows (row address patterns, symbol
// characters, stop bar); the rows after them (separator, linear symbol) are
// not read.  Light modules around a row do not matter.
ComponentReading readComponent(const std::vector<std::string>& rows);

// The element string of a composite data bit string ('1'/'0'); error set when
// the bits hold a value no mode has or end in bits that are no pad.
ComponentReading readCompositeBits(const std::string& bits);

}  // namespace ludmark::test
