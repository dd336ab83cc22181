// One whole verification run of a file, as `ludmark verify PATH` makes it,
// for the two verifier harnesses.
#pragma once

#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/verify_handler.h"
#include "symbology/core/design_state.h"
#include "tests/fuzz/fuzz_support.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark::fuzz {

// Verifies the file at path.  What must hold, beyond "no crash": a file
// the command verifies ends PASS or FAIL (it is readable) and leaves a
// report; any other is refused (exit 2) with nothing printed; the report
// file is closed, and the design is put back as it was.
inline void verifyWhole(const std::string& path) {
    std::ostream silent(nullptr);
    std::ostringstream report;
    const int status = runVerify(path, report, silent);
    if (isVerifiableFile(path)) {
        if (status != 0 && status != 1) fail("a readable file was not verified", std::to_string(status));
        if (report.str().empty()) fail("a verification run left no report");
    } else {
        if (status != 2) fail("a file this program did not export was verified", std::to_string(status));
        if (!report.str().empty()) fail("a refused file printed a report");
    }
    if (vs.logRef != nullptr) fail("the report was left open");

    // The frame puts the design back around a run; a second run starts from
    // the design the first one left.
    const auto before = std::make_unique<DesignState>(ds);
    verifyFile(path);
    if (vs.logRef != nullptr) fail("the report was left open");
    if (std::memcmp(before->chMainCode, ds.chMainCode, sizeof ds.chMainCode) != 0 ||
        before->code != ds.code || before->variation1 != ds.variation1 || before->Siz != ds.Siz ||
        before->Hei != ds.Hei || before->tool != ds.tool || before->nCheck != ds.nCheck)
        fail("a verification run changed the design");
}

}  // namespace ludmark::fuzz
