// A gtest fixture for tests that touch the design state: every test starts
// from the program's start-up design (start values, then the start-up reset)
// and from an empty support folder of its own ($XDG_DATA_HOME points at a
// fresh temporary folder, removed afterwards).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"

namespace ludmark::test {

class DesignFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = std::string(old);
        std::string templ = (std::filesystem::temp_directory_path() / "ludmark-test-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) FAIL() << "cannot make a temporary folder";
        dataHome_ = templ;
        ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        resetDesignStateToStartValues();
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
    std::filesystem::path dataHome_;
    std::optional<std::string> oldXdg_;
};

}  // namespace ludmark::test
