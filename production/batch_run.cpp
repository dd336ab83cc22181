#include "production/batch_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "production/answer_sheet.h"
#include "production/import_run.h"
#include "production/make_limits.h"
#include "production/serial.h"
#include "production/services.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "render/export_pipeline.h"
#include "render/file_names.h"
#include "render/header_lines.h"
#include "shell/string_table.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

HeadlessGauge headlessGauge;

constexpr std::int32_t kFieldMax = 254;

// Whether outer2 writes a file for the current export kind.
bool exportWritesFile() {
    return ds.tool == ExportKind::kTextSingleFile || (ds.outToFile >= 1 && ds.outToFile <= 3) ||
           ds.tool == ExportKind::kTiff || ds.tool == ExportKind::kBmp72 || ds.tool == ExportKind::kBmp300;
}

// Notes the file an export wrote (path), or its failure ("").
void noteExported(RunReport* report, const std::string& path) {
    if (!path.empty()) {
        if (report->seen.insert(path).second) {
            report->written.push_back(path);
            if (report->onWritten) report->onWritten(path);
        }
    } else {
        ++report->exportFailures;
    }
}

// While it lives, the "Error creating file" messages of a run are held back
// and counted: a folder that takes no files would otherwise say so once for
// every code.  flush() tells the first failure with how many codes were not
// written; every other message goes through at once.  Writer threads tell
// their failures here one at a time, hence the lock.  It also counts the
// codes whose file the user chose not to write: a save panel (or the folder
// choice) cancelled for an export that then wrote nothing.
class FileFailures final : public platform::ForwardingPrompter {
   public:
    FileFailures()
        : ForwardingPrompter(platform::prompter()),
          previous_(platform::platformServices()),
          outer_(current_) {
        char entry[kStringEntrySize] = {};
        StringResourceGetString(entry, 136, 33);
        prefix_ = std::string(entry) + ": ";
        platform::PlatformServices services = previous_;
        services.prompter = this;
        platform::installPlatformServices(services);
        current_ = this;
    }
    ~FileFailures() override {
        flush();
        current_ = outer_;
        platform::installPlatformServices(previous_);
    }
    FileFailures(const FileFailures&) = delete;
    FileFailures& operator=(const FileFailures&) = delete;

    // The run's, while one lives.
    static FileFailures* current() { return current_; }

    // How many files the run could not write, told or held.
    std::int64_t failed() const {
        const std::lock_guard lock(mutex_);
        return failed_;
    }
    // How many codes were not written because a panel was cancelled.
    std::int64_t cancelled() const { return cancelled_; }

    // Around one export on the run's own thread: an export that asked for a
    // place, was cancelled, and wrote nothing and failed nothing is a code
    // cancelled.  (A folder choice cancelled where the export then writes
    // into the working folder is no cancel.)
    void exportStarts() {
        panelCancelled_ = false;
        failedOnThisThread_ = false;
    }
    void exportEnds(bool fileTaken) {
        if (panelCancelled_ && !fileTaken && !failedOnThisThread_) ++cancelled_;
        panelCancelled_ = false;
    }

    // Tells the failures held so far in one message.
    void flush() {
        std::string text;
        {
            const std::lock_guard lock(mutex_);
            if (count_ == 0) return;
            text = first_;
            if (count_ > 1) text += "; " + formatInt(count_) + " codes were not written.";
            count_ = 0;
            first_.clear();
        }
        inner().showMessage("Alert", text);
    }

    void showMessage(std::string_view title, std::string_view text) override {
        if (text.starts_with(prefix_)) {
            failedOnThisThread_ = true;
            const std::lock_guard lock(mutex_);
            ++failed_;
            if (count_++ == 0) first_ = std::string(text);
            return;
        }
        inner().showMessage(title, text);
    }
    std::string chooseOpenPath(std::string_view prompt, bool folders) override {
        std::string chosen = inner().chooseOpenPath(prompt, folders);
        if (chosen.empty()) panelCancelled_ = true;
        return chosen;
    }
    std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) override {
        std::string chosen = inner().chooseSavePath(prompt, proposedName);
        if (chosen.empty()) panelCancelled_ = true;
        return chosen;
    }

   private:
    static inline FileFailures* current_ = nullptr;
    // Set on the thread whose write failed: a writer thread's failure of an
    // earlier file is not the export in hand.
    static inline thread_local bool failedOnThisThread_ = false;

    platform::PlatformServices previous_;
    FileFailures* outer_;
    std::string prefix_;
    mutable std::mutex mutex_;
    std::int64_t count_ = 0;
    std::int64_t failed_ = 0;
    std::string first_;
    bool panelCancelled_ = false;
    std::int64_t cancelled_ = 0;
};

// Exports the built code; with a report, notes the file the export wrote
// (outer2 names it only once the file stands whole under its name; a file
// the run's pipeline took is noted when the pipeline tells of it).
void exportCode(RunReport* report) {
    FileFailures* const run = FileFailures::current();
    if (run) run->exportStarts();
    outer2(designSymbol());
    if (run) run->exportEnds(lastExportDeferred() || !lastExportedPath().empty());
    if (report == nullptr || lastExportDeferred()) return;
    // The report is the pipeline's while it has files to tell.
    ExportPipeline::drainCurrent();
    if (lastExportUndelivered()) ++report->exportFailures;
    if (!exportWritesFile()) return;
    noteExported(report, lastExportedPath());
}

