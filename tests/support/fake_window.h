// An output window for tests: counts what the build does with it and records
// the images it was given (and whether each file was there at the time).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/output_window.h"

namespace ludmark::test {

struct FakeWindow : OutputWindow {
    bool visible = false;
    int applied = 0, closed = 0;
    std::vector<std::string> images;
    std::vector<bool> imageExisted;
    bool isVisible() const override { return visible; }
    void close() override {
        visible = false;
        ++closed;
    }
    void apply(const OutputLayout&) override {
        visible = true;
        ++applied;
    }
    void showImage(const std::string& path) override {
        images.push_back(path);
        imageExisted.push_back(std::filesystem::exists(path));
    }
};

}  // namespace ludmark::test
