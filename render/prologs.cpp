#include "render/prologs.h"

#include <cstring>
#include <memory>
#include <span>

#include "app/utilities.h"

namespace ludmark {

namespace {
constexpr std::size_t kResourceBuffer = 65535;
}  // namespace

std::string prologBytes(PrologResource r) {
    auto buffer = std::make_unique<char[]>(kResourceBuffer);
    buffer[0] = '\0';
    GetTextResource(r.id, std::span<char>(buffer.get(), kResourceBuffer));
    buffer[kResourceBuffer - 1] = '\0';
    std::string text(buffer.get(), ::strnlen(buffer.get(), kResourceBuffer));
    // A short or missing resource gives what it holds, never stale bytes.
    if (text.size() > r.count) text.resize(r.count);
    return text;
}

}  // namespace ludmark
