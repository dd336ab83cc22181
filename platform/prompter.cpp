/*
 * Picks the prompter that answers the program's messages and questions, and implements the
 * silencing guard and the headless and scripted back ends. prompter() looks in the platform
 * services record on each call, so SilencedPrompter takes effect just by installing a changed copy
 * of that record, and ends by putting the old one back. The headless back end looks answers up by
 * prompt text and can give the same one repeatedly. The scripted one instead consumes a queue of
 * replies in order, so the order of calls decides who gets which reply.
 */
#include "platform/prompter.h"

#include <iostream>
#include <utility>

#include "platform/services.h"
#include "platform/utf8.h"

namespace ludmark::platform {

namespace {

// Built on first use and kept until the program exits, so the reference prompter() hands out stays
// valid between calls.
HeadlessPrompter& headlessDefault() {
    static HeadlessPrompter headless;
    return headless;
}

// One line of text for a terminal: whole UTF-8 characters stay as they are;
// control bytes and bytes that start no character are written as \xHH, so a
// message quoting what was typed never splits its line or garbles the screen.
std::string alertLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        char32_t codePoint = 0;
        const std::size_t length = decodeUtf8(text, pos, codePoint);
        // The last test catches the control characters U+0080 to U+009F, which are valid two-byte
        // UTF-8: U+0085 comes out as \xC2\x85. Newline and tab are below 32 and are escaped too,
        // so "a", newline, "b" prints as a\x0Ab.
        if (length == 0 || byte < 32 || byte == 127 || (codePoint >= 0x80 && codePoint < 0xA0)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Length 0 marks a byte that starts no character; counting it as 1 escapes just that
            // byte and keeps the loop moving.
            const std::size_t n = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < n; ++i) {
                const auto b = static_cast<unsigned char>(text[pos + i]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
            pos += n;
            continue;
        }
        out.append(text.substr(pos, length));
        pos += length;
    }
    return out;
}

}  // namespace

Prompter& prompter() {
    Prompter* installed = platformServices().prompter;
    return installed ? *installed : headlessDefault();
}

// --- SilencedPrompter ---------------------------------------------------------

SilencedPrompter::SilencedPrompter(Notes notes) : previous_(platformServices()) {
    // Working on a copy leaves the other services as they were. The installed record points into
    // this guard's own members, which is why the guard cannot be copied.
    PlatformServices services = previous_;
    services.prompter = &silent_;
    if (notes == kNotesToo) services.diagnostics = &noNotes_;
    installPlatformServices(services);
}

// Nested guards must end innermost first: an inner guard's saved record points at the outer
// guard's silent_, and would put that pointer back after the outer one was gone.
SilencedPrompter::~SilencedPrompter() {
    installPlatformServices(previous_);
}

// --- HeadlessPrompter ---------------------------------------------------------

HeadlessPrompter::HeadlessPrompter() : out_(&std::cerr) {}
// Only the address is kept, so the stream must outlive this prompter.
HeadlessPrompter::HeadlessPrompter(std::ostream& out) : out_(&out) {}

void HeadlessPrompter::preset(std::string prompt, std::string answer) {
    presets_.insert_or_assign(std::move(prompt), std::move(answer));
}

// The map's transparent comparison finds a string_view without building a string. The answer is
// copied out, so a preset serves every later call with the same prompt.
std::optional<std::string> HeadlessPrompter::presetFor(std::string_view prompt) const {
    if (auto it = presets_.find(prompt); it != presets_.end()) return it->second;
    return std::nullopt;
}

void HeadlessPrompter::showMessage(std::string_view, std::string_view text) {
    *out_ << "Alert: " << alertLine(text) << '\n';
    out_->flush();
}

int HeadlessPrompter::askAlert(std::string_view, std::string_view informative, std::string_view button1,
                               std::string_view) {
    // Only an explicit choice of the first (default) button takes it; anything
    // else is the safe answer, the second button.
    const auto answer = presetFor(informative);
    // The preset is looked up by the informative text, not the message, and must equal the button
    // title exactly: with button1 "OK", a preset of "ok" returns 1.
    return answer && *answer == button1 ? 0 : 1;
}

