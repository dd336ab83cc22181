// The batch production run: makes the codes of the current data page, one
// code (ds.background 0), one code per number of a serial run (1) or one code
// per record of an import file (2).  Every build goes through
// createBarcodeImage and every export through outer2; the run sets the code
// texts, the file-name stem ds.title and the progress gauge around them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "render/build_cycle.h"

namespace ludmark {

// What a run did, for a caller that reports it (the command line).
struct RunReport {
    std::int32_t built = 0;            // codes built
    std::int32_t refused = 0;          // codes whose data was refused (a message was shown)
    std::int32_t exportFailures = 0;   // exports that wrote no file, had no destination or no clipboard
    bool inputUnreadable = false;      // the import file could not be opened or read
    std::vector<std::string> written;  // every file written, in order, each once
    // Told each path of written as soon as its file stands whole, so a caller
    // can list it before the run ends (an interrupted run still names its files).
    std::function<void(const std::string&)> onWritten;
    std::unordered_set<std::string> seen;  // the paths of written, for the look-up
    // False: the builds write no preview file (a caller that shows no preview,
    // as the command line); the exported files are the same either way.
    bool writePreview = true;
    // True: a serial or import run may finish its export files on other
    // threads (render/export_pipeline.h); files, names, the order of the
    // paths told and of the messages are those of a run on one thread.
    bool writeInParallel = false;
};

// Runs the codes of ds.background to completion.
void ProcessBarcodes();
// The same, telling report (when given) what was built and written.
void processBarcodes(RunReport* report);

// Generate's batch services for the build cycle (render/build_cycle.h):
// installed by the application so that Generate runs the batch of this file.
class ProductionBuildActions final : public BuildActions {
   public:
    std::int32_t ProcessBarcodes() override;
    void GetAnyField(std::int32_t item, char* buffer, std::size_t capacity) override;
    std::int64_t GetSerialText(char* start, char* finish, char* increment, char* current) override;
    std::int64_t GetImportText(char* itemText) override;
    void GetImportFilename() override;
};

// --- Progress gauge ---------------------------------------------------------------

// The progress window of a batch run.  It cannot cancel the run.
class ProgressGauge {
   public:
    virtual ~ProgressGauge() = default;
    // mode 0: a bar from 0 to maximum; 1: indeterminate; 2: a text line.
    virtual void show(std::string_view title, std::int64_t maximum, std::int32_t mode) = 0;
    virtual void set(std::int64_t current, std::int64_t maximum) = 0;
    virtual void text(std::string_view text) = 0;
    virtual void close() = 0;
};
// Without a window: progress lines on stderr, only for runs of more than one code.
class HeadlessGauge final : public ProgressGauge {
   public:
    void show(std::string_view title, std::int64_t maximum, std::int32_t mode) override;
    void set(std::int64_t current, std::int64_t maximum) override;
    void text(std::string_view text) override;
    void close() override;

   private:
    std::string title_;
    std::string firstText_;
    std::int64_t texts_ = 0;
    std::int64_t lastPercent_ = -1;
};
// The gauge in use: the one installed (ProductionServices::progressGauge,
// production/services.h), else a headless one.
ProgressGauge& progressGauge();

// The gauge operations the run calls (title a PString).
void ShowGauge(const unsigned char* title, std::int32_t ignored, std::int64_t maximum, std::int32_t mode);
void SetGauge(std::int64_t current, std::int64_t maximum);
void SetGaugeText(const char* text, std::int32_t ignored);
void CloseGauge();

}  // namespace ludmark
