// One verification run: the design kept around it, the input read by one of
// the two readers (an exported EPS file, a host plug-in's path list), the
// symbol decoded, rebuilt, measured and reported.  Every run that is given a
// path leaves a report: its result, or the reader's failure line.
//
//   extractPathsFromEPS(path)       eps_paths.h
//   extractPathsFromVerFiles(path)  path_list.h
//     -> verificationFrame -> reader -> VerifyPaths -> CountBarsPaths ...
#pragma once

#include <cstdint>
#include <functional>

namespace ludmark {

// What a run needs of the layers above it.  The defaults show no window.
class VerifierServices {
   public:
    virtual ~VerifierServices() = default;
    // Brings the results page of the verification window to the front.
    virtual void showVerificationResults() {}
};
// The services installed (VerifyServices::verifierServices, verify/services.h), else the defaults.
VerifierServices& verifierServices();

// The frame of both readers: keeps the whole design in memory, starts the
// run from the built-in design (so the report depends on the file alone),
// resets the run state, runs read, and puts the design back as it was, all
// but what the run built (the decoded text chMainCode3).  A run neither
// writes nor reads the settings file: the saved design is the user's, and
// the copy in memory is what brings the design back.
void verificationFrame(const std::function<void()>& read);

// Decodes, rebuilds, measures and reports the elements the reader left in
// the verifier state (barCount bars), into a freshly truncated report.
void VerifyPaths(std::int32_t barCount);

}  // namespace ludmark