// A run that exports every code at once (showDia 1) shows no preview, so its
// builds need not write the preview file code by code: the file is written
// once, when the run ends, for the last code built, which leaves it as the
// code-by-code builds would have left it.  Nothing in the program reads that
// file before a new build has written it again.
class DeferredPreview {
   public:
    explicit DeferredPreview(const std::string& path) : path_(path) {}
    ~DeferredPreview() { finish(); }
    DeferredPreview(const DeferredPreview&) = delete;
    DeferredPreview& operator=(const DeferredPreview&) = delete;

    // True when the coming build shows nothing and may leave the file to finish().
    static bool applies() { return ds.showDia == 1; }

    // The inputs of the coming build; they become the last code's once the
    // build succeeds (owed()), so a refused build never replaces them.
    void keepInputs() {
        if (!next_) next_ = std::make_unique<Inputs>();
        Inputs& in = *next_;
        std::memcpy(in.chMainCode, ds.chMainCode, sizeof in.chMainCode);
        std::memcpy(in.chMainCode2, ds.chMainCode2, sizeof in.chMainCode2);
        std::memcpy(in.chAddCode, ds.chAddCode, sizeof in.chAddCode);
        std::memcpy(in.chAddCode2, ds.chAddCode2, sizeof in.chAddCode2);
        in.len1 = ds.len1, in.len11 = ds.len11, in.len2 = ds.len2, in.len22 = ds.len22;
        in.hasItem = ds.labelParts[0] != nullptr;
        if (in.hasItem) in.item = *ds.labelParts[0];
    }
    // The last build wrote the file itself, or nothing was built since.
    void settled() { pending_ = false; }
    // The build whose inputs were just kept succeeded without writing the file.
    void owed() {
        std::swap(next_, inputs_);
        pending_ = true;
    }

    // Writes the file for the last code built when a build owes it, then puts
    // the design back as the run left it.
    void finish() {
        if (path_.empty()) return;  // no preview file is kept
        if (!pending_ || !inputs_) return;
        pending_ = false;
        const auto left = std::make_unique<DesignState>(ds);
        const auto leftSymbol = std::make_unique<GlyphSymbol>(designSymbol());
        const bool hasItem = ds.labelParts[0] != nullptr;
        LabelItem leftItem;
        if (hasItem) leftItem = *ds.labelParts[0];

        const Inputs& in = *inputs_;
        std::memcpy(ds.chMainCode, in.chMainCode, sizeof in.chMainCode);
        std::memcpy(ds.chMainCode2, in.chMainCode2, sizeof in.chMainCode2);
        std::memcpy(ds.chAddCode, in.chAddCode, sizeof in.chAddCode);
        std::memcpy(ds.chAddCode2, in.chAddCode2, sizeof in.chAddCode2);
        ds.len1 = in.len1, ds.len11 = in.len11, ds.len2 = in.len2, ds.len22 = in.len22;
        if (hasItem && in.hasItem) *ds.labelParts[0] = in.item;
        ds.showDia = 1;
        {
            // The code was built once already; anything its build had to say was said then.
            const platform::SilencedPrompter quiet;
            createBarcodeImage(path_.c_str(), 0, ExportKind::kVector, VectorDialect::kPdf, 1);
        }
        ds = *left;
        designSymbol() = *leftSymbol;
        if (hasItem) *ds.labelParts[0] = leftItem;
    }

   private:
    struct Inputs {
        char chMainCode[kMainCodeSize];
        char chMainCode2[kMainCodeSize];
        char chAddCode[sizeof(DesignState::chAddCode)];
        char chAddCode2[sizeof(DesignState::chAddCode2)];
        std::int64_t len1, len11, len2, len22;
        bool hasItem;
        LabelItem item;
    };
    const std::string& path_;
    std::unique_ptr<Inputs> inputs_;  // the last code built
    std::unique_ptr<Inputs> next_;    // the code being built
    bool pending_ = false;
};

// One build of the current design into the run's temporary file.
bool buildCode(const std::string& tempPath, RunReport* report) {
    const bool ok = createBarcodeImage(tempPath.c_str(), 0, ExportKind::kVector, VectorDialect::kPdf, 1) == 0;
    if (report) ++(ok ? report->built : report->refused);
    return ok;
}

// The same within a serial or import run, where a build that shows nothing
// leaves the preview file to the end of the run.
bool buildRunCode(const std::string& tempPath, RunReport* report, DeferredPreview& preview) {
    if (!DeferredPreview::applies()) {
        const bool ok = buildCode(tempPath, report);
        if (ok) preview.settled();
        return ok;
    }
    preview.keepInputs();
    const bool ok = createBarcodeImage("", 0, ExportKind::kVector, VectorDialect::kPdf, 1) == 0;
    if (report) ++(ok ? report->built : report->refused);
    if (ok) preview.owed();
    return ok;
}

// title = TeF (left out when appID is 1) followed by text, at most 255 bytes.
void setTitleFrom(std::string_view text) {
    ds.title[0] = 0;
    if (ds.appID != 1) appendText(ds.title, textOf(ds.TeF));
    appendText(ds.title, text);
}

