#include "render/export_pipeline.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "render/file_names.h"
#include "shell/file_message.h"
#include "shell/text_buffer.h"

namespace ludmark {

namespace {

ExportPipeline* currentPipeline = nullptr;

// Open files at most, per writer thread, before the run waits for the oldest.
constexpr std::size_t kOpenPerWriter = 4;
constexpr std::size_t kMostWriters = 4;
// Files that gather before an idle writer is woken: waking a thread costs
// about as much as writing a small file, so a writer takes a few at a time.
constexpr std::size_t kWakeAfter = 4;
// Codes further apart than this wake a writer for each file.
constexpr auto kSlowRun = std::chrono::microseconds(500);

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The installed prompter, each call made only once the files handed over
// before it are finished and told.
class DrainingPrompter final : public platform::Prompter {
   public:
    explicit DrainingPrompter(platform::Prompter& inner) : inner_(inner) {}
    void showMessage(std::string_view title, std::string_view text) override {
        ExportPipeline::drainCurrent();
        inner_.showMessage(title, text);
    }
    int askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                 std::string_view button2) override {
        ExportPipeline::drainCurrent();
        return inner_.askAlert(message, informative, button1, button2);
    }
    platform::QuestionResult askQuestion(const platform::Question& question) override {
        ExportPipeline::drainCurrent();
        return inner_.askQuestion(question);
    }
    bool askQuestionLater(const platform::Question& question,
                          std::function<void(const platform::QuestionResult&)> answer) override {
        ExportPipeline::drainCurrent();
        return inner_.askQuestionLater(question, std::move(answer));
    }
    std::string chooseOpenPath(std::string_view prompt, bool folders) override {
        ExportPipeline::drainCurrent();
        return inner_.chooseOpenPath(prompt, folders);
    }
    std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) override {
        ExportPipeline::drainCurrent();
        return inner_.chooseSavePath(prompt, proposedName);
    }

   private:
    platform::Prompter& inner_;
};

// The installed diagnostics, each note written only once the files handed
// over before it are finished and told.
class DrainingDiagnostics final : public platform::Diagnostics {
   public:
    explicit DrainingDiagnostics(platform::Diagnostics& inner) : inner_(inner) {}
    void note(std::string_view text) override {
        ExportPipeline::drainCurrent();
        inner_.note(text);
    }

   private:
    platform::Diagnostics& inner_;
};

// Waits up to kSpin for done() to hold, without sleeping; true when it did.
constexpr auto kSpin = std::chrono::microseconds(150);
template <typename Done>
bool spinUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until) return done();
    }
}

struct Job {
    std::unique_ptr<OutputSink> sink;
    std::string extension;
    bool written = false;           // the file is made and holds its bytes, or failed (mutex)
    std::atomic<bool> told{false};  // the file stands under its name and the run was told, or failed
};

}  // namespace

struct ExportPipeline::State {
    Finished finished;
    ExportRun* run = nullptr;
    ExportPipeline* previous = nullptr;
    platform::PlatformServices previousServices;
    platform::Prompter* shown = nullptr;  // the prompter the run had: the failures are told through it
    std::unique_ptr<DrainingPrompter> prompter;
    std::unique_ptr<DrainingDiagnostics> notes;
    std::size_t mostOpen = kOpenPerWriter;

    std::mutex mutex;
    std::condition_variable workReady, toldReady;
    std::deque<std::shared_ptr<Job>> toWrite;  // files to make and write, oldest first (mutex)
    std::deque<std::shared_ptr<Job>> toName;   // files to name, strictly in order (mutex)
    bool naming = false;                       // a writer is naming files (mutex)
    std::size_t idleWriters = 0;               // writers waiting for work (mutex)
    bool runWaiting = false;                   // the run's thread waits for a file told (mutex)
    bool stopping = false;                     // (mutex)
    std::atomic<std::size_t> waiting{0};       // the size of toWrite, read without the mutex
    std::vector<std::thread> threads;

    // The run's thread only.
    std::deque<std::shared_ptr<Job>> handedOver;  // not yet known to be told, oldest first
    std::vector<std::string> spareBuffers;
    std::chrono::steady_clock::time_point lastSubmit{};
    std::unordered_map<std::string, bool> folders;

    // Gives the file its name (the run's rule decides a name found taken),
    // then tells the run: its path, or its failure with the run's message.
    // Files are told strictly in order, one at a time, so the run's thread
    // never shows anything meanwhile (it waits for them first).
    void nameAndTell(Job& job) {
        OutputSink& sink = *job.sink;
        const std::string asked = sink.path();
        bool decided = false;
        if (run != nullptr) {
            ExportRun* const r = run;
            sink.setNameChooser([r, &decided, extension = job.extension](const std::string& path) {
                decided = true;
                return r->distinctPath(path, extension);
            });
        }
        const bool whole = sink.close();
        sink.setNameChooser(nullptr);
        // A run without the pipeline decides the name before it writes, so a
        // file that then fails still takes its number, under which it is
        // named in the message: so does this one.
        std::string failedPath = sink.path();
        if (!decided && !whole && run != nullptr) failedPath = run->distinctPath(asked, job.extension);
        if (whole) ExportRun::noteWritten(sink.path(), sink.fileIdentity());
        if (!whole && shown != nullptr)
            shown->showMessage("Alert", fileMessageText(33, failedPath, systemReason(sink.error())));
        if (finished) finished(whole ? sink.path() : std::string());
    }

