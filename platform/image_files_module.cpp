// The library side of the image files (libtiff, libpng, giflib), built as a
// module of its own and loaded on first use, so that programs that write no
// raster file never map these libraries and what they pull in
// (platform/lazy_library.h).  Each encoder builds the whole file in memory.
#include "platform/image_files_module.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The multiplication is done in size_t, since the byte offset of a late row in a large image can
// exceed the range of int.
const std::uint8_t* rowAt(const std::uint8_t* rgba, int width, int y) {
    return rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
}

// Resolution in pixels per metre (PNG pHYs).
std::uint32_t perMetre(std::int32_t dpi) {
    // A density that is zero or negative becomes 0; otherwise it is divided by the metres in an
    // inch and rounded, so 300 gives 11811 and 72 gives 2835.
    return dpi > 0 ? static_cast<std::uint32_t>(std::lround(dpi / 0.0254)) : 0;
}

// The encoders below report failure as an empty string, which becomes 0 here without append being
// called. Since append runs only once the file is complete, the receiver never holds part of a
// failed one.
int handOver(const std::string& bytes, LudmarkAppendBytes append, void* sink) {
    if (bytes.empty()) return 0;
    append(sink, bytes.data(), bytes.size());
    return 1;
}

// ---- TIFF: libtiff writing into memory ---------------------------------------------

struct MemoryFile {
    std::string bytes;
    // The next read or write starts here. Seeking may put it beyond the end of bytes, so reading
    // and writing each compare it with the size.
    std::size_t pos = 0;
};

// A short count at the end of the data, or 0 beyond it, tells libtiff how much was really there.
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
    // Grows the file only when the write passes its end. libtiff goes back to fill in offsets it
    // learns late, and such a write must overwrite bytes in place without cutting off what
    // follows. If the position lay beyond the end, resize fills the gap with zeros.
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
    // toff_t is unsigned, so a step backwards arrives as a very large number and the addition
    // wraps round to the intended earlier position.
    f.pos = base + static_cast<std::size_t>(off);
    return static_cast<toff_t>(f.pos);
}

// There is nothing to release: the MemoryFile belongs to encodeTiffLzw, which still needs its
// bytes after TIFFClose has called this.
int tiffClose(thandle_t) {
    return 0;
}
toff_t tiffSize(thandle_t h) {
    return static_cast<toff_t>(static_cast<MemoryFile*>(h)->bytes.size());
}
// Answering 0 says that the file cannot be mapped, so libtiff uses the read and seek callbacks
// instead.
int tiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
void tiffUnmap(thandle_t, void*, toff_t) {}

// Strips of about 64 KiB: LZW restarts at every strip.
std::uint32_t rowsPerStrip(int width) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The division rounds down, so a strip stays within 64 KiB: 1000 pixels make 4000 bytes a row
    // and 16 rows a strip. A row longer than that, such as 20000 pixels with 80000 bytes, would
    // give 0, hence the minimum of one row.
    return static_cast<std::uint32_t>(std::max<std::size_t>(1, 65536 / rowBytes));
}

// ---- PNG: libpng writing into memory ------------------------------------------------

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    // The pointer given to png_set_write_fn comes back here as the output string; libpng calls
    // this many times for one file, so the bytes must be appended.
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
    // Control reaches this branch in two ways: directly when the info struct could not be made, or
    // by a jump from any later libpng call that fails. Both release the structs, and whatever was
    // already written to out is left for the caller to discard.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, ppmX, ppmY, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // The cast only satisfies libpng's signature, which takes non-const rows.
    png_write_rows(png, const_cast<png_bytepp>(rows), height);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- GIF -------------------------------------------------------------------------------

int gifWrite(GifFileType* gif, const GifByteType* data, int n) {
    // UserData is the pointer passed to EGifOpen. Returning the full count tells giflib that the
    // write succeeded; a smaller one would count as an error.
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
    return n;
}

// The last palette slot is reserved for transparency, which leaves indices 0 to 254 for colours.
// The same number therefore serves as the limit on distinct colours.
constexpr int kTransparentIndex = 255;

std::string encodeTiffLzw(const std::uint8_t* rgba, int width, int height, std::int32_t dpiX,
                          std::int32_t dpiY) {
    MemoryFile file;
    // The name is only a label for libtiff's messages; all data goes through the callbacks into
    // file, which must therefore outlive tif.
    TIFF* tif = TIFFClientOpen("image.tif", "w", &file, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                               tiffMap, tiffUnmap);
    if (!tif) return {};
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    // The chain stops at the first tag that is refused, and no row is written then. The tags have
    // to be set before the first scanline, because they fix the layout and the compression of the
    // strips.
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4) &&
              TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip(width)) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpiX)) &&
              TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpiY));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; ok && y < height; ++y) {
        // TIFFWriteScanline takes a non-const buffer, so each row is copied to scratch memory and
        // the caller's pixels stay untouched.
        std::memcpy(row.data(), rowAt(rgba, width, y), rowBytes);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    // TIFFClose returns nothing, so flushing first is what makes a failure in the last strip or
    // the directory visible.
    ok = ok && TIFFFlush(tif) == 1;
    // Closed on success and failure alike, and before the bytes are moved out, since libtiff may
    // still write through the callbacks until then.
    TIFFClose(tif);
    return ok ? std::move(file.bytes) : std::string{};
}

