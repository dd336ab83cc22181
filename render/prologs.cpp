#include "render/prologs.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <utility>

#include "shell/utilities.h"

namespace ludmark {

namespace {
constexpr std::size_t kResourceBuffer = 65535;

std::string readPrologBytes(PrologResource r) {
    // Not cleared first: only the bytes up to the NUL the copy ends with are read.
    auto buffer = std::make_unique_for_overwrite<char[]>(kResourceBuffer);
    buffer[0] = '\0';
    GetTextResource(r.id, std::span<char>(buffer.get(), kResourceBuffer));
    buffer[kResourceBuffer - 1] = '\0';
    std::string text(buffer.get(), ::strnlen(buffer.get(), kResourceBuffer));
    // A short or missing resource gives what it holds, never stale bytes.
    if (text.size() > r.count) text.resize(r.count);
    return text;
}
}  // namespace

std::string_view prologBytes(PrologResource r) {
    // Every EPS document carries one or more prologs: they are read from the
    // bundle once, not once per document (a batch run writes thousands), and
    // handed out without a copy.  A changed resource folder
    // ($LUDMARK_RESOURCES) reads them afresh; a short or missing resource is
    // not kept, so it is looked for again.
    static std::map<std::pair<std::int32_t, std::string>, std::string> kept;
    static std::string unkept;
    const char* folder = std::getenv("LUDMARK_RESOURCES");
    auto key = std::make_pair(r.id, std::string(folder ? folder : ""));
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    std::string text = readPrologBytes(r);
    if (text.size() == r.count) return kept[std::move(key)] = std::move(text);
    unkept = std::move(text);
    return unkept;
}

}  // namespace ludmark
