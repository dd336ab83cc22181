/*
 * Fetches one address with a blocking GET through libcurl, bound at run time, and percent-encodes
 * text for use in addresses. httpGet checks the scheme before libcurl is touched, takes the
 * function table shared by the process, and sets up a handle for that one request while collect
 * gathers the body under a limit. The outcome is judged in order: answer too long, transfer
 * failed, status outside 2xx. Only when none applies is the body handed over; otherwise the result
 * carries an error text.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/lazy_library.h"

namespace ludmark::platform {

namespace {

// What collect shares with httpGet. tooLong tells a stop made by collect from other transfer
// failures, which libcurl also reports as an error code.
struct Download {
    std::string body;
    std::size_t limit = 0;
    bool tooLong = false;
};

// libcurl calls this once per piece of the body, possibly many times; returning anything but the
// piece's size aborts the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& d = *static_cast<Download*>(user);
    const std::size_t n = size * count;
    // With a limit of 65536 and 65000 bytes held, a piece of 536 still fits, while one of 600 is
    // refused whole.
    if (d.body.size() + n > d.limit) {
        d.tooLong = true;
        return 0;  // stops the transfer
    }
    d.body.append(data, n);
    return n;
}

// Only text is folded to lower case, and only A to Z ('H' 72 + 32 = 'h' 104), so prefix must be
// given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

// libcurl, loaded at the first look-up (platform/lazy_library.h); the
// functions stay null when it cannot be loaded, and error says why.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    // Variadic, as in libcurl, so the compiler does not convert arguments to the option's type:
    // numeric options need a long, hence 1L and not 1.
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    std::string error;
    // Must cover every pointer, since the calls made after this test do not check them one by one.
    bool ready() const {
        return globalInit && easyInit && easyCleanup && easySetopt && easyPerform && easyGetinfo &&
               easyStrerror;
    }
};

// The static initialiser runs once even with several threads, so global initialisation comes
// before any handle is made. A failed load is kept as well and not tried again.
const Curl& curlOnce() {
    static const Curl curl = [] {
        Curl c;
        void* handle = systemLibrary("libcurl.so.4", &c.error);
        bindSymbol(handle, "curl_global_init", c.globalInit);
        bindSymbol(handle, "curl_easy_init", c.easyInit);
        bindSymbol(handle, "curl_easy_cleanup", c.easyCleanup);
        bindSymbol(handle, "curl_easy_setopt", c.easySetopt);
        bindSymbol(handle, "curl_easy_perform", c.easyPerform);
        bindSymbol(handle, "curl_easy_getinfo", c.easyGetinfo);
        bindSymbol(handle, "curl_easy_strerror", c.easyStrerror);
        // A load error already recorded is kept; the general text serves only when the library
        // loaded but a function is absent.
        if (c.ready())
            c.globalInit(CURL_GLOBAL_DEFAULT);
        else if (c.error.empty())
            c.error = "libcurl.so.4 lacks a function this program calls";
        return c;
    }();
    return curl;
}

}  // namespace

HttpResult httpGet(const std::string& url, const HttpOptions& options) {
    HttpResult result;
    const bool https = startsWithNoCase(url, "https://");
    const bool http = startsWithNoCase(url, "http://");
    if (!https && !(http && options.allowPlainHttp)) {
        result.error = http ? "plain http is not allowed" : "only http and https addresses are asked";
        return result;
    }
    const Curl& api = curlOnce();
    if (!api.ready()) {
        result.error = "no HTTP client: " + api.error;
        return result;
    }
    // The deleter frees the handle on every return below.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api.easyInit(), api.easyCleanup);
    if (!curl) {
        result.error = "no HTTP client";
        return result;
    }
    Download download;
    download.limit = options.maxBodyBytes;
    // Set twice below, because libcurl keeps the schemes for the first request and those for
    // redirects as separate options.
    const char* protocols = options.allowPlainHttp ? "http,https" : "https";
    CURL* c = curl.get();
    api.easySetopt(c, CURLOPT_URL, url.c_str());
    api.easySetopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    api.easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    api.easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(c, CURLOPT_MAXREDIRS, 3L);
    // The first checks the certificate's chain, the second that the certificate names the host
    // asked; neither replaces the other.
    api.easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Zero would mean no time limit to libcurl, so zero and negative values become 60 seconds.
    api.easySetopt(c, CURLOPT_TIMEOUT_MS,
                   options.timeoutMilliseconds > 0 ? options.timeoutMilliseconds : 60000L);
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    api.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(c, CURLOPT_USERAGENT, "ludmark");
    api.easySetopt(c, CURLOPT_WRITEFUNCTION, collect);
    api.easySetopt(c, CURLOPT_WRITEDATA, &download);
    const CURLcode code = api.easyPerform(c);
    // Read before the outcome is judged, so a failure keeps its status too: a 404 gives status 404
    // with ok false and an empty body.
    api.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    // Tested first, because the stop by collect also makes code an error, whose general text would
    // hide the real reason.
    if (download.tooLong) {
        result.error = "the answer is longer than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = api.easyStrerror(code);
    } else if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(download.body);
    }
    return result;
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two groups. A slash is encoded
// too, which makes this fit for parts of an address, not a whole one.
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // char may be signed; without the cast a byte above 127 could give a negative index into
        // kHex.
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first: a slash, 0x2F, gives 2 and 15, so "%2F".
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace ludmark::platform
