/*
 * Moves text in and out of fixed buffers and converts numbers to and from text. Writers cut to the
 * room left, terminate the result and return whether everything fitted; appendText and
 * copyUtf8Text finish through copyText, and pstrAppend through pstrSet. A buffer too small for its
 * terminator is left alone.
 */
#include "shell/text_buffer.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "platform/utf8.h"

namespace ludmark {

bool copyText(std::span<char> buf, std::string_view text) {
    if (buf.empty()) return text.empty();
    const std::size_t room = buf.size() - 1;
    const std::size_t n = text.size() < room ? text.size() : room;
    // memmove, because text may be a view into buf itself.
    if (n) std::memmove(buf.data(), text.data(), n);
    buf[n] = '\0';
    return n == text.size();
}

bool copyUtf8Text(std::span<char> buf, std::string_view text) {
    if (buf.empty()) return text.empty();
    const std::size_t n = platform::utf8PrefixLength(text, buf.size() - 1);
    copyText(buf, text.substr(0, n));
    return n == text.size();
}

std::string_view textOf(std::span<const char> buf) {
    const void* nul = std::memchr(buf.data(), 0, buf.size());
    const std::size_t n =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buf.data()) : buf.size();
    return {buf.data(), n};
}

bool appendText(std::span<char> buf, std::string_view text) {
    if (buf.empty()) return text.empty();
    const std::size_t used = textOf(buf).size();
    if (used >= buf.size()) {  // no NUL at all: repair by cutting the last byte
        buf[buf.size() - 1] = '\0';
        return text.empty();
    }
    // Starting at the old NUL lets copyText overwrite it: with "abc" in 8 bytes, 5 remain, so 4
    // more characters fit.
    return copyText(buf.subspan(used), text);
}

bool pstrSet(std::span<unsigned char> p, std::string_view text) {
    if (p.size() < 2) return false;
    // One byte goes to the length and one to the NUL. The cap of 255 is the most the length byte
    // can hold.
    std::size_t room = p.size() - 2;
    if (room > 255) room = 255;
    const std::size_t n = text.size() < room ? text.size() : room;
    if (n) std::memcpy(p.data() + 1, text.data(), n);
    p[0] = static_cast<unsigned char>(n);
    p[n + 1] = 0;
    return n == text.size();
}

std::string_view pstrView(std::span<const unsigned char> p) {
    if (p.empty()) return {};
    std::size_t n = p[0];
    // A length byte larger than the buffer is cut back to the bytes present.
    if (n + 1 > p.size()) n = p.size() - 1;
    return {reinterpret_cast<const char*>(p.data() + 1), n};
}

bool pstrAppend(std::span<unsigned char> p, std::string_view text) {
    // Joined in a separate string because the view points into p, which pstrSet overwrites.
    std::string joined(pstrView(p));
    joined.append(text);
    return pstrSet(p, joined);
}

std::string formatFixed(double v, int decimals) {
    // The widest double in fixed form has 309 integer digits: room for them
    // and for the decimals, so that no value ever comes out as "0".
    decimals = decimals < 0 ? 0 : decimals > 60 ? 60 : decimals;
    // Sign, 309 digits, point and 60 decimals need 371 bytes.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

std::string formatGeneral(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

std::string formatInt(long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

namespace {
std::string_view skipBlanks(std::string_view t) {
    while (!t.empty() && isSpace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    return t;
}
}  // namespace

bool parseDouble(std::string_view text, double& out) {
    text = skipBlanks(text);
    // from_chars accepts a minus sign but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc();
}

bool parseInt(std::string_view text, long long& out) {
    text = skipBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // Trailing text is ignored: "12 mm" gives 12. On failure, overflow included, out keeps its old
    // value.
    return r.ec == std::errc();
}

}  // namespace ludmark
