// The export pipeline of a batch run: files finished on writer threads are
// named, told and failed exactly as the same run on one thread does it.
#include "render/export_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/prompter.h"
#include "render/file_names.h"
#include "render/sink.h"
#include "shell/file_message.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// What a run shows, in order: paths told, messages (through a headless
// prompter: "Alert: TEXT") and diagnostics ("note TEXT"), a line each.
class Shown {
   public:
    Shown() : prompter_(out_), notes_(out_) {}
    platform::Prompter& prompter() { return prompter_; }
    platform::Diagnostics& notes() { return notes_; }
    void line(const std::string& text) { out_ << text << '\n'; }
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream in(out_.str());
        for (std::string l; std::getline(in, l);) all.push_back(l);
        return all;
    }

   private:
    class Notes final : public platform::Diagnostics {
       public:
        explicit Notes(std::ostream& out) : out_(out) {}
        void note(std::string_view text) override { out_ << "note " << text << '\n'; }

       private:
        std::ostream& out_;
    };
    std::ostringstream out_;
    platform::HeadlessPrompter prompter_;
    Notes notes_;
};

class ExportPipelineTest : public DesignFixture {
   protected:
    // One export of a run: the name it asks for, its bytes, and whether its writes fail.
    struct Export {
        std::string name;
        std::string bytes;
        bool fails = false;
    };

    // A run of exports into folder: on one thread as the run without a
    // pipeline does it, or handed to a pipeline of `writers` threads, with a
    // message shown by the run's thread after export `messageAfter`.  Returns
    // the log of paths told ("" for a failure), messages and the run's own
    // message, in order.
    std::vector<std::string> run(const fs::path& folder, const std::vector<Export>& exports,
                                 std::size_t writers, std::size_t messageAfter) {
        Shown shown;
        ScopedServices use(servicesWith(&Services::prompter, &shown.prompter()));
        const ExportRun exportRun;
        auto told = [&shown, &folder](const std::string& path) {
            shown.line(path.empty() ? "" : fs::relative(path, folder).string());
        };
        std::optional<ExportPipeline> pipeline;
        if (writers > 0) pipeline.emplace(writers, told);
        for (std::size_t i = 0; i < exports.size(); ++i) {
            const Export& e = exports[i];
            std::string path = (folder / e.name).string();
            std::unique_ptr<OutputSink> sink;
            if (pipeline) {
                sink = OutputSink::toFileLater(path, pipeline->spareBuffer());
            } else {
                path = exportRun.current()->distinctPath(path, ".EPS");
                sink = OutputSink::toFile(path);
            }
            if (e.fails) sink->failOnWriteCall(2);
            sink->write("%!PS\r");
            sink->write(e.bytes);
            if (pipeline) {
                pipeline->submit(std::move(sink), ".EPS");
            } else if (sink->close()) {
                ExportRun::noteWritten(sink->path(), sink->fileIdentity());
                told(sink->path());
            } else {
                platform::prompter().showMessage(
                    "Alert", fileMessageText(33, sink->path(), systemReason(sink->error())));
                told("");
            }
            if (i + 1 == messageAfter) platform::prompter().showMessage("Alert", "the run's own message");
        }
        pipeline.reset();
        // A failure message names its file: in the folder's terms, as the paths are told.
        std::vector<std::string> lines = shown.lines();
        const std::string prefix = folder.string() + "/";
        for (std::string& l : lines)
            for (std::size_t at; (at = l.find(prefix)) != std::string::npos;) l.erase(at, prefix.size());
        return lines;
    }

    std::map<std::string, std::string> filesIn(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            files[e.path().filename().string()] = ss.str();
        }
        return files;
    }
};

