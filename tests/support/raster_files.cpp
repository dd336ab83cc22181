/*
 * Turns TIFF, PNG, BMP and GIF files into one record of straight RGBA pixels, top row first,
 * however the format stores them. readRaster looks at the first bytes and hands over to one
 * reader. That reader sets the size and rgba, then calls finish, which derives the grey and the
 * coverage and sets ok, so finish has to come last. Errors leave through failed, with ok still
 * false and the size 0. TIFF and GIF are opened by path through their libraries, while PNG and BMP
 * are decoded from bytes in memory.
 */
#include "tests/support/raster_files.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/files.h"

namespace ludmark::test {

namespace {

// Reads a little-endian number, highest byte first: the hex bytes 36 00 00 00 give 54. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended over the higher bits.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Fills gray and alpha from straight RGBA.
void finish(RasterFile& r) {
    const std::size_t n = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    r.gray.width = r.width;
    r.gray.height = r.height;
    r.gray.pixels.resize(n);
    r.alpha.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &r.rgba[i * 4];
        const int a = p[3];
        const int lum = (p[0] + p[1] + p[2]) / 3;
        // Blends onto white: black at alpha 128 gives 255 * 127 / 255 = 127, and alpha 0 gives 255
        // whatever the colour bytes hold.
        r.gray.pixels[i] = static_cast<std::uint8_t>((lum * a + 255 * (255 - a)) / 255);
        r.alpha[i] = p[3];
    }
    r.ok = true;
}

RasterFile failed(std::string why) {
    RasterFile r;
    r.error = std::move(why);
    return r;
}

// Extracts one channel with its mask (BMP bit fields).
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // An absent mask reads as full value, which makes pixels without an alpha mask opaque. It also
    // keeps a zero max out of the division below.
    if (mask == 0) return 255;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    // Scales the field to 0..255: mask 0x3FF00000 has shift 20 and max 1023, so a field of 512
    // gives 127. An 8-bit field comes out unchanged.
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

RasterFile readTiff(const std::filesystem::path& file) {
    TIFF* tif = TIFFOpen(file.c_str(), "r");
    if (!tif) return failed("libtiff cannot open it");
    RasterFile r;
    std::uint32_t w = 0, h = 0;
    std::uint16_t compression = 0, unit = RESUNIT_INCH;
    // A tag missing from the file leaves its variable as set here, so a TIFF without resolution
    // reports 0 dpi.
    float xres = 0, yres = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    r.dpiX = xres * perInch;
    r.dpiY = yres * perInch;
    r.compression = compression == COMPRESSION_LZW    ? "LZW"
                    : compression == COMPRESSION_NONE ? "none"
                                                      : "other";
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(w) * h);
    const int read = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    if (!read) return failed("libtiff cannot read the pixels");
    r.rgba.resize(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        // libtiff hands back premultiplied (associated) alpha.
        const std::uint32_t p = raster[i];
        const int a = static_cast<int>(TIFFGetA(p));
        const std::uint32_t c[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
        // Undoes the multiplication by alpha: 64 at alpha 128 gives 127. Alpha 0 would divide by
        // zero and has no colour to recover, so it becomes white; the cap covers a channel larger
        // than its alpha.
        for (int k = 0; k < 3; ++k)
            r.rgba[i * 4 + static_cast<std::size_t>(k)] =
                a == 0 ? 255
                       : static_cast<std::uint8_t>(
                             std::min<std::uint32_t>(255, c[k] * 255 / static_cast<std::uint32_t>(a)));
        r.rgba[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    finish(r);
    return r;
}

RasterFile readPng(const std::filesystem::path& file) {
    const std::string bytes = slurpFile(file);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return failed("libpng cannot read it");
    // Set between the two read calls so that libpng converts to 8-bit RGBA; PNG_IMAGE_SIZE depends
    // on the format too.
    image.format = PNG_FORMAT_RGBA;
    RasterFile r;
    r.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, r.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return failed("libpng cannot read the pixels");
    }
    r.width = static_cast<int>(image.width);
    r.height = static_cast<int>(image.height);
    // The pHYs chunk, if any: pixels per unit and the unit (1: metre).
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = be32(bytes, at);
        if (bytes.compare(at + 4, 4, "pHYs") == 0 && length == 9 && bytes[at + 16] == 1) {
            r.dpiX = be32(bytes, at + 8) * 0.0254;
            r.dpiY = be32(bytes, at + 12) * 0.0254;
        }
        at += 12 + length;
    }
    finish(r);
    return r;
}

RasterFile readBmp(const std::filesystem::path& file) {
    const std::string b = slurpFile(file);
    // 54 bytes cover the 14-byte file header and a 40-byte info header, so the fixed fields below
    // lie inside the string.
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return failed("no BMP header");
    RasterFile r;
    const std::uint32_t offset = le(b, 10, 4);
    const std::uint32_t header = le(b, 14, 4);
    const auto width = static_cast<std::int32_t>(le(b, 18, 4));
    const auto height = static_cast<std::int32_t>(le(b, 22, 4));
    const std::uint32_t bpp = le(b, 28, 2);
    const std::uint32_t compression = le(b, 30, 4);
    r.dpiX = le(b, 38, 4) * 0.0254;
    r.dpiY = le(b, 42, 4) * 0.0254;
    if (width <= 0 || height == 0 || (bpp != 24 && bpp != 32)) return failed("unsupported BMP layout");
    // Uncompressed pixels are stored blue, green, red, which puts blue in the low byte of a
    // little-endian read. The alpha mask of 0 ignores the fourth byte of 32-bit pixels.
    std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    if (compression == 3) {
        if (header < 52 || b.size() < 14 + 52) return failed("bit fields without masks");
        for (int k = 0; k < 3; ++k) masks[k] = le(b, 54 + 4 * static_cast<std::size_t>(k), 4);
        if (header >= 56) masks[3] = le(b, 66, 4);
    } else if (compression != 0) {
        return failed("compressed BMP");
    }
    r.width = width;
    r.height = height < 0 ? -height : height;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (120 +
    // 31) / 32 * 4 gives 16.
    const std::size_t stride =
        ((static_cast<std::size_t>(bpp) * static_cast<std::size_t>(width) + 31) / 32) * 4;
    if (b.size() < offset + stride * static_cast<std::size_t>(r.height))
        return failed("BMP pixels cut short");
    r.rgba.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4);
    for (int y = 0; y < r.height; ++y) {
        // With a positive height the file's first row is the bottom one, so y = 0 reads row
        // r.height - 1.
        const int fileRow = height > 0 ? r.height - 1 - y : y;
        const std::size_t row = offset + static_cast<std::size_t>(fileRow) * stride;
        for (int x = 0; x < r.width; ++x) {
            std::uint8_t* out = &r.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) +
                                         static_cast<std::size_t>(x)) *
                                        4];
            const std::uint32_t pixel =
                le(b, row + static_cast<std::size_t>(x) * (bpp / 8), static_cast<int>(bpp / 8));
            for (int k = 0; k < 3; ++k) out[k] = channel(pixel, masks[k]);
            out[3] = channel(pixel, masks[3]);
        }
    }
    finish(r);
    return r;
}