// A name taken from an import record stays one name in the export folder.
std::string confinedName(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 32 || b == 127) c = '-';
    }
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '.' && out[i + 1] == '.') out[i] = '-';
    if (out == ".") out = "-";
    return out;
}

std::int64_t decimalOf(std::string_view text) {
    long long v = 0;
    return parseInt(text, v) ? v : 0;
}

// The add-on number printed zero-padded to width digits.
std::string padded(std::int64_t value, std::size_t width) {
    std::string digits = formatInt(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

void singleRun(const std::string& tempPath, RunReport* report) {
    const bool built = buildCode(tempPath, report);
    if (ds.showDia != 1) return;
    ds.title[0] = 0;
    // Nothing is exported from a build that was refused: no empty files.
    if (built) exportCode(report);
    if (ds.human == 1 && isMatrixCode(ds.code)) initLabelItems();
}

// The codes a serial run made and refused (each refusal told by its build).
struct SerialTally {
    std::int32_t made = 0;
    std::int32_t refused = 0;
};

SerialTally serialRun(const std::string& tempPath, RunReport* report) {
    SerialTally tally;
    char field[kSerialBufferSize] = {};
    GetWindowText(255016, field, kFieldMax);
    GetAnyField(field, static_cast<std::int64_t>(std::strlen(field)), ds.chPrefix);
    field[0] = 0;
    GetWindowText(255017, field, kFieldMax);
    GetAnyField(field, static_cast<std::int64_t>(std::strlen(field)), ds.chSuffix);

    char start[kSerialBufferSize] = {}, finish[kSerialBufferSize] = {}, increment[kSerialBufferSize] = {},
         current[kSerialBufferSize] = {};
    std::int32_t length = 0;
    // A page that gives no serial values has said what is wrong: nothing is built.
    if (GetSerialText(&length, start, finish, increment, current) != 0) {
        if (report) ++report->refused;
        if (ds.showDia == 0) HideOutput();
        return tally;
    }

    std::string addOn;
    bool addOnMode = false;
    std::size_t addOnWidth = 0;
    if (char* bar = std::strchr(current, '|')) {
        addOnMode = true;
        addOn = bar + 1;
        addOnWidth = addOn.size();
        *bar = 0;
        // Every code of the run would be refused for its add-on: told once.
        if (const std::string refusal = addOnRefusal(ds.code, ds.variation1, addOn); !refusal.empty()) {
            showText(refusal);
            if (report) ++report->refused;
            if (ds.showDia == 0) HideOutput();
            return tally;
        }
    }
    const auto extra = static_cast<std::int32_t>(std::strlen(ds.chPrefix) + std::strlen(ds.chSuffix));
    const bool gauge = ds.showDia == 1 || ds.tool == ExportKind::kTextSingleFile;
    if (gauge) {
        unsigned char title[kTextSize] = {};
        pstrSet(title, "Making Serial codes");
        ShowGauge(title, 0, 0, 2);
    }
    DeferredPreview preview(tempPath);
    do {
        ds.len1 = ds.len11 = length;
        copyText(ds.chMainCode, textOf(ds.chPrefix));
        if (!addOnMode) appendText(ds.chMainCode, textOf(current));
        appendText(ds.chMainCode, textOf(ds.chSuffix));
        if (addOnMode) {
            copyText(ds.chAddCode, addOn);
            copyText(ds.chAddCode2, addOn);
            ds.len2 = ds.len22 = static_cast<std::int64_t>(std::strlen(ds.chAddCode));
        }
        copyText(ds.chMainCode2, textOf(ds.chMainCode));
        copyText({ds.serPos, kTextSize}, textOf(ds.chMainCode));
        if (ds.showDia == 1) SetGaugeText(ds.chMainCode, 0);
        setItemData(0, 4);
        const bool textKind = ds.tool == ExportKind::kTextSingleFile;
        if (textKind) ds.showDia = 1;
        const bool built = buildRunCode(tempPath, report, preview);
        if (textKind) ds.showDia = 0;
        // A refusal of the design's would be the same for every code of the
        // run: told once, by this build, it ends the run.
        if (!built && lastBuildRefusal() == BuildRefusal::kDesign) break;
        ++(built ? tally.made : tally.refused);
        setTitleFrom(textOf(ds.chMainCode));
        if (built) exportCode(report);

        if (addOnMode) {
            const std::int64_t next = decimalOf(textOf(increment)) + decimalOf(addOn);
            addOn = decimalOf(textOf(finish)) < next ? std::string() : padded(next, addOnWidth);
        } else {
            SerialNo(start, finish, increment, length - extra - 1, ds.alpha, current);
        }
    } while (addOnMode ? !addOn.empty() : current[0] != 0);
    preview.finish();
    if (gauge) CloseGauge();
    ds.title[0] = 0;
    if (ds.showDia == 0) HideOutput();
    return tally;
}

void closeImportFiles() {
    if (ps.vimportRef) std::fclose(ps.vimportRef);
    ps.vimportRef = nullptr;
    if (ps.vimpoRef2) std::fclose(ps.vimpoRef2);
    ps.vimpoRef2 = nullptr;
}

// Shows a message of the run (any length; the run's own texts, not the list's).
void runMessage(const std::string& text) {
    platform::prompter().showMessage("Alert", text);
}

// What the messages of an import run say first: the import file's name and
// the line of the record, "codes.csv line 3: ".
std::string lineLabel(std::string_view fileName, std::int64_t line) {
    return std::string(fileName) + " line " + formatInt(line) + ": ";
}

// A message of the run's own about a record, as a sentence after its label.
void recordMessage(std::string_view fileName, std::int64_t line, std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    runMessage(lineLabel(fileName, line) + text);
}

// While it lives, the messages shown (by the build of a record) are held;
// tell() then shows them, each saying first which file and line it is about,
// or as they stand when the build refused the design, which no record of the
// file escapes.  Everything else goes to the prompter that was installed,
// unchanged.
class RecordPrompter final : public platform::ForwardingPrompter {
   public:
    explicit RecordPrompter(std::string label)
        : ForwardingPrompter(platform::prompter()),
          label_(std::move(label)),
          previous_(platform::platformServices()) {
        platform::PlatformServices services = previous_;
        services.prompter = this;
        platform::installPlatformServices(services);
    }
    ~RecordPrompter() override {
        platform::installPlatformServices(previous_);
        tell(true);
    }
    RecordPrompter(const RecordPrompter&) = delete;
    RecordPrompter& operator=(const RecordPrompter&) = delete;

    // Whether a message was shown.
    bool told() const { return told_; }

    // Shows the messages held, with the record's label or without it.
    void tell(bool labelled) {
        for (const auto& [title, text] : held_) inner().showMessage(title, labelled ? label_ + text : text);
        held_.clear();
    }
    // Shows them without the label, but none the run told so before (a
    // record of another add-on refused for the same reason); the ones told
    // join `told`.
    void tellOnce(std::vector<std::string>& told) {
        for (const auto& [title, text] : held_) {
            if (std::find(told.begin(), told.end(), text) != told.end()) continue;
            told.push_back(text);
            inner().showMessage(title, text);
        }
        held_.clear();
    }

    void showMessage(std::string_view title, std::string_view text) override {
        told_ = true;
        held_.emplace_back(std::string(title), std::string(text));
    }

   private:
    std::string label_;
    platform::PlatformServices previous_;
    bool told_ = false;
    std::vector<std::pair<std::string, std::string>> held_;
};

// How many codes an import run made and how many records it refused; the
// line of the first record whose build the design refused, and how many
// records were not made for it.
struct ImportTally {
    std::int32_t made = 0;        // codes built and exported, their files written or not
    std::int64_t notWritten = 0;  // of those, the files that could not be written
    std::int64_t cancelled = 0;   // and those whose save panel was cancelled
    std::int32_t refused = 0;
    std::int64_t designLine = 0;  // 0: the design was never refused
    std::int32_t notMade = 0;     // records not made for the design, that one too
    bool stopped = false;         // the run ended at that record
};

// The lines of a run that hold more fields than a record takes: the first
// such line, as read, and how many there were.
struct LeftOutFields {
    std::int64_t firstLine = 0;
    std::int32_t fields = 0;  // the fields on the first such line
    std::int64_t lines = 0;

    void note(const ImportReading& reading) {
        if (reading.fieldsInLine <= kImportFieldsRead || !reading.leftOutHeld) return;
        if (lines++ == 0) {
            firstLine = reading.recordLine;
            fields = reading.fieldsInLine;
        }
    }
};

std::string counted(std::int32_t n, const char* one, const char* many) {
    return formatInt(n) + " " + (n == 1 ? one : many);
}

// One message for every line that held more fields than a record takes: the
// record was made of the fields it takes, never the rest into another code.
void tellLeftOut(std::string_view fileName, const LeftOutFields& left) {
    if (left.lines == 0) return;
    const std::string first = formatInt(kImportFieldsRead + 1);
    const std::string last = formatInt(left.fields);
    std::string text = "The line holds " + last + " fields; a record takes fields 1 to " +
                       formatInt(kImportFieldsRead) + ", so " +
                       (left.fields == kImportFieldsRead + 1 ? "field " + first + " was"
                                                             : "fields " + first + " to " + last + " were") +
                       " left out";
    if (left.lines > 1)
        text += " (and the fields past " + formatInt(kImportFieldsRead) + " of " +
                counted(static_cast<std::int32_t>(std::min<std::int64_t>(left.lines - 1, INT32_MAX)),
                        "more line", "more lines") +
                ")";
    recordMessage(fileName, left.firstLine, text);
}

// The codes made, counting only those whose files were written, then the
// files that could not be written and those the user cancelled:
// "2 codes made, 1 not written, 1 cancelled".
std::string madeAndWritten(std::int32_t made, std::int64_t notWritten, std::int64_t cancelled) {
    const auto written =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(made - notWritten - cancelled, 0, made));
    std::string text = written == 0 ? "no code made" : counted(written, "code", "codes") + " made";
    if (notWritten > 0) text += ", " + formatInt(notWritten) + " not written";
    if (cancelled > 0) text += ", " + formatInt(cancelled) + " cancelled";
    return text;
}

// After a run that refused a record, one message says how it went, so the
// count is not lost among the messages of the records.  Where the design
// was refused, the refusal said all there is unless codes were made or
// records refused besides: then the message says where the design stopped
// the run, or how many records it left unmade.
void tellTally(std::string_view fileName, const ImportTally& tally) {
    const std::string file(fileName);
    const std::string made = madeAndWritten(tally.made, tally.notWritten, tally.cancelled);
    const std::string refused =
        tally.refused == 0 ? std::string() : ", " + counted(tally.refused, "record", "records") + " refused";
    if (tally.designLine != 0) {
        if (tally.made == 0 && tally.refused == 0) return;
        const std::string line = formatInt(tally.designLine);
        runMessage(tally.stopped
                       ? file + ": the run stopped at line " + line + " for the design; " + made + refused +
                             "."
                       : file + ": " + made + refused + "; " + counted(tally.notMade, "record", "records") +
                             ", from line " + line + " on, " + (tally.notMade == 1 ? "was" : "were") +
                             " not made for the design.");
        return;
    }
    if (tally.refused == 0) return;
    runMessage(file + ": " + made + refused + ".");
}

// True, after its message, when the file cannot be read on from line: a
// record with no end within the bound, a read error or broken UTF-16.
bool readFailed(const ImportReading& reading, const ImportSource& source, std::string_view fileName,
                std::int64_t line, RunReport* report) {
    if (!reading.overrun && !reading.readError) return false;
    const std::string why = reading.overrun ? "no record end within " + formatInt(kImportRecordMax) + " bytes"
                                            : "the file cannot be read on" +
                                                  (source.encoding.empty() ? "" : " as " + source.encoding);
    recordMessage(fileName, line, why + "; the rest of the file is not read");
    if (report) report->inputUnreadable = true;
    return true;
}

// Why the record cannot be made whole, or "" when it can: a field the code or
// its name takes from that its slot could not hold, or a code text too long.
std::string recordProblem(const ImportReading& reading, std::uint32_t used, bool fits) {
    // A quote left open hides where the fields after it end: no field of the
    // record can be trusted, used or not.
    const auto openQuote = [](std::int32_t n) {
        return "field " + formatInt(n) + " opens a quote that its line does not close";
    };
    for (std::int32_t n = 1; n <= std::min(reading.fieldsRead, kImportFieldsRead); ++n)
        if (reading.fault[n] == FieldFault::openQuote) return openQuote(n);
    for (std::int32_t n = 1; n <= kImportSlots; ++n) {
        if ((used & (std::uint32_t{1} << n)) == 0) continue;
        const std::string field = "field " + formatInt(n);
        switch (reading.fault[n]) {
            case FieldFault::tooLong:
                return field + " is longer than " + formatInt(kImportFieldSize - 1) + " bytes";
            case FieldFault::nulByte:
                return field + " holds a NUL byte";
            case FieldFault::textAfterQuote:
                return field + " has text after its closing quote";
            case FieldFault::openQuote:  // a slot this record did not reach, kept from one
                return openQuote(n);
            case FieldFault::none:
                break;
        }
    }
    if (!fits) return "the code text is longer than " + formatInt(kImportBuiltMax) + " bytes";
    return {};
}

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isSpace(static_cast<unsigned char>(c)); });
}

