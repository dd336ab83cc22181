#include "matrix/eci_text.h"

#include <algorithm>

#include "platform/utf8.h"

namespace ludmark {

EciText eciText(std::string_view data) {
    EciText out;
    out.bytes.assign(data);
    const bool ascii =
        std::all_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return out;
    std::u32string chars;
    if (!platform::decodeUtf8(data, chars)) return out;
    if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return c <= 0xFF; })) {
        out.bytes.clear();
        for (char32_t c : chars) out.bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        out.eci = kEciLatin1;
        return out;
    }
    out.eci = kEciUtf8;
    return out;
}

}  // namespace ludmark