std::string encodePng(const std::uint8_t* rgba, int width, int height, std::int32_t dpiX, std::int32_t dpiY) {
    std::string out;
    // libpng wants a table of row pointers. They point straight into the caller's pixels, so no
    // image data is copied here.
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = rowAt(rgba, width, y);
    if (!writePng(&out, rows.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                  perMetre(dpiX), perMetre(dpiY)))
        return {};
    return out;
}

std::string encodeGif(const std::uint8_t* rgba, int width, int height) {
    // GIF stores its sides as unsigned 16-bit numbers.
    if (width > 65535 || height > 65535) return {};
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Pixels at half coverage or more, composited on white.
    std::vector<GifByteType> red(n), green(n), blue(n);
    std::vector<bool> clear(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        const int a = p[3];
        clear[i] = a < 128;
        // Blends with white in integers, where adding 127 rounds to the nearest value. For c = 100
        // and a = 200 this is (20000 + 14025 + 127) / 255 = 133; at a = 255 the colour comes back
        // unchanged.
        auto onWhite = [a](int c) { return static_cast<GifByteType>((c * a + 255 * (255 - a) + 127) / 255); };
        // Transparent pixels are given plain white, so hidden colour values cannot influence the
        // quantiser, which reads these three planes whole.
        red[i] = clear[i] ? 255 : onWhite(p[0]);
        green[i] = clear[i] ? 255 : onWhite(p[1]);
        blue[i] = clear[i] ? 255 : onWhite(p[2]);
    }

    std::vector<GifByteType> indices(n);
    // Unused entries stay white, including slot 255 when the exact palette is used.
    std::vector<GifColorType> palette(256, GifColorType{255, 255, 255});
    std::unordered_map<std::uint32_t, int> exact;
    bool fits = true;
    // First attempt: number the distinct colours in order of appearance, skipping transparent
    // pixels. It ends as soon as one colour too many turns up.
    for (std::size_t i = 0; i < n && fits; ++i) {
        if (clear[i]) continue;
        const std::uint32_t key = (std::uint32_t{red[i]} << 16) | (std::uint32_t{green[i]} << 8) | blue[i];
        // The map's size before insertion is the next free index, so the first colour gets 0 and
        // the 255th gets 254. A 256th would get 255, the transparent slot, and that is what ends
        // the attempt.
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
        // Asks for at most 255 colours, so the quantiser never assigns index 255. It rewrites
        // indices for every pixel, replacing what the abandoned first attempt left there.
        int colours = kTransparentIndex;
        if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colours,
                              red.data(), green.data(), blue.data(), indices.data(),
                              palette.data()) == GIF_ERROR)
            return {};
    }
    // Has to come after the quantiser, which knows nothing of transparency and gave these pixels
    // an ordinary white-like index.
    for (std::size_t i = 0; i < n; ++i)
        if (clear[i]) indices[i] = kTransparentIndex;

    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (!gif) return {};
    // Selects GIF89a, the version that defines the graphics control extension written below.
    EGifSetGifVersion(gif, true);
    // giflib accepts only a power of two as the size of a colour map, so all 256 entries are
    // passed even if few are used.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = 0;
    gcb.TransparentColor = kTransparentIndex;
    GifByteType extension[4];
    const std::size_t extensionLength = EGifGCBToExtension(&gcb, extension);
    // The control block applies to the image that follows it, so it must be written before the
    // image descriptor.
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength), extension) ==
                   GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                         width) == GIF_OK;
    // The screen descriptor made its own copy of the map, so this one is freed here whether or not
    // the writing succeeded.
    if (map) GifFreeMapObject(map);
    // Closing writes the trailer byte, so its failure spoils the file as well. It is also called
    // after an earlier error, to release gif.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : std::string{};
}

// Only the pointer and the signs can be tested here: the interface passes no buffer length, so the
// caller must guarantee width × height × 4 readable bytes.
bool usable(const std::uint8_t* rgba, int width, int height) {
    return rgba != nullptr && width > 0 && height > 0;
}

}  // namespace

// Nothing may leave these entry points by an exception: the caller is across
// a plain C boundary.
extern "C" __attribute__((visibility("default"))) int ludmark_encode_tiff_lzw(
    const std::uint8_t* rgba, int width, int height, std::int32_t dpiX, std::int32_t dpiY,
    LudmarkAppendBytes append, void* sink) {
    if (!usable(rgba, width, height)) return 0;
    // Allocating the working buffers or the output can throw, and that too becomes the answer 0.
    try {
        return handOver(encodeTiffLzw(rgba, width, height, dpiX, dpiY), append, sink);
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int ludmark_encode_png(const std::uint8_t* rgba, int width,
                                                                         int height, std::int32_t dpiX,
                                                                         std::int32_t dpiY,
                                                                         LudmarkAppendBytes append,
                                                                         void* sink) {
    if (!usable(rgba, width, height)) return 0;
    try {
        return handOver(encodePng(rgba, width, height, dpiX, dpiY), append, sink);
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int ludmark_encode_gif(const std::uint8_t* rgba, int width,
                                                                         int height,
                                                                         LudmarkAppendBytes append,
                                                                         void* sink) {
    if (!usable(rgba, width, height)) return 0;
    try {
        return handOver(encodeGif(rgba, width, height), append, sink);
    } catch (...) {
        return 0;
    }
}