// True when the record read holds anything at all: a line with no field that
// is more than blanks (an empty line, the end of the file) is no record.
// Only the slots it filled count; the others keep an earlier record's text.
bool recordHoldsAnything(const ImportReading& reading) {
    for (std::int32_t n = 1; n <= std::min(reading.fieldsRead, kImportFieldsRead); ++n)
        if (!blank(textOf(ps.importItems[n])) || reading.fault[n] != FieldFault::none) return true;
    return false;
}

// Why the record gives no code data, or "": the code text it builds is empty
// or blanks, or every field the template takes the code from is.
std::string missingCodeData(std::string_view built, std::uint32_t codeSlots) {
    std::vector<std::int32_t> empty;
    for (std::int32_t n = 1; n <= kImportSlots; ++n) {
        if ((codeSlots & (std::uint32_t{1} << n)) == 0) continue;
        if (!blank(textOf(ps.importItems[n]))) return blank(built) ? "the code data is empty" : "";
        empty.push_back(n);
    }
    if (empty.empty()) return blank(built) ? "the code data is empty" : "";
    std::string fields;
    for (std::size_t i = 0; i < empty.size(); ++i) {
        if (i > 0) fields += i + 1 == empty.size() ? " and " : ", ";
        fields += formatInt(empty[i]);
    }
    return empty.size() == 1 ? "field " + fields + ", the code data, is empty"
                             : "fields " + fields + ", the code data, are empty";
}

