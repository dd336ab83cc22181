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

// What a run needs of the layers above it.  The defaults save and reload
// the "Default" record of the settings file and show no window.
class VerifierServices {
   public:
    virtual ~VerifierServices() = default;
    // Saves the design as the "Default" settings record before the input is
    // read; true when the record was written.
    virtual bool saveDefaultSettings() { return false; }
    // Reads the "Default" record back after the report is written (only
    // after a save that succeeded).
    virtual void reloadDefaultSettings() {}
    // Brings the results page of the verification window to the front.
    virtual void showVerificationResults() {}
};
// The services installed (VerifyServices::verifierServices, verify/services.h), else the defaults.
VerifierServices& verifierServices();

// The frame of both readers: saves the settings, keeps the whole design in
// memory, resets the run state, runs read, and puts the design back as it
// was, all but what the run built (the glyph string and the decoded text
// chMainCode3).  The in-memory copy wins over the settings file, so a save
// that failed never takes the design back to an older record.
void verificationFrame(const std::function<void()>& read);

// Decodes, rebuilds, measures and reports the elements the reader left in
// the verifier state (barCount bars), into a freshly truncated report.
void VerifyPaths(std::int32_t barCount);

}  // namespace ludmark
