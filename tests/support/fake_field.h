// A control for tests: holds a text, a selection (byte offsets), a title and
// the items of a pop-up, and behaves as a one-line field or a pop-up would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace ludmark::test {

class FakeField final : public platform::Control {
   public:
    FakeField() = default;
    explicit FakeField(std::string text) : text_(std::move(text)), selection_{text_.size(), text_.size()} {}

    std::string text() const override { return text_; }
    // Like a field: the insertion point goes to the end of the new text.
    void setText(std::string_view utf8) override;
    std::string title() const override { return title_; }
    void setTitle(std::string_view utf8) override { title_ = std::string(utf8); }
    platform::TextRange selection() const override { return selection_; }
    void setSelection(platform::TextRange range) override;
    void replaceSelection(std::string_view utf8) override;
    void setItems(std::span<const std::string> titles) override {
        items_.assign(titles.begin(), titles.end());
    }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override { enabled_ = on; }

    const std::vector<std::string>& items() const { return items_; }

   private:
    std::string text_;
    platform::TextRange selection_;
    std::string title_;
    std::vector<std::string> items_;
    bool enabled_ = true;
};

}  // namespace ludmark::test
