// The verifier's EPS reader: the bar paths of an exported EPS, PostScript,
// PJL or PDF file (the rectangles between "%%Barcode: Barcode" and
// "%%Barcode: End Data"), read, decoded, rebuilt, measured and reported.
//
// Input: the file's bytes.  A first line that is not a vector file's goes
// to the path-list reader, as `ludmark verify` sends it.
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/verify_common.h"

using namespace ludmark;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::resetForInput();
    const std::string path =
        fuzz::writeInputFile("export.eps", std::string_view(reinterpret_cast<const char*>(bytes), size));
    fuzz::verifyWhole(path);
    return 0;
}
