// The PDF417 symbol-character patterns of ISO/IEC 15438, shared by the PDF417
// encoder and the composite components.
#pragma once

#include <cstdint>

namespace ludmark {

// PDF417_BITS[t][c]: the 17-module pattern of codeword c (0..928) in cluster 3t
// (t = row mod 3), most significant bit the first module, 1 a bar.  Entry 929
// of each cluster is 0.  Generated: see matrix/pdf417_patterns.cpp.
extern const std::int32_t PDF417_BITS[3][930];

}  // namespace ludmark
