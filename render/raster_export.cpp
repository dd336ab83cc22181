/*
 * Turns the current code into a bitmap file by building it as a temporary PDF, loading that page,
 * drawing it in pixels and encoding them. writeRasterFile runs the steps in this order and leaves
 * drawing, encoding and storing to scaledImageData. The reason for a failed write travels in
 * errno, so nothing that may change errno belongs between the write and the return.
 */
#include "render/raster_export.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/image_files.h"
#include "render/build_cycle.h"
#include "render/file_names.h"
#include "render/sink.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"

namespace ludmark {

namespace {

// False, with errno saying why, when the file could not be written whole.
bool writeWhole(const std::string& path, const std::string& bytes) {
    std::unique_ptr<OutputSink> sink = OutputSink::toFile(path);
    if (sink->ok()) sink->write(bytes);
    // The result of close decides success, so it is called even when the sink did not open.
    if (sink->close()) return true;
    errno = sink->error();
    return false;
}

}  // namespace

std::int32_t rasterPixels(double sidePoints, std::int32_t dpi) {
    // The negated test also turns away NaN. At 100000 dpi, 1e6 points make about 1.39e9 pixels,
    // which still fits 32 bits.
    if (!(sidePoints > 0.0) || dpi <= 0 || sidePoints > 1e6) return 0;
    // A side of 100.9 points at 300 dpi counts as 100 and gives 417 pixels; one under a point
    // gives 0.
    return static_cast<std::int32_t>(std::lround(dpi / 72.0 * std::trunc(sidePoints)));
}

std::string scaledImageData(const platform::PdfImage& image, std::int32_t dpiX, std::int32_t dpiY,
                            std::int32_t kind, std::string_view path, bool* written) {
    if (written) *written = false;
    if (kind < kRasterTiff || kind > kRasterGif) return {};
    const platform::RgbaImage bitmap =
        image.render(rasterPixels(image.width(), dpiX), rasterPixels(image.height(), dpiY));
    std::string data;
    switch (kind) {
        case kRasterTiff:
            data = platform::encodeTiffLzw(bitmap, dpiX, dpiY);
            break;
        case kRasterPng:
            data = platform::encodePng(bitmap, dpiX, dpiY);
            break;
        case kRasterBmp:
            data = platform::encodeBmp(bitmap, dpiX, dpiY);
            break;
        default:
            data = platform::encodeGif(bitmap);
            break;
    }
    // errno tells why a file was not written; 0 when it was not for the file.
    errno = 0;
    if (!data.empty() && !path.empty()) {
        const bool whole = writeWhole(std::string(path), data);
        if (written) *written = whole;
    }
    // The data is returned even when the write failed; only *written and errno tell.
    return data;
}

bool writeRasterFile(const std::string& path, std::int32_t kind, std::int32_t dpi) {
    if (path.empty() || kind < kRasterTiff || kind > kRasterGif) return false;
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    const std::string temp = supportFilePath(kRasterFileName);
    // A build that is refused leaves no file behind, so the previous raster
    // export's symbol can never be taken for this code.
    ::unlink(temp.c_str());
    // Clears what the unlink or the build may have left in errno.
    const auto notForTheFile = [] {
        errno = 0;
        return false;
    };
    if (createBarcodeImage(temp.c_str(), 0, ExportKind::kVector, VectorDialect::kPdf, 1) != 0)
        return notForTheFile();
    const std::optional<platform::PdfImage> image = platform::PdfImage::load(temp);
    if (!image) return notForTheFile();
    bool written = false;
    scaledImageData(*image, dpi, dpi, kind, path, &written);
    return written;
}

void sendImageToFile(const unsigned char* path, std::int32_t kind, double dpi) {
    if (!path || !std::isfinite(dpi) || dpi < 1.0 || dpi > 100000.0) return;
    // Skips the length byte without using it: the text ends at its NUL or the buffer limit.
    const char* text = reinterpret_cast<const char*>(path + 1);
    writeRasterFile(std::string(text, strnlen(text, kNewFileBufferSize - 1)), kind,
                    static_cast<std::int32_t>(dpi));
}

}  // namespace ludmark
