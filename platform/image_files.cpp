#include "platform/image_files.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace ludmark::platform {

namespace {

bool usable(const RgbaImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// Resolution in pixels per metre (BMP, PNG pHYs).
std::uint32_t perMetre(std::int32_t dpi) {
    return dpi > 0 ? static_cast<std::uint32_t>(std::lround(dpi / 0.0254)) : 0;
}

// ---- TIFF: libtiff writing into memory ---------------------------------------------

struct MemoryFile {
    std::string bytes;
    std::size_t pos = 0;
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t n) {
    auto& f = *static_cast<MemoryFile*>(h);
    if (n <= 0 || f.pos >= f.bytes.size()) return 0;
    const std::size_t k = std::min(static_cast<std::size_t>(n), f.bytes.size() - f.pos);
    std::memcpy(buf, f.bytes.data() + f.pos, k);
    f.pos += k;
    return static_cast<tmsize_t>(k);
}

tmsize_t tiffWrite(thandle_t h, void* buf, tmsize_t n) {
    auto& f = *static_cast<MemoryFile*>(h);
    if (n <= 0) return 0;
    const auto k = static_cast<std::size_t>(n);
    if (f.pos + k > f.bytes.size()) f.bytes.resize(f.pos + k);
    std::memcpy(f.bytes.data() + f.pos, buf, k);
    f.pos += k;
    return n;
}

toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
    auto& f = *static_cast<MemoryFile*>(h);
    std::size_t base = 0;
    if (whence == SEEK_CUR)
        base = f.pos;
    else if (whence == SEEK_END)
        base = f.bytes.size();
    f.pos = base + static_cast<std::size_t>(off);
    return static_cast<toff_t>(f.pos);
}

int tiffClose(thandle_t) {
    return 0;
}
toff_t tiffSize(thandle_t h) {
    return static_cast<toff_t>(static_cast<MemoryFile*>(h)->bytes.size());
}
int tiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
void tiffUnmap(thandle_t, void*, toff_t) {}

// Strips of about 64 KiB: LZW restarts at every strip.
std::uint32_t rowsPerStrip(int width) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    return static_cast<std::uint32_t>(std::max<std::size_t>(1, 65536 / rowBytes));
}

// ---- PNG: libpng writing into memory ------------------------------------------------

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void pngFlush(png_structp) {}

// libpng reports its errors by jumping back to the setjmp: nothing in this
// function has a destructor.
[[gnu::noinline]] bool writePng(std::string* out, const png_const_bytep* rows, png_uint_32 width,
                                png_uint_32 height, png_uint_32 ppmX, png_uint_32 ppmY) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, ppmX, ppmY, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows), height);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- GIF -------------------------------------------------------------------------------

int gifWrite(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
    return n;
}

constexpr int kTransparentIndex = 255;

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
    MemoryFile file;
    TIFF* tif = TIFFClientOpen("image.tif", "w", &file, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                               tiffMap, tiffUnmap);
    if (!tif) return {};
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4) &&
              TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip(image.width)) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpiX)) &&
              TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpiY));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; ok && y < image.height; ++y) {
        std::memcpy(row.data(), image.at(0, y), rowBytes);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    ok = ok && TIFFFlush(tif) == 1;
    TIFFClose(tif);
    return ok ? std::move(file.bytes) : std::string{};
}

std::string encodePng(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY) {
    if (!usable(image)) return {};
    std::string out;
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) rows[static_cast<std::size_t>(y)] = image.at(0, y);
    if (!writePng(&out, rows.data(), static_cast<png_uint_32>(image.width),
                  static_cast<png_uint_32>(image.height), perMetre(dpiX), perMetre(dpiY)))
        return {};
    return out;
}

std::string encodeBmp(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY) {
    if (!usable(image)) return {};
    constexpr std::uint32_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 108;  // BITMAPV4HEADER
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(image.pixels.size());
    const std::uint64_t fileSize = kFileHeader + kInfoHeader + pixelBytes;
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
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
            out += static_cast<char>(p[3]);
        }
    }
    return out;
}

std::string encodeGif(const RgbaImage& image) {
    if (!usable(image) || image.width > 65535 || image.height > 65535) return {};
    const std::size_t n = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // Pixels at half coverage or more, composited on white.
    std::vector<GifByteType> red(n), green(n), blue(n);
    std::vector<bool> clear(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.pixels[i * 4];
        const int a = p[3];
        clear[i] = a < 128;
        auto onWhite = [a](int c) { return static_cast<GifByteType>((c * a + 255 * (255 - a) + 127) / 255); };
        red[i] = clear[i] ? 255 : onWhite(p[0]);
        green[i] = clear[i] ? 255 : onWhite(p[1]);
        blue[i] = clear[i] ? 255 : onWhite(p[2]);
    }

    std::vector<GifByteType> indices(n);
    std::vector<GifColorType> palette(256, GifColorType{255, 255, 255});
    std::unordered_map<std::uint32_t, int> exact;
    bool fits = true;
    for (std::size_t i = 0; i < n && fits; ++i) {
        if (clear[i]) continue;
        const std::uint32_t key = (std::uint32_t{red[i]} << 16) | (std::uint32_t{green[i]} << 8) | blue[i];
        auto [it, added] = exact.try_emplace(key, static_cast<int>(exact.size()));
        if (added) {
            if (it->second >= kTransparentIndex) {
                fits = false;
                break;
            }
            palette[static_cast<std::size_t>(it->second)] = GifColorType{red[i], green[i], blue[i]};
        }
        indices[i] = static_cast<GifByteType>(it->second);
    }
    if (!fits) {
        int colours = kTransparentIndex;
        if (GifQuantizeBuffer(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                              &colours, red.data(), green.data(), blue.data(), indices.data(),
                              palette.data()) == GIF_ERROR)
            return {};
    }
    for (std::size_t i = 0; i < n; ++i)
        if (clear[i]) indices[i] = kTransparentIndex;

    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    bool ok = map != nullptr && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = 0;
    gcb.TransparentColor = kTransparentIndex;
    GifByteType extension[4];
    const std::size_t extensionLength = EGifGCBToExtension(&gcb, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength), extension) ==
                   GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height; ++y)
        ok = EGifPutLine(gif,
                         indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                         image.width) == GIF_OK;
    if (map) GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : std::string{};
}

}  // namespace ludmark::platform
