/*
 * Fetches text over HTTP and gives back only bodies that are well-formed UTF-8. geturlloc joins
 * the URL and fits the reply into a caller's buffer; it goes through getFromServerWithURL, which
 * makes the request and runs isValidUtf8 over the body. A failed request or a refused body ends as
 * an empty text, so a caller cannot tell either from an empty reply.
 */
#include "app/online_fetch.h"

#include <algorithm>
#include <cstring>

namespace ludmark {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0, min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;  // cut short
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // min rejects overlong forms: C0 AF decodes to 0x2F, below the 0x80 where two-byte forms
        // start. E2 82 AC gives 2, then 0x82, then 0x20AC, which passes.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string getFromServerWithURL(std::string_view base, std::string_view query,
                                 const platform::HttpOptions& options) {
    if (base.empty()) return {};
    std::string url(base);
    if (!query.empty()) {
        url += '?';
        url += query;
    }
    platform::HttpResult result = platform::httpGet(url, options);
    if (!result.ok || !isValidUtf8(result.body)) return {};
    // A member of a local is not moved implicitly: without std::move the body would be copied.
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
    // Appended as it stands, so query has to bring its own '?'.
    if (query) url += query;
    // The memcpy below has no bound of its own; this cap leaves one byte for the NUL.
    options.maxBodyBytes = std::min(options.maxBodyBytes, capacity - 1);
    const std::string answer = getFromServerWithURL(url, {}, options);
    // A NUL inside the answer would end the text early: the answer is taken
    // as the text before it, the way a reader of the buffer sees it.
    std::memcpy(out, answer.data(), answer.size());
    out[answer.size()] = '\0';
    return out;
}

}  // namespace ludmark