// A record typed with its type's check character is made as `make --data`
// makes it: a right one is taken off (the code is the same), so that the
// file name, title and options hold the data in one form whichever way it
// was typed.  A wrong one is left for the build to refuse by the record's line.
void takeTypedCheckCharacter(LabelItem* item) {
    bool taken = false;
    (void)typedCheckRefusal(taken);
    if (!taken) return;
    SetToLength(ds.chMainCode, static_cast<std::int64_t>(std::strlen(ds.chMainCode)), ds.gglen,
                kMainCodeSize);
    copyText(ds.chMainCode2, textOf(ds.chMainCode));
    ds.len1 = ds.len11 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
    if (item == nullptr) return;
    item->codeLength = ds.len1;
    std::string packed(textOf(ds.chMainCode));
    packed += kFieldSeparator;
    packed += kFieldSeparator;
    copyText(item->codeText, packed);
}

// The records of one import run, from the first record to the count or the
// end of the file.  A record that cannot be made whole is refused with a
// message naming its line, and the run goes on; a file that cannot be read on
// ends the run with a message.
ImportTally importRecords(const ImportText& it, const ImportSource& source, std::string_view fileName,
                          ImportReading& reading, const std::string& tempPath, RunReport* report,
                          std::int64_t total, LeftOutFields& leftOut) {
    ImportTally tally;
    if (ds.showDia == 1) {
        unsigned char title[kTextSize] = {};
        pstrSet(title, "Importing codes");
        ShowGauge(title, 0, total, 0);
    }
    // The template of the run: each export reloads the design from label
    // item 0, so the run keeps its own copy.
    unsigned char templ[kTextSize] = {};
    pstrSet(templ,
            importTemplateFor(pstrView({reinterpret_cast<const unsigned char*>(ds.serPos), kTextSize})));
    DeferredPreview preview(tempPath);
    // A record of the types that carry an add-on of their own takes it after
    // a '|'; one without takes the run's (the page's), never the last record's.
    const bool ownAddOns =
        isOneOf(ds.code, {CodeType::kEan13, CodeType::kBook, CodeType::kIssn, CodeType::kUpcA});
    const std::string runAddOn(textOf(ds.chAddCode));
    const std::string runItemAddOn(ds.labelParts[0] ? textOf(ds.labelParts[0]->addOnText)
                                                    : std::string_view());
    // The add-on lengths (0: none) of the records whose build the design
    // refused, every record like them refused alike, and what it said.
    std::vector<std::int64_t> refusedFor;
    std::vector<std::string> designTold;
    std::int32_t read = 0;
    for (std::int32_t i = 1;; ++i) {
        ds.title[0] = 0;
        const int last = readImportItems(reading);
        if (readFailed(reading, source, fileName, reading.recordLine, report)) break;
        read = i;
        leftOut.note(reading);
        // Once the design was refused, the run makes only what it still can,
        // without a word for the rest.
        const bool afterDesign = tally.designLine != 0;
        char built[kImportBuiltMax + 1] = {};
        std::uint32_t used = 0;
        const bool fits = buildImportText(built, sizeof built, templ, &used);
        const std::uint32_t codeSlots = used;
        if (built[0] != 0 && it.nameField >= 1 && it.nameField <= kImportSlots)
            used |= std::uint32_t{1} << it.nameField;
        // A line that holds nothing makes nothing (not even the template's own
        // text); a record with something but no code data is told, not passed over.
        const bool holdsAnything = recordHoldsAnything(reading);
        if (!holdsAnything) built[0] = 0;
        std::string problem = holdsAnything ? recordProblem(reading, used, fits) : std::string();
        if (problem.empty() && holdsAnything) problem = missingCodeData(textOf(built), codeSlots);
        if (!problem.empty()) {
            // Cutting the text would encode other data than the record holds.
            if (!afterDesign) {
                recordMessage(fileName, reading.recordLine, problem);
                if (report) ++report->refused;
                ++tally.refused;
            }
            built[0] = 0;
        }
        std::string_view code = textOf(built);
        LabelItem* item = ds.labelParts[0];
        if (ownAddOns) {
            std::string_view addOn = runAddOn, itemAddOn = runItemAddOn;
            if (const auto bar = code.find('|'); bar != std::string_view::npos) {
                addOn = itemAddOn = code.substr(bar + 1);
                code = code.substr(0, bar);
            }
            copyText(ds.chAddCode, addOn);
            ds.len2 = static_cast<std::int64_t>(std::strlen(ds.chAddCode));
            if (item) copyText(item->addOnText, itemAddOn);
        }
        ds.len1 = ds.len11 = static_cast<std::int64_t>(code.size());
        if (item) {
            item->codeLength = ds.len1;
            // The item's packed form, code then the (empty) prefix and suffix,
            // as every reader of the item takes it apart.
            std::string packed(code);
            packed += kFieldSeparator;
            packed += kFieldSeparator;
            copyText(item->codeText, packed);
        }
        copyText(ds.chMainCode, code);
        // The code and its display copy as the export reads them back from
        // the item (the separators its type drops left out), so the build
        // checks the text this record's file shows, never the last record's.
        Gettw(ds.chMainCode, static_cast<std::int64_t>(code.size()), ds.chAddCode,
              static_cast<std::int64_t>(std::strlen(ds.chAddCode)));
        if (!code.empty()) takeTypedCheckCharacter(item);
        bool made = false;
        if (!code.empty() && std::find(refusedFor.begin(), refusedFor.end(), ds.len2) != refusedFor.end()) {
            ++tally.notMade;
        } else if (!code.empty()) {
            bool ok = false;
            bool designRefused = false;
            {
                // What the build says of the record's data names the record;
                // a refusal of the design is told as Generate tells it.
                RecordPrompter labelled(lineLabel(fileName, reading.recordLine));
                ok = buildRunCode(tempPath, report, preview);
                designRefused = !ok && lastBuildRefusal() == BuildRefusal::kDesign;
                if (!ok && !labelled.told())
                    labelled.showMessage("Alert", "This record's code could not be made.");
                if (designRefused)
                    labelled.tellOnce(designTold);
                else
                    labelled.tell(true);
            }
            if (designRefused) {
                if (tally.designLine == 0) tally.designLine = reading.recordLine;
                ++tally.notMade;
                refusedFor.push_back(ds.len2);
                // Without add-ons of their own, the records after it are all
                // like it: the run ends here.
                if (!ownAddOns) {
                    tally.stopped = true;
                    break;
                }
            } else {
                made = ok;
                ++(ok ? tally.made : tally.refused);
                ds.len1 = ds.len11 = static_cast<std::int64_t>(std::strlen(ds.chMainCode2));
                // Named by its name field, or by its code exactly as make
                // --data names the same data (the escapes left out, the
                // type's name and a '-' before it): no title, the one rule
                // of exportFileName.
                if (it.nameField >= 1 && it.nameField <= kImportSlots)
                    copyText(ds.title, confinedName(textOf(ps.importItems[it.nameField])));
                else
                    ds.title[0] = 0;
                if (ok) exportCode(report);
            }
        }
        // The empty read at the end of a file whose last line has its end is
        // no line.  Past a refusal of the design, only a record made moves it.
        if (ds.showDia == 1 && (tally.designLine == 0 || made))
            SetGauge(std::min<std::int64_t>(i, total), total);
        if (!(i < it.recordCount && last == 0)) break;
    }
    preview.finish();
    ds.gfoldername[0] = 0;
    // The gauge ends at the records read: a run that stopped early never
    // shows the whole count, and one the design stopped stays where it was.
    if (ds.showDia == 1 && tally.designLine == 0) SetGauge(std::min<std::int64_t>(read, total), total);
    return tally;
}

