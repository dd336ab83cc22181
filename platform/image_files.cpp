/*
 * Checks an image, then turns it into the bytes of a file held in one string. BMP is written here
 * field by field; the other three formats pass the raw pixels to a separately loaded module, which
 * sends the finished file back through a callback that appends to the caller's string. The table
 * of module entry points is filled once per process, on the first call that needs it, and is only
 * read afterwards. An empty string is the one failure signal, whatever the cause.
 */
#include "platform/image_files.h"

#include <cmath>
#include <limits>

#include "platform/image_files_module.h"
#include "platform/lazy_library.h"

namespace ludmark::platform {

namespace {

// The signs are tested before the casts, because a negative side would become a huge unsigned
// number. The buffer must match exactly: a 2 by 3 image needs 24 bytes, and the encoders rely on
// that, as they index pixels without further checks.
bool usable(const RgbaImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// The image file module's entry points, loaded on first use; all null when it
// cannot be loaded (said once on the diagnostics stream), and then every
// encoder but BMP answers an empty file.
struct ImageModule {
    LudmarkEncodeTiffLzw tiff = nullptr;
    LudmarkEncodePng png = nullptr;
    LudmarkEncodeGif gif = nullptr;
};

// The static is initialised once even when threads race for it, and a failed load is kept too, so
// the module is not tried again.
const ImageModule& imageModule() {
    static const ImageModule module = [] {
        ImageModule m;
        if (!bindOwnModule(kImageFilesModule, "TIFF, PNG and GIF files cannot be written",
                           [&m](void* handle) {
                               // The results are joined with &= rather than &&, so each pointer is
                               // assigned even after an earlier one was missing. One missing
                               // symbol makes the whole binding fail, and the table is then reset
                               // to nulls.
                               bool complete = bindSymbol(handle, kEncodeTiffLzwSymbol, m.tiff);
                               complete &= bindSymbol(handle, kEncodePngSymbol, m.png);
                               complete &= bindSymbol(handle, kEncodeGifSymbol, m.gif);
                               return complete;
                           }))
            m = ImageModule{};
        return m;
    }();
    return module;
}

// Runs on this side of the module boundary, so the module sees the string only as an opaque
// pointer and never depends on its layout.
void appendBytes(void* sink, const void* data, std::size_t length) {
    static_cast<std::string*>(sink)->append(static_cast<const char*>(data), length);
}

// Resolution in pixels per metre (BMP).
std::uint32_t perMetre(std::int32_t dpi) {
    return dpi > 0 ? static_cast<std::uint32_t>(std::lround(dpi / 0.0254)) : 0;
}

// Low byte first, as BMP requires whatever the host's byte order; bits above the sixteenth are
// dropped.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string encodeTiffLzw(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY) {
    if (!usable(image)) return {};
    const ImageModule& m = imageModule();
    if (m.tiff == nullptr) return {};
    std::string out;
    if (m.tiff(image.pixels.data(), image.width, image.height, dpiX, dpiY, appendBytes, &out) != 1) return {};
    return out;
}

std::string encodePng(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY) {
    if (!usable(image)) return {};
    const ImageModule& m = imageModule();
    if (m.png == nullptr) return {};
    std::string out;
    if (m.png(image.pixels.data(), image.width, image.height, dpiX, dpiY, appendBytes, &out) != 1) return {};
    return out;
}

std::string encodeBmp(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY) {
    if (!usable(image)) return {};
    constexpr std::uint32_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 108;  // BITMAPV4HEADER
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(image.pixels.size());
    const std::uint64_t fileSize = kFileHeader + kInfoHeader + pixelBytes;
    // The header stores the file size in 32 bits. It is summed in 64 bits first, so a larger image
    // is refused instead of wrapping; a 2 by 2 image gives 122 + 16 = 138.
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(fileSize));
    out += "BM";
    put32(out, static_cast<std::uint32_t>(fileSize));
    put32(out, 0);
    put32(out, kFileHeader + kInfoHeader);
    put32(out, kInfoHeader);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom-up rows
    put16(out, 1);                                         // planes
    put16(out, 32);                                        // bits per pixel
    put32(out, 3);                                         // BI_BITFIELDS
    put32(out, static_cast<std::uint32_t>(pixelBytes));
    put32(out, perMetre(dpiX));
    put32(out, perMetre(dpiY));
    put32(out, 0);              // colours used
    put32(out, 0);              // important colours
    put32(out, 0x00FF0000u);    // red mask
    put32(out, 0x0000FF00u);    // green
    put32(out, 0x000000FFu);    // blue
    put32(out, 0xFF000000u);    // alpha
    put32(out, 0x73524742u);    // colour space 'sRGB'
    out.append(36 + 12, '\0');  // end points and gamma (unused with sRGB)
    // Rows go out last to first to match the positive height. At 4 bytes per pixel each row is
    // already a multiple of four, so no padding is needed.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            // Blue comes first because the masks describe a little-endian 32-bit value, whose
            // lowest byte is blue and whose highest is alpha.
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
            out += static_cast<char>(p[3]);
        }
    }
    return out;
}

std::string encodeGif(const RgbaImage& image) {
    if (!usable(image)) return {};
    const ImageModule& m = imageModule();
    if (m.gif == nullptr) return {};
    std::string out;
    if (m.gif(image.pixels.data(), image.width, image.height, appendBytes, &out) != 1) return {};
    return out;
}

}  // namespace ludmark::platform
