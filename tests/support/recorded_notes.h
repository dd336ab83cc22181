// The developer notes of platform::diagnostic, kept for a test to read while
// it lives (installed as the diagnostics service), so that a test can check
// what an encoder noted without reading standard error, which the notes never
// reach unless LUDMARK_DIAGNOSTICS asks for them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "app/services.h"
#include "platform/diagnostics.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {

class RecordedNotes final : public platform::Diagnostics {
   public:
    RecordedNotes() : use_(servicesWith(&Services::diagnostics, static_cast<platform::Diagnostics*>(this))) {}
    void note(std::string_view text) override {
        notes_ += text;
        notes_ += '\n';
    }
    // The notes since the last take, each with its line end; forgets them.
    std::string take() { return std::exchange(notes_, {}); }

   private:
    std::string notes_;
    ScopedServices use_;
};

}  // namespace ludmark::test