// The records a run of it will read from path: the lines of the file from
// its start line on, at most the count asked for.
std::int64_t recordsToRead(const ImportText& it, const char* path) {
    const std::int64_t skipped = std::max<std::int64_t>(it.startLine - 1, 0);
    const std::int64_t lines = countImportLines(path, skipped + it.recordCount);
    return std::clamp<std::int64_t>(lines - skipped, 0, it.recordCount);
}

void importRun(const std::string& tempPath, RunReport* report, FileFailures& failures) {
    ds.proMode = 2;
    ImportText it;
    it.dataLength = 0, it.startLine = 0, it.nameField = 0, it.recordCount = 0;
    unsigned char scratch[kTextSize] = {};
    // The page's template goes into serPos, from which the label item takes it.
    std::memcpy(scratch, ds.serPos, sizeof scratch);
    const bool read = GetImportText(it, scratch) == 0;
    // A count of none would make nothing without a word.
    if (read && it.recordCount <= 0) Message(20);
    if (!read || it.recordCount <= 0) {
        if (ds.showDia == 0) HideOutput();
        return;
    }
    // A field a record never holds would leave every code of the run empty.
    if (const std::int32_t past = importTemplateFieldPast(importTemplateFor(pstrView({scratch, kTextSize})));
        past != 0) {
        runMessage("The template refers to field " + formatInt(past) + ", but a record holds fields 1 to " +
                   formatInt(kImportFieldsRead) + ".");
        if (report) ++report->refused;
        if (ds.showDia == 0) HideOutput();
        return;
    }
    std::memcpy(ds.serPos, scratch, sizeof scratch);
    if (LabelItem* item = ds.labelParts[0]) copyText(item->serialStart, textOf(ds.serPos));
    const ImportSource source = openImportSource(ps.impoFile);
    if (source.file == nullptr) {
        // Nothing is built from a file that cannot be read as records.
        runMessage(source.problem);
        if (report) {
            if (source.outcome == ImportSource::Outcome::empty)
                ++report->refused;
            else
                report->inputUnreadable = true;
        }
        if (ds.showDia == 0) HideOutput();
        return;
    }
    ps.vimportRef = source.file;

    if (ds.sepImp == 1) {
        char kept[kPathSize];
        copyText(kept, textOf(ps.impoFile));
        openImportFile();
        std::string problem;
        ps.vimpoRef2 = openRegularFile(ps.impoFile, problem);
        copyText(ps.impoFile, textOf(kept));
    }
    const std::string path(textOf(ps.impoFile));
    const std::string fileName = path.substr(path.rfind('/') + 1);
    ImportReading reading;
    bool atEnd = false;
    for (std::int32_t skip = 1; skip < it.startLine && !atEnd; ++skip) atEnd = skipImportLine(reading) != 0;
    ImportTally tally;
    LeftOutFields leftOut;
    if (!readFailed(reading, source, fileName, reading.line, report) && !atEnd) {
        const std::int64_t total = ds.showDia == 1 ? recordsToRead(it, ps.impoFile) : 0;
        tally = importRecords(it, source, fileName, reading, tempPath, report, total, leftOut);
    }
    closeImportFiles();
    if (ds.showDia == 1) CloseGauge();
    // The files still being written are told first, then the run's own messages.
    ExportPipeline::drainCurrent();
    failures.flush();
    tally.notWritten = failures.failed();
    tally.cancelled = failures.cancelled();
    tellLeftOut(fileName, leftOut);
    tellTally(fileName, tally);
    ds.title[0] = 0;
    if (ds.showDia == 0) HideOutput();
}

}  // namespace