RasterFile readGif(const std::filesystem::path& file) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif) return failed("giflib cannot open it");
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        DGifCloseFile(gif, &error);
        return failed("giflib cannot read it");
    }
    RasterFile r;
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    // Set before the call because a file without a graphics control block leaves gcb alone, and
    // the zero of the initialiser would make colour index 0 transparent.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    r.width = gif->SWidth;
    r.height = gif->SHeight;
    // The canvas has the size of the logical screen and starts opaque white, so parts outside the
    // first image stay white.
    r.rgba.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4, 255);
    const int w = image.ImageDesc.Width, h = image.ImageDesc.Height;
    for (int y = 0; y < h && map; ++y) {
        for (int x = 0; x < w; ++x) {
            const int index = image.RasterBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                               static_cast<std::size_t>(x)];
            const int px = x + image.ImageDesc.Left, py = y + image.ImageDesc.Top;
            if (px >= r.width || py >= r.height) continue;
            std::uint8_t* out = &r.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(r.width) +
                                         static_cast<std::size_t>(px)) *
                                        4];
            if (index == gcb.TransparentColor) {
                out[3] = 0;
                continue;
            }
            const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
            out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue;
        }
    }
    // image and map point into gif, so it is closed after the last pixel is copied.
    DGifCloseFile(gif, &error);
    finish(r);
    return r;
}

RasterFile readRaster(const std::filesystem::path& file) {
    const std::string head = slurpFile(file).substr(0, 4);
    if (head.compare(0, 2, "II") == 0 || head.compare(0, 2, "MM") == 0) return readTiff(file);
    if (head.compare(0, 4, "\x89PNG") == 0) return readPng(file);
    if (head.compare(0, 2, "BM") == 0) return readBmp(file);
    if (head.compare(0, 3, "GIF") == 0) return readGif(file);
    return failed("unknown raster format");
}

}  // namespace ludmark::test
