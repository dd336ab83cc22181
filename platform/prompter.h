// The one seam through which the program talks to the user: messages, two-
// button alerts, text questions and the open and save panels.  The windows
// install a back end that shows them modally; the command line uses the
// headless one; tests use the scripted one and read back what was shown.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/services.h"

namespace ludmark::platform {

// The question sheet: a question, two half labels around the answer field, and
// the answer the field starts with.
struct Question {
    std::string question;
    std::string firstHalf;
    std::string secondHalf;
    std::string answer;
};

// How a question ended: OK (with the field's text, possibly empty) or Cancel.
struct QuestionResult {
    bool ok = false;
    std::string answer;
};

class Prompter {
   public:
    virtual ~Prompter() = default;
    // Shows title and text and returns once the user has pressed OK.
    virtual void showMessage(std::string_view title, std::string_view text) = 0;
    // A two-button alert; button1 is the default.  Returns 0 for button1, 1 otherwise.
    virtual int askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                         std::string_view button2) = 0;
    // The question sheet, waiting for the answer.
    virtual QuestionResult askQuestion(const Question& question) = 0;
    // The question sheet without waiting: `done` runs when the user ends it (a
    // back end without a user runs it before returning).  Only one question is
    // up at a time: a second one is refused (false) and `done` never runs.
    virtual bool askQuestionLater(const Question& question,
                                  std::function<void(const QuestionResult&)> done) = 0;
    // The open panel for one file, or one folder; "" when cancelled.  UTF-8.
    virtual std::string chooseOpenPath(std::string_view prompt, bool folders) = 0;
    // The save panel with a proposed name; "" when cancelled.  UTF-8.
    virtual std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) = 0;
};

// Shows nothing and asks nothing: OK for an alert, cancel for the rest.  A
// trial build stands it in for the installed prompter while it lives.
class SilentPrompter final : public Prompter {
   public:
    void showMessage(std::string_view, std::string_view) override {}
    int askAlert(std::string_view, std::string_view, std::string_view, std::string_view) override {
        return 0;
    }
    QuestionResult askQuestion(const Question&) override { return {}; }
    bool askQuestionLater(const Question&, std::function<void(const QuestionResult&)>) override {
        return false;
    }
    std::string chooseOpenPath(std::string_view, bool) override { return {}; }
    std::string chooseSavePath(std::string_view, std::string_view) override { return {}; }
};

// Stands a SilentPrompter in for the installed prompter while it lives and
// puts the services record back as it found it: a trial build, or a build
// whose messages were told once already, shows nothing.  With kNotesToo the
// notes for a developer (a trial's refusals) are written nowhere either.
// Guards nest.
class SilencedPrompter {
   public:
    enum Notes { kNotesKept, kNotesToo };
    explicit SilencedPrompter(Notes notes = kNotesKept);
    ~SilencedPrompter();
    SilencedPrompter(const SilencedPrompter&) = delete;
    SilencedPrompter& operator=(const SilencedPrompter&) = delete;

   private:
    struct NoNotes final : Diagnostics {
        void note(std::string_view) override {}
    };
    SilentPrompter silent_;
    NoNotes noNotes_;
    PlatformServices previous_;
};

// Hands every call on to another prompter; a prompter that changes one call
// (a message's words, when it is shown) derives from it and overrides that one.
class ForwardingPrompter : public Prompter {
   public:
    explicit ForwardingPrompter(Prompter& inner) : inner_(&inner) {}
    void showMessage(std::string_view title, std::string_view text) override {
        inner_->showMessage(title, text);
    }
    int askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                 std::string_view button2) override {
        return inner_->askAlert(message, informative, button1, button2);
    }
    QuestionResult askQuestion(const Question& question) override { return inner_->askQuestion(question); }
    bool askQuestionLater(const Question& question,
                          std::function<void(const QuestionResult&)> done) override {
        return inner_->askQuestionLater(question, std::move(done));
    }
    std::string chooseOpenPath(std::string_view prompt, bool folders) override {
        return inner_->chooseOpenPath(prompt, folders);
    }
    std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) override {
        return inner_->chooseSavePath(prompt, proposedName);
    }

   protected:
    Prompter& inner() const { return *inner_; }

   private:
    Prompter* inner_;
};

// The back end in use: the one installed (PlatformServices::prompter,
// platform/services.h), else a headless one writing to stderr.
Prompter& prompter();

// No user: messages are printed as "Alert: TEXT", OK is assumed; a question, an
// alert or a panel takes the answer preset for its prompt, else it is cancelled.
class HeadlessPrompter final : public Prompter {
   public:
    HeadlessPrompter();  // prints on stderr
    explicit HeadlessPrompter(std::ostream& out);

    // The answer to the question, alert (a button's title) or panel whose
    // prompt text is `prompt`.  The command line sets these from its options.
    void preset(std::string prompt, std::string answer);

    void showMessage(std::string_view title, std::string_view text) override;
    int askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                 std::string_view button2) override;
    QuestionResult askQuestion(const Question& question) override;
    bool askQuestionLater(const Question& question, std::function<void(const QuestionResult&)> done) override;
    std::string chooseOpenPath(std::string_view prompt, bool folders) override;
    std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) override;

   private:
    std::optional<std::string> presetFor(std::string_view prompt) const;

    std::ostream* out_;
    std::map<std::string, std::string, std::less<>> presets_;
};

// For tests: records everything shown and answers from a script, in order.
class ScriptedPrompter final : public Prompter {
   public:
    enum class Kind { Message, Alert, Question, OpenPanel, SavePanel };
    struct Shown {
        Kind kind;
        std::string title;              // message title, alert message, question, panel prompt
        std::string text;               // message text, alert informative text, question's answer field
        std::vector<std::string> more;  // alert buttons; question halves; panel proposed name
    };
    // One scripted reply: `ok` false is Cancel (or the alert's second button);
    // `text` is the typed answer or chosen path; `button` the alert button.
    struct Reply {
        bool ok = true;
        std::string text;
        int button = 0;
    };

    void script(Reply reply) { replies_.push_back(std::move(reply)); }
    void answer(std::string text) { script({true, std::move(text), 0}); }
    void cancel() { script({false, {}, 1}); }
    void pressButton(int button) { script({button == 0, {}, button}); }
    // Keeps askQuestionLater's sheet up until finishSheet() (default: answered at once).
    void holdSheets(bool hold) { holdSheets_ = hold; }
    // Ends a held sheet with the next reply; false when no sheet is up.
    bool finishSheet();
    bool sheetUp() const { return static_cast<bool>(pending_); }

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t repliesLeft() const { return replies_.size(); }

    void showMessage(std::string_view title, std::string_view text) override;
    int askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                 std::string_view button2) override;
    QuestionResult askQuestion(const Question& question) override;
    bool askQuestionLater(const Question& question, std::function<void(const QuestionResult&)> done) override;
    std::string chooseOpenPath(std::string_view prompt, bool folders) override;
    std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) override;

   private:
    Reply next();  // an empty script cancels

    std::vector<Shown> shown_;
    std::deque<Reply> replies_;
    bool holdSheets_ = false;
    std::function<void(const QuestionResult&)> pending_;
};

}  // namespace ludmark::platform