void ProcessBarcodes() {
    processBarcodes(nullptr);
}

void processBarcodes(RunReport* report) {
    const ExportRun run;  // the codes of this run never write over each other
    // The files of a run that cannot be made are told once, with their count.
    std::optional<FileFailures> failures;
    if (ds.background == 1 || ds.background == 2) failures.emplace();
    // A run of many codes may finish its files on other threads.
    std::optional<ExportPipeline> pipeline;
    if (report != nullptr && report->writeInParallel && ds.showDia == 1 &&
        (ds.background == 1 || ds.background == 2)) {
        if (const std::size_t writers = ExportPipeline::writersForThisMachine(); writers > 0)
            pipeline.emplace(writers, [report](const std::string& path) { noteExported(report, path); });
    }
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    const std::string tempPath =
        report != nullptr && !report->writePreview ? std::string() : supportFilePath(kPreviewFileName);

    if (ds.HaTex == 2) {
        char question[kStringEntrySize] = {};
        StringResourceGetString(question, 142, 31);
        AnswerBox(question, ds.chHeadCode, "", "", kHeadCodeSize);
        ds.len3 = static_cast<std::int64_t>(std::strlen(ds.chHeadCode));
        keepAskedHeader(ds.chHeadCode);
    }
    std::optional<SerialTally> serial;
    switch (ds.background) {
        case 0:
            singleRun(tempPath, report);
            break;
        case 1:
            serial = serialRun(tempPath, report);
            break;
        case 2:
            importRun(tempPath, report, *failures);
            break;
        default:
            break;  // the option, colour and text pages make no codes
    }
    pipeline.reset();  // every file of the run told
    if (failures) failures->flush();
    // A serial run that refused a code or could not write a file says what it made.
    if (serial && failures && (serial->refused > 0 || failures->failed() > 0)) {
        std::string text =
            "The serial run: " + madeAndWritten(serial->made, failures->failed(), failures->cancelled());
        if (serial->refused > 0) text += ", " + counted(serial->refused, "code", "codes") + " refused";
        runMessage(text + ".");
    }
}

