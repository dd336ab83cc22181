#include "shell/online_fetch.h"

#include <algorithm>
#include <cstring>

#include "platform/utf8.h"

namespace ludmark {

std::string getFromServerWithURL(std::string_view base, std::string_view query,
                                 const platform::HttpOptions& options) {
    if (base.empty()) return {};
    std::string url(base);
    if (!query.empty()) {
        url += '?';
        url += query;
    }
    platform::HttpResult result = platform::httpGet(url, options);
    if (!result.ok || !platform::isValidUtf8(result.body)) return {};
    return std::move(result.body);
}

char* geturlloc(const char* base, const char* path, const char* query, char* out, std::size_t capacity,
                platform::HttpOptions options) {
    if (!out || capacity == 0) return out;
    out[0] = '\0';
    if (!base || !*base) return out;
    std::string url(base);
    url += '/';
    if (path) url += path;
    if (query) url += query;
    options.maxBodyBytes = std::min(options.maxBodyBytes, capacity - 1);
    const std::string answer = getFromServerWithURL(url, {}, options);
    // A NUL inside the answer would end the text early: the answer is taken
    // as the text before it, the way a reader of the buffer sees it.
    std::memcpy(out, answer.data(), answer.size());
    out[answer.size()] = '\0';
    return out;
}

}  // namespace ludmark
