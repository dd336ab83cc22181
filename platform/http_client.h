// One synchronous HTTP GET (libcurl), for the on-line colour look-up.  Only
// "https://" addresses with certificate checks, and "http://" ones only when
// the caller allows them; no other scheme, redirects only within those rules,
// a total time-out and a bound on the answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludmark::platform {

struct HttpOptions {
    long timeoutMilliseconds = 60000;  // the whole request, connecting included
    bool allowPlainHttp = false;       // "http://" (no TLS) only when set
    std::size_t maxBodyBytes = 65536;  // a longer answer is a failure, never cut
};

struct HttpResult {
    bool ok = false;    // a 2xx answer received whole within the bounds
    long status = 0;    // the HTTP status, 0 when none came
    std::string body;   // the answer's bytes (only when ok)
    std::string error;  // why not, for diagnostics
};

HttpResult httpGet(const std::string& url, const HttpOptions& options = {});

// The text with every byte outside the unreserved characters of RFC 3986
// (A-Z a-z 0-9 - . _ ~) written as %XX (upper-case hex); a blank is "%20".
std::string percentEncode(std::string_view text);

}  // namespace ludmark::platform