QuestionResult HeadlessPrompter::askQuestion(const Question& question) {
    // An empty preset still counts as OK with empty text; only a missing one cancels.
    if (auto answer = presetFor(question.question)) return {true, std::move(*answer)};
    return {false, {}};
}

bool HeadlessPrompter::askQuestionLater(const Question& question,
                                        std::function<void(const QuestionResult&)> done) {
    // done runs before this returns, so callers must be ready for the answer to arrive during the
    // call.
    if (done) done(askQuestion(question));
    return true;
}

std::string HeadlessPrompter::chooseOpenPath(std::string_view prompt, bool) {
    // A preset of "" reads the same as no preset: cancelled.
    return presetFor(prompt).value_or(std::string{});
}

std::string HeadlessPrompter::chooseSavePath(std::string_view prompt, std::string_view) {
    return presetFor(prompt).value_or(std::string{});
}

// --- ScriptedPrompter ---------------------------------------------------------

ScriptedPrompter::Reply ScriptedPrompter::next() {
    // Both fields say cancel, because alerts look only at button and the other calls only at ok.
    if (replies_.empty()) return {false, {}, 1};
    Reply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

void ScriptedPrompter::showMessage(std::string_view title, std::string_view text) {
    shown_.push_back({Kind::Message, std::string(title), std::string(text), {}});
}

int ScriptedPrompter::askAlert(std::string_view message, std::string_view informative,
                               std::string_view button1, std::string_view button2) {
    shown_.push_back({Kind::Alert,
                      std::string(message),
                      std::string(informative),
                      {std::string(button1), std::string(button2)}});
    // Any button other than 0 counts as the second. The reply's ok is ignored, so one queued by
    // answer() presses the first button.
    return next().button == 0 ? 0 : 1;
}

QuestionResult ScriptedPrompter::askQuestion(const Question& question) {
    shown_.push_back(
        {Kind::Question, question.question, question.answer, {question.firstHalf, question.secondHalf}});
    Reply reply = next();
    if (!reply.ok) return {false, {}};
    return {true, std::move(reply.text)};
}

bool ScriptedPrompter::askQuestionLater(const Question& question,
                                        std::function<void(const QuestionResult&)> done) {
    // A refused question is neither recorded nor given a reply, so the script stays in step.
    if (pending_) return false;
    if (!holdSheets_) {
        QuestionResult result = askQuestion(question);
        if (done) done(result);
        return true;
    }
    shown_.push_back(
        {Kind::Question, question.question, question.answer, {question.firstHalf, question.secondHalf}});
    // A non-empty pending_ is what marks a sheet as up, so a missing callback is replaced by one
    // that does nothing; otherwise finishSheet() would find no sheet.
    pending_ = done ? std::move(done) : [](const QuestionResult&) {};
    return true;
}

bool ScriptedPrompter::finishSheet() {
    if (!pending_) return false;
    // Cleared before done runs, so that done can itself put up the next sheet without being
    // refused.
    auto done = std::exchange(pending_, nullptr);
    Reply reply = next();
    done(reply.ok ? QuestionResult{true, std::move(reply.text)} : QuestionResult{false, {}});
    return true;
}

std::string ScriptedPrompter::chooseOpenPath(std::string_view prompt, bool folders) {
    shown_.push_back({Kind::OpenPanel, std::string(prompt), {}, {folders ? "folder" : "file"}});
    Reply reply = next();
    return reply.ok ? std::move(reply.text) : std::string{};
}

std::string ScriptedPrompter::chooseSavePath(std::string_view prompt, std::string_view proposedName) {
    shown_.push_back({Kind::SavePanel, std::string(prompt), {}, {std::string(proposedName)}});
    Reply reply = next();
    return reply.ok ? std::move(reply.text) : std::string{};
}

}  // namespace ludmark::platform
