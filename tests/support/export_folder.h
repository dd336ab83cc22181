// A test that exports through the command line as a user does: a temporary
// folder of its own (named after the program and the test, removed after
// it), and each export `ludmark make --reset ARGS` into a folder of its own
// there, so that no two exports share a design or a file name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/cli_run.h"

namespace ludmark::test {

class ExportFolderTest : public ::testing::Test {
   protected:
    // prefix: the start of the folder's name, e.g. "ludmark-page-ink-".
    explicit ExportFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        // A parameterised test's name holds a '/': one folder, not a folder
        // in a folder that removing the inner one leaves behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // One export into a folder of its own: the path it wrote, or none (the
    // run is kept in last_).
    std::optional<std::filesystem::path> make(std::vector<std::string> args) {
        const std::filesystem::path folder = dir_ / std::to_string(++runs_);
        std::filesystem::create_directories(folder);
        args.insert(args.begin(), {"make", "--reset"});
        args.insert(args.end(), {"--folder", folder.string()});
        last_ = runLudmark(folder, args);
        if (last_.status != 0) return std::nullopt;
        const std::string path = last_.out.substr(0, last_.out.find('\n'));
        if (path.empty() || !std::filesystem::exists(path)) return std::nullopt;
        return std::filesystem::path(path);
    }

    std::filesystem::path dir_;
    int runs_ = 0;
    CliRun last_;

   private:
    std::string prefix_;
};

}  // namespace ludmark::test