    // A writer makes and writes files, oldest first.  The writer that finds
    // the oldest unnamed file written names it, and the written ones after it,
    // one writer at a time: so files are named strictly in the run's order.
    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!toWrite.empty()) {
                const std::shared_ptr<Job> job = std::move(toWrite.front());
                toWrite.pop_front();
                waiting.fetch_sub(1, std::memory_order_relaxed);
                lock.unlock();
                job->sink->openFile();
                lock.lock();
                job->written = true;
                if (naming) continue;
                naming = true;
                bool any = false;
                while (!toName.empty() && toName.front()->written) {
                    const std::shared_ptr<Job> next = toName.front();
                    lock.unlock();
                    nameAndTell(*next);
                    lock.lock();
                    toName.pop_front();
                    next->told.store(true, std::memory_order_release);
                    any = true;
                }
                naming = false;
                if (any && runWaiting) toldReady.notify_one();
                continue;
            }
            if (stopping) return;
            // The next file is usually a few tens of microseconds away: a
            // short wait on the clock is cheaper than sleeping and being woken.
            lock.unlock();
            const bool more = spinUntil([&] { return waiting.load(std::memory_order_relaxed) != 0; });
            lock.lock();
            if (more || !toWrite.empty() || stopping) continue;
            ++idleWriters;
            workReady.wait(lock);
            --idleWriters;
        }
    }

    // Wakes writers for the files waiting (the caller holds the mutex).  Few
    // files wake one writer once enough have gathered; a waiting run wakes all.
    void wakeWriters(bool all, bool slowRun = false) {
        if (idleWriters == 0 || toWrite.empty()) return;
        if (all)
            workReady.notify_all();
        else if (toWrite.size() >= kWakeAfter || slowRun)
            workReady.notify_one();
    }

    // Lets go of the files told already, oldest first; with block, waits
    // until no more than keep remain untold.
    void settle(bool block, std::size_t keep) {
        while (handedOver.size() > keep) {
            const std::shared_ptr<Job> job = handedOver.front();
            if (!job->told.load(std::memory_order_acquire)) {
                if (!block) return;
                if (spinUntil([&] { return job->told.load(std::memory_order_acquire); })) continue;
                std::unique_lock lock(mutex);
                runWaiting = true;
                wakeWriters(true);
                toldReady.wait(lock, [&] { return job->told.load(std::memory_order_acquire); });
                runWaiting = false;
            }
            handedOver.pop_front();
            if (spareBuffers.size() < mostOpen + 2) spareBuffers.push_back(job->sink->takeBuffer());
            job->sink.reset();
        }
    }
};

ExportPipeline::ExportPipeline(std::size_t writers, Finished finished) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.finished = std::move(finished);
    s.run = ExportRun::current();
    s.previous = currentPipeline;
    writers = std::clamp<std::size_t>(writers, 1, 64);
    s.mostOpen = writers * kOpenPerWriter;
    s.previousServices = platform::platformServices();
    s.shown = &platform::prompter();
    s.prompter = std::make_unique<DrainingPrompter>(*s.shown);
    s.notes = std::make_unique<DrainingDiagnostics>(platform::diagnostics());
    platform::PlatformServices services = s.previousServices;
    services.prompter = s.prompter.get();
    services.diagnostics = s.notes.get();
    platform::installPlatformServices(services);
    s.threads.reserve(writers);
    for (std::size_t i = 0; i < writers; ++i) s.threads.emplace_back([&s] { s.work(); });
    currentPipeline = this;
}

ExportPipeline::~ExportPipeline() {
    State& s = *state_;
    s.settle(true, 0);
    {
        const std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.workReady.notify_all();
    for (std::thread& t : s.threads) t.join();
    currentPipeline = s.previous;
    platform::installPlatformServices(s.previousServices);
}

ExportPipeline* ExportPipeline::current() {
    return currentPipeline;
}

void ExportPipeline::drainCurrent() {
    if (currentPipeline != nullptr) currentPipeline->drain();
}

void ExportPipeline::drain() {
    state_->settle(true, 0);
}

std::size_t ExportPipeline::writersForThisMachine() {
    if (const char* given = std::getenv("LUDMARK_EXPORT_WRITERS"); given != nullptr && *given != 0) {
        long long n = 0;
        if (parseInt(given, n)) return static_cast<std::size_t>(std::clamp<long long>(n, 0, 64));
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    long usable = 0;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) usable = CPU_COUNT(&cpus);
    if (usable <= 0) usable = static_cast<long>(std::thread::hardware_concurrency());
    if (usable <= 1) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(usable - 1), kMostWriters);
}

bool ExportPipeline::takesFolderOf(const std::string& path) {
    if (OutputSink::currentNaming() != OutputSink::Naming::Anonymous) return false;
    const std::string folder = folderOf(path);
    const auto known = state_->folders.find(folder);
    if (known != state_->folders.end()) return known->second;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
    return state_->folders[folder] = fd >= 0;
}

void ExportPipeline::submit(std::unique_ptr<OutputSink> sink, std::string extension) {
    State& s = *state_;
    auto job = std::make_shared<Job>();
    job->sink = std::move(sink);
    job->extension = std::move(extension);
    {
        const std::lock_guard lock(s.mutex);
        s.toWrite.push_back(job);
        s.waiting.fetch_add(1, std::memory_order_relaxed);
        s.toName.push_back(job);
        // A run that takes long over each code (large symbols) has its files
        // written as they come, not a few at a time.
        const auto now = std::chrono::steady_clock::now();
        s.wakeWriters(false, now - s.lastSubmit > kSlowRun);
        s.lastSubmit = now;
    }
    s.handedOver.push_back(std::move(job));
    // The buffers of the files told so far, then room for the next file.
    s.settle(false, 0);
    s.settle(true, s.mostOpen);
}

std::string ExportPipeline::spareBuffer() {
    State& s = *state_;
    if (s.spareBuffers.empty()) return {};
    std::string buffer = std::move(s.spareBuffers.back());
    s.spareBuffers.pop_back();
    return buffer;
}

}  // namespace ludmark
