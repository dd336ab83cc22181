// The verifier's reader of the verification data file (the path list a host
// plug-in writes): paths, their points, fill and stroke, colour and opacity,
// read, decoded, rebuilt, measured and reported.
//
// Input: the file after its first line, which the harness writes
// ("Tidewell Barcode Verification Data", CR).
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/verify_common.h"
#include "verify/path_list.h"

using namespace ludmark;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::resetForInput();
    std::string file = std::string(kVerificationDataHeader) + "\r";
    file.append(reinterpret_cast<const char*>(bytes), size);
    fuzz::verifyWhole(fuzz::writeInputFile("paths.txt", file));
    return 0;
}