// Names repeat (numbered neighbours), a name is itself a numbered one, files
// stand in the folder before the run (replaced, or passed by the numbering),
// some exports fail: the paths, failures and messages come in the order and
// with the names of the run on one thread, and the files hold the same bytes.
TEST_F(ExportPipelineTest, ARunOnWriterThreadsEqualsTheRunOnOne) {
    std::vector<Export> exports;
    for (int i = 0; i < 120; ++i) {
        const std::string name = i % 3 == 0   ? "same.EPS"
                                 : i % 5 == 0 ? "same-2.EPS"
                                              : "f" + std::to_string(i) + ".EPS";
        exports.push_back({name,
                           "doc " + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 97, 'x'),
                           i % 17 == 4});
    }
    const fs::path one = dataHome() / "one", threaded = dataHome() / "threaded";
    for (const fs::path& folder : {one, threaded}) {
        fs::create_directories(folder);
        std::ofstream(folder / "same.EPS") << "earlier";
        std::ofstream(folder / "same-3.EPS") << "earlier";
    }
    const std::vector<std::string> expected = run(one, exports, 0, 50);
    ASSERT_EQ(expected.size(), exports.size() + 7 + 1);  // 7 failures with their message, the run's message
    EXPECT_EQ(expected[0], "same.EPS");
    EXPECT_EQ(std::count(expected.begin(), expected.end(), ""), 7);
    // Each failure names its file and the system's reason.
    const auto failed = std::find(expected.begin(), expected.end(), "");
    ASSERT_NE(failed, expected.begin());
    EXPECT_EQ(*(failed - 1), "Alert: Error creating file: f4.EPS (No space left on device)");
    for (std::size_t writers : {1u, 3u, 8u}) {
        SCOPED_TRACE(writers);
        fs::remove_all(threaded);
        fs::create_directories(threaded);
        std::ofstream(threaded / "same.EPS") << "earlier";
        std::ofstream(threaded / "same-3.EPS") << "earlier";
        const std::vector<std::string> log = run(threaded, exports, writers, 50);
        ASSERT_EQ(log.size(), expected.size());
        for (std::size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i], expected[i]) << "entry " << i;
        const auto want = filesIn(one), got = filesIn(threaded);
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [name, bytes] : want) {
            const auto found = got.find(name);
            ASSERT_NE(found, got.end()) << name;
            EXPECT_TRUE(found->second == bytes) << name;
        }
    }
}

// A message or a diagnostic the run's thread shows comes after the paths of
// the files handed over before it, however far the writers have got.
TEST_F(ExportPipelineTest, WhatTheRunShowsWaitsForTheFilesBeforeIt) {
    struct Row {
        const char* what;
        std::function<void()> show;
        const char* shown;
    } rows[] = {
        {"a message", [] { platform::prompter().showMessage("Alert", "refused"); }, "Alert: refused"},
        {"a diagnostic", [] { platform::diagnostic("data error"); }, "note data error"},
    };
    const fs::path folder = dataHome() / "out";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Shown shown;
        ScopedServices use(servicesWith([&](Services& s) {
            s.prompter = &shown.prompter();
            s.diagnostics = &shown.notes();
        }));
        std::vector<std::string> expected;
        {
            ExportPipeline pipeline(2,
                                    [&](const std::string& path) { shown.line(fs::path(path).filename()); });
            const auto submit = [&](const std::string& name) {
                auto sink = OutputSink::toFileLater((folder / name).string());
                sink->write("%!PS\r" + name);
                pipeline.submit(std::move(sink), ".EPS");
                expected.push_back(name);
            };
            // Files handed over faster than two writers make them: some are
            // still open when the run shows something.
            for (int i = 0; i < 40; ++i) submit("f" + std::to_string(i) + ".EPS");
            r.show();
            expected.push_back(r.shown);
            submit("last.EPS");
        }
        EXPECT_EQ(shown.lines(), expected);
        EXPECT_EQ(filesIn(folder).size(), 41u);
    }
}

// A file is made only when it is needed, and a name found taken is decided
// by the chooser (here: a numbered neighbour) however the file gets its name.
TEST_F(ExportPipelineTest, ALaterSinkMakesItsFileAtCloseAndAsksForATakenName) {
    const fs::path folder = dataHome() / "out";
    fs::create_directories(folder);
    for (const auto naming :
         {OutputSink::Naming::Anonymous, OutputSink::Naming::Named, OutputSink::Naming::AnonymousCopied}) {
        SCOPED_TRACE(static_cast<int>(naming));
        OutputSink::setNaming(naming);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "A.EPS") << "earlier";
        auto sink = OutputSink::toFileLater((folder / "A.EPS").string());
        sink->write("new");
        EXPECT_EQ(filesIn(folder).size(), 1u);  // nothing of it on disk yet
        std::vector<std::string> asked;
        sink->setNameChooser([&](const std::string& path) {
            asked.push_back(fs::path(path).filename().string());
            return (folder / "A-2.EPS").string();
        });
        ASSERT_TRUE(sink->close());
        EXPECT_EQ(asked, std::vector<std::string>{"A.EPS"});
        EXPECT_EQ(sink->path(), (folder / "A-2.EPS").string());
        EXPECT_EQ(filesIn(folder),
                  (std::map<std::string, std::string>{{"A.EPS", "earlier"}, {"A-2.EPS", "new"}}));
    }
    OutputSink::setNaming(OutputSink::Naming::Anonymous);
}

}  // namespace
}  // namespace ludmark::test
