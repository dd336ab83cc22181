#include "tests/support/fake_field.h"

#include <algorithm>

namespace ludmark::test {

void FakeField::setText(std::string_view utf8) {
    text_ = std::string(utf8);
    selection_ = {text_.size(), text_.size()};
}

void FakeField::setSelection(platform::TextRange range) {
    const std::size_t end = std::min(range.end, text_.size());
    selection_ = {std::min(range.start, end), end};
}

void FakeField::replaceSelection(std::string_view utf8) {
    text_.replace(selection_.start, selection_.end - selection_.start, utf8);
    const std::size_t caret = selection_.start + utf8.size();
    selection_ = {caret, caret};
}

}  // namespace ludmark::test
