// zint as a test oracle for the standard symbologies, through its public API
// only, and the small readers the encoder tests compare with it: module rows
// as '1' (dark) / '0' (light) strings, signed module runs, narrow/wide
// element classes and glyph strings written out byte by byte.
//
//   EXPECT_EQ(test::trimLight(ourModules), test::zintRow(BARCODE_CODE93, "ABC"));
//   EXPECT_EQ(ourClasses(), test::narrowWideClasses(test::zintRuns(BARCODE_CODABAR, "A1B")));
#pragma once

#include <zint.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/glyph_reader.h"

namespace ludmark::test {

// Settings handed to zint before encoding; unset ones keep zint's defaults.
struct ZintOptions {
    std::optional<int> option1;
    int option2 = 0;
    int option3 = 0;
    int inputMode = DATA_MODE;
    int eci = 0;              // an ECI in front of the data, 0 none
    std::string primary;      // the linear part of a composite symbol
    bool mustEncode = false;  // a refusal by zint fails the running test (with zint's message)
    int* status = nullptr;    // when set, gets zint's result code
};

// zint's symbol for `data`: every module row, '1' dark / '0' light; no rows when zint refuses.
std::vector<std::string> zintRows(int symbology, std::string_view data, const ZintOptions& options = {});

// zint's symbol for `data` as a module matrix (true = dark); empty when zint refuses.
ModuleMatrix zintMatrix(int symbology, std::string_view data, const ZintOptions& options = {});

// One of zint's module rows (`row` -1: the last); empty when zint refuses.
std::string zintRow(int symbology, std::string_view data, int row = -1, const ZintOptions& options = {});

// The modules of zint's bar row (the last row; a linear code has only one)
// from the first dark module to the last.  A refusal by zint fails the
// running test, with zint's message.
std::string zintModules(int symbology, std::string_view data, ZintOptions options = {});

// One of zint's module rows as signed module runs (dark > 0, light < 0); empty when zint refuses.
std::vector<int> zintRuns(int symbology, std::string_view data, int row = -1,
                          const ZintOptions& options = {});

// A '1'/'0' module string as signed runs of module counts (dark > 0, light < 0).
std::vector<int> runsOfModules(std::string_view modules);

// The modules from the first dark one to the last dark one; empty when none is dark.
std::string trimLight(std::string_view modules);

// 'n'/'w' per element (bars and spaces alternating), outer spaces dropped: an
// element is wide when it is more than `wideTenths`/10 times the narrowest.
std::string narrowWideClasses(std::vector<int> runs, int wideTenths = 14);

// The rows of the current glyph string as '1'/'0' module strings (glyph 190
// dark, ';' light); any other glyph fails the running test.
std::vector<std::string> currentModuleRows();

// Rows padded with light modules to at least `width`, so offsets compare plainly.
std::vector<std::string> padRows(std::vector<std::string> rows, std::size_t width);

// Base-928 digits (most significant first, as PDF417 codewords carry binary
// data) as a string of `bitCount` bits, most significant first.
std::string base928ToBits(std::vector<int> digits, int bitCount);

// The bytes as a string, e.g. a glyph string written out code by code.
std::string byteString(std::initializer_list<int> codes);

}  // namespace ludmark::test
