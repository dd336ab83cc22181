// The on-line fetch against a tiny HTTP server of the test on 127.0.0.1: the
// URL it asks for, the answers it takes, and every way it gives "".
#include "shell/online_fetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"
#include "tests/support/tiny_http_server.h"

namespace ludmark {
namespace {

using test::TinyHttpServer;

// The test server speaks unencrypted HTTP, so nearly every test here passes these options. The
// default of 5,000 ms leaves a slow machine time to answer; the test of the silent server passes
// 300 so that it need not wait that long.
platform::HttpOptions plainHttp(long timeoutMs = 5000) {
    platform::HttpOptions o;
    o.allowPlainHttp = true;
    o.timeoutMilliseconds = timeoutMs;
    return o;
}

TEST(OnlineFetch, EmptyBaseAsksNothing) {
    EXPECT_EQ(getFromServerWithURL("", "q=1", plainHttp()), "");
    // The old content shows that geturlloc writes an empty text itself: a call that left the
    // buffer alone would still read "junk".
    char out[8] = "junk";
    EXPECT_STREQ(geturlloc("", "pana.php?it=", "X", out, sizeof out, plainHttp()), "");
}

TEST(OnlineFetch, UrlOfTheQueryAndOfPathAndQuery) {
    TinyHttpServer server({200, "X<BR>10 20 30 40"});
    EXPECT_EQ(getFromServerWithURL(server.base() + "/x", "q=1", plainHttp()), "X<BR>10 20 30 40");
    char out[64];
    // base() carries no slash at its end, as the "/x" above shows, so geturlloc puts one before
    // "pana.php". "A%20B" goes out as it came: a second encoding would send "A%2520B".
    EXPECT_STREQ(geturlloc(server.base().c_str(), "pana.php?it=", "A%20B", out, sizeof out, plainHttp()),
                 "X<BR>10 20 30 40");
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"GET /x?q=1 HTTP/1.1", "GET /pana.php?it=A%20B HTTP/1.1"}));
}

TEST(OnlineFetch, AnswersThatAreNoAnswer) {
    struct Row {
        int line;
        TinyHttpServer::Reply reply;
        // Size of the caller's buffer with the NUL counted: 16 takes 15 characters, and an answer
        // of 16 is refused whole.
        std::size_t capacity;
        const char* expected;
    } rows[] = {
        {__LINE__, {200, std::string(15, 'a')}, 16, "aaaaaaaaaaaaaaa"},  // just fits with its NUL
        {__LINE__, {200, std::string(16, 'a')}, 16, ""},                 // never cut
        {__LINE__, {404, "X<BR>1 2 3 4"}, 64, ""},
        {__LINE__, {500, "X<BR>1 2 3 4"}, 64, ""},
        {__LINE__, {200, "X\xFF<BR>1 2 3 4"}, 64, ""},  // not UTF-8
        {__LINE__, {200, "caf\xC3\xA9"}, 64, "caf\xC3\xA9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        TinyHttpServer server(r.reply);
        // Holds no NUL at the start, so the rows that expect "" pass only if geturlloc wrote the
        // end itself.
        std::vector<char> out(r.capacity, 'z');
        EXPECT_STREQ(geturlloc(server.base().c_str(), "p", "", out.data(), out.size(), plainHttp()),
                     r.expected);
    }
}

TEST(OnlineFetch, OnlyHttpsUnlessPlainHttpIsAllowed) {
    TinyHttpServer server({200, "answer"});
    const std::string port = std::to_string(server.port());
    // allowPlainHttp keeps its default here, and the next call relies on that default refusing
    // http.
    platform::HttpOptions tlsOnly;
    tlsOnly.timeoutMilliseconds = 500;
    EXPECT_EQ(getFromServerWithURL(server.base(), "", tlsOnly), "");
    // No connection shows that the URL was refused before any traffic, not that a request failed.
    EXPECT_EQ(server.connections(), 0);
    // These are asked with plain HTTP allowed, so that option opens http alone; an address with no
    // scheme is refused too.
    const std::vector<std::string> others = {"ftp://127.0.0.1:" + port + "/", "file:///etc/hostname",
                                             "127.0.0.1:" + port, "gopher://127.0.0.1:" + port + "/"};
    for (const std::string& url : others) {
        SCOPED_TRACE(url);
        EXPECT_EQ(getFromServerWithURL(url, "", plainHttp()), "");
    }
    EXPECT_EQ(server.connections(), 0);
    // https to a server that speaks no TLS: the handshake fails, no answer.
    EXPECT_EQ(getFromServerWithURL("https://127.0.0.1:" + port, "", tlsOnly), "");
    // The same server answers once plain HTTP is allowed, so the empty results above came from the
    // rules and not from a dead server.
    EXPECT_EQ(getFromServerWithURL(server.base(), "", plainHttp()), "answer");
}

TEST(OnlineFetch, UnreachableOrSilentHostsGiveNothing) {
    EXPECT_EQ(getFromServerWithURL("http://127.0.0.1:" + std::to_string(test::closedPort()), "", plainHttp()),
              "");
    TinyHttpServer silent({200, "", true});
    EXPECT_EQ(getFromServerWithURL(silent.base(), "", plainHttp(300)), "");
    // The connection was made, so "" comes from the exchange after it and not from a failed
    // connect.
    EXPECT_EQ(silent.connections(), 1);
}

TEST(OnlineFetch, Utf8AndPercentEncoding) {
    // The invalid rows are a lead byte cut short, an overlong NUL, the surrogate U+D800, a value
    // above U+10FFFF, a byte UTF-8 has no use for, and a continuation byte with no lead.
    struct Utf8Row {
        std::string text;
        bool valid;
    } utf8[] = {{"", true},      {"abc", true},       {"\xC3\xA9", true},      {"\xF0\x9F\x98\x80", true},
                {"\xC3", false}, {"\xC0\x80", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
                {"\xFF", false}, {"a\x80", false}};
    for (const Utf8Row& r : utf8) {
        SCOPED_TRACE(testing::PrintToString(r.text));
        EXPECT_EQ(platform::isValidUtf8(r.text), r.valid);
    }
    // Letters, digits and -._~ stay as they are. Other bytes become %XX one by one, so the two
    // bytes of é give %C3%A9; a space is %20, not '+'.
    struct EncodeRow {
        const char* text;
        const char* encoded;
    } encode[] = {
        {"Reflex Blue U", "Reflex%20Blue%20U"},
        {"A&B#C?D%E/F+G=H", "A%26B%23C%3FD%25E%2FF%2BG%3DH"},
        {"az-._~09", "az-._~09"},
        {"\xC3\xA9\r\n", "%C3%A9%0D%0A"},
    };
    for (const EncodeRow& r : encode) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(platform::percentEncode(r.text), r.encoded);
    }
}

}  // namespace
}  // namespace ludmark