// --- Build actions ------------------------------------------------------------------

std::int32_t ProductionBuildActions::ProcessBarcodes() {
    ludmark::ProcessBarcodes();
    return 0;
}

void ProductionBuildActions::GetAnyField(std::int32_t item, char* buffer, std::size_t capacity) {
    if (!buffer || capacity < kSerialBufferSize) return;
    char field[kSerialBufferSize] = {};
    GetWindowText(item, field, kFieldMax);
    ludmark::GetAnyField(field, static_cast<std::int64_t>(std::strlen(field)), buffer);
}

std::int64_t ProductionBuildActions::GetSerialText(char* start, char* finish, char* increment,
                                                   char* current) {
    std::int32_t length = 0;
    // Generate reads the page, then its run reads it again: the run tells what is wrong, once.
    if (ludmark::GetSerialText(&length, start, finish, increment, current, false) != 0) return ds.len1;
    return length;
}

std::int64_t ProductionBuildActions::GetImportText(char* itemText) {
    ImportText it;
    // Generate reads the page, then its run reads it again: the run tells what is missing, once.
    if (ludmark::GetImportText(it, reinterpret_cast<unsigned char*>(itemText), false) != 0) return ds.len1;
    return it.dataLength;
}

void ProductionBuildActions::GetImportFilename() {
    ludmark::GetImportFilename();
}

// --- Progress gauge -----------------------------------------------------------------

namespace {

// A progress line on stderr, in the form of every other line there: one
// "Alert:" sentence, a control byte of a code's text shown as \xHH.
std::string progressLine(std::string_view title, std::string_view text) {
    return "Alert: " + visibleControls(std::string(title) + ": " + std::string(text)) + ".\n";
}

}  // namespace

void HeadlessGauge::show(std::string_view title, std::int64_t, std::int32_t) {
    title_ = std::string(title);
    firstText_.clear();
    texts_ = 0;
    lastPercent_ = -1;
}

void HeadlessGauge::set(std::int64_t current, std::int64_t maximum) {
    if (maximum <= 1) return;  // a run of one code shows no progress
    const std::int64_t percent = std::clamp<std::int64_t>(current * 100 / maximum, 0, 100);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    // The files of the codes before this line are told first.
    ExportPipeline::drainCurrent();
    // One write a line (std::cerr is unbuffered).
    std::cerr << progressLine(title_, formatInt(current) + "/" + formatInt(maximum));
}

void HeadlessGauge::text(std::string_view text) {
    // The first code's line waits for a second code, so a run of one code prints nothing.
    if (++texts_ == 1) {
        firstText_ = std::string(text);
        return;
    }
    ExportPipeline::drainCurrent();
    if (texts_ == 2) std::cerr << progressLine(title_, firstText_);
    std::cerr << progressLine(title_, text);
}

void HeadlessGauge::close() {
    ExportPipeline::drainCurrent();
    std::cerr.flush();
}

ProgressGauge& progressGauge() {
    ProgressGauge* installed = productionServices().progressGauge;
    return installed ? *installed : headlessGauge;
}

void ShowGauge(const unsigned char* title, std::int32_t, std::int64_t maximum, std::int32_t mode) {
    progressGauge().show(title ? pstrView({title, kTextSize}) : std::string_view{}, maximum, mode);
}
void SetGauge(std::int64_t current, std::int64_t maximum) {
    progressGauge().set(current, maximum);
}
void SetGaugeText(const char* text, std::int32_t) {
    progressGauge().text(text ? text : "");
}
void CloseGauge() {
    progressGauge().close();
}

}  // namespace ludmark
