// Export files of a batch run finished on other threads.  The run builds and
// draws every code on its own thread, as always; the pipeline only takes the
// finished bytes of a document, makes its file and writes them (writer
// threads, several files at once), then gives each file its name and tells
// the run of it (strictly in the run's order, one file at a time).
//
// What the run shows and makes is that of a run without the pipeline:
//  - names: a file is linked under its name only after every earlier file of
//    the run has been, and a name found taken is decided as the run decides
//    it (ExportRun: a file of the run gets a numbered neighbour, any other is
//    replaced), so numbered names fall to the same codes;
//  - order: each file is told (its path, or its failure message) as soon as
//    it stands, in order; before the run's thread shows anything (a message,
//    a diagnostic, a gauge line) it waits until every file handed over has
//    been told, so paths and messages come in the run's order;
//  - errors: a file that cannot be made or written is told as a failure in
//    its place, with the message the run gives; the run goes on, as it does.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "render/sink.h"

namespace ludmark {

class ExportPipeline {
   public:
    // Told each export, in the run's order: the path its file stands under,
    // or "" when no file was written (the failure message was shown already).
    // It is called on a writer thread, one call at a time, while the run's
    // thread shows nothing; it may print, but must not use the prompter.
    using Finished = std::function<void(const std::string& path)>;

    // A pipeline with `writers` writer threads; it becomes the current one
    // while it lives.  The prompter messages and the diagnostics go through
    // it (each waits for the files handed over before it) until it ends.
    ExportPipeline(std::size_t writers, Finished finished);
    // Waits until every file handed over has been told, then stops its threads.
    ~ExportPipeline();
    ExportPipeline(const ExportPipeline&) = delete;
    ExportPipeline& operator=(const ExportPipeline&) = delete;

    // The pipeline of the run in progress, or nullptr.
    static ExportPipeline* current();
    // Waits until every file handed over to the current pipeline (if any)
    // has been told; whoever shows something in a run calls it first.
    static void drainCurrent();
    // Writer threads for a run on this machine: one fewer than the processors
    // this process may use, at most 4; 0 (no pipeline) with one processor.
    // LUDMARK_EXPORT_WRITERS overrides it (0 switches the pipeline off).
    static std::size_t writersForThisMachine();

    // True when files for path's folder can be made without a name there
    // (asked of the folder once a run); only such files are handed over.
    bool takesFolderOf(const std::string& path);
    // Hands over a document made by OutputSink::toFileLater, with the
    // extension its name was given (for a numbered name).  Waits for the
    // oldest file when many are open.
    void submit(std::unique_ptr<OutputSink> sink, std::string extension);
    // Waits until every file handed over has been told.
    void drain();
    // A staging buffer of a file told already, for the next document (empty
    // when there is none): the run reuses its memory rather than asking for more.
    std::string spareBuffer();

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ludmark
