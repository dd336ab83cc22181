// A gtest fixture for tests that touch the design state: every test starts
// from the program's start-up state (every state record at its start values,
// the label items released, then the start-up reset of the design),
// with the headless default of every service, and from an empty support
// folder of its own ($XDG_DATA_HOME points at a fresh temporary folder,
// removed afterwards).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/process_state.h"
#include "app/services.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {

class DesignFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = std::string(old);
        std::string templ = (std::filesystem::temp_directory_path() / "ludmark-test-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) FAIL() << "cannot make a temporary folder";
        dataHome_ = templ;
        ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        resetProcessState();
        ResetBarcodeDefaults();
    }

    void TearDown() override {
        if (oldXdg_)
            ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        if (!dataHome_.empty()) std::filesystem::remove_all(dataHome_, ec);
    }

    // The temporary folder that stands for $XDG_DATA_HOME in this test.
    const std::filesystem::path& dataHome() const { return dataHome_; }

   private:
    // First member: made before and gone after anything a derived fixture
    // installs, so every test ends with the services it started with.
    ScopedServices headless_{Services{}};
    std::filesystem::path dataHome_;
    std::optional<std::string> oldXdg_;
};

// The design fixture with a scripted prompter standing in for the user, so
// what a build shows is recorded (in prompter_) instead of printed.
class PromptedDesignFixture : public DesignFixture {
   protected:
    // The texts of the messages shown so far, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : prompter_.shown())
            if (s.kind == platform::ScriptedPrompter::Kind::Message) out.push_back(s.text);
        return out;
    }

    platform::ScriptedPrompter prompter_;

   private:
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
};

// Puts `data` into the main data field and its display copy (ds.chMainCode,
// ds.chMainCode2, ds.len1, ds.len11), as the main window does before a build.
inline void setMainData(std::string_view data) {
    copyText(ds.chMainCode, data);
    copyText(ds.chMainCode2, data);
    ds.len1 = ds.len11 = static_cast<std::int64_t>(data.size());
}

// The same for the add-on field and its display copy (ds.chAddCode, ds.chAddCode2, ds.len2, ds.len22).
inline void setAddOnData(std::string_view addOn) {
    copyText(ds.chAddCode, addOn);
    copyText(ds.chAddCode2, addOn);
    ds.len2 = ds.len22 = static_cast<std::int64_t>(addOn.size());
}

// A design of code type `code` whose bars a test reads: variation, check
// setting and data as given, no text line, black bars, no glyph string yet.
inline void setBarDesign(std::int32_t code, std::int32_t variation, std::int32_t nCheck,
                         std::string_view text) {
    ds.code = code;
    ds.variation1 = variation;
    ds.nCheck = nCheck;
    ds.human = 0;
    ds.BW = 0;
    setMainData(text);
    gSymbol.cu_len = 0;
}

}  // namespace ludmark::test
