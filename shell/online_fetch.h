// The on-line fetch of the colour look-up: one synchronous GET whose answer
// body comes back as text, "" on any failure.  The look-up host's address
// and the options (time-out, plain http) are the caller's settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace ludmark {

// The answer to base (empty query) or base "?" query as UTF-8 text.  "" at
// once for an empty base; "" when the request fails, times out, is answered
// with a status outside 2xx, is longer than options.maxBodyBytes or is not
// valid UTF-8.
std::string getFromServerWithURL(std::string_view base, std::string_view query,
                                 const platform::HttpOptions& options = {});

// Fetches base "/" path query (path and query joined as they are, no '?'
// added) and copies the answer, NUL-terminated, into out (capacity bytes).
// An answer that does not fit is no answer: out is then "".  Returns out.
char* geturlloc(const char* base, const char* path, const char* query, char* out, std::size_t capacity,
                platform::HttpOptions options = {});

}  // namespace ludmark
