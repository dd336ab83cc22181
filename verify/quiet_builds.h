// The builds the verifier makes for itself (the ideal symbol it measures
// against, the symbols it tells the file's data by) are no builds of the
// user's: a message one of them shows (a GS1-128 rebuild refusing a tab a
// Code 128 symbol after FNC1 holds) tells of a build the user never asked
// for, and would stand beside a PASS on stderr or in a window.  While a QuietBuilds stands, every
// message is dropped; the prompter installed before it is put back after.
#pragma once

#include <string_view>

#include "platform/prompter.h"
#include "platform/services.h"

namespace ludmark {

class QuietBuilds final : public platform::ForwardingPrompter {
   public:
    QuietBuilds() : ForwardingPrompter(platform::prompter()), installed_(platform::platformServices()) {
        platform::PlatformServices quiet = installed_;
        quiet.prompter = this;
        platform::installPlatformServices(quiet);
    }
    ~QuietBuilds() override { platform::installPlatformServices(installed_); }
    QuietBuilds(const QuietBuilds&) = delete;
    QuietBuilds& operator=(const QuietBuilds&) = delete;
    void showMessage(std::string_view, std::string_view) override {}

   private:
    platform::PlatformServices installed_;
};

}  // namespace ludmark
