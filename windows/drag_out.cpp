/*
 * Makes what a drag out of the preview carries. makeDragPayload builds the design once as a PDF in
 * the support folder, draws the pointer's picture from that page, then takes the data from the
 * build's glyph text, from the PDF's own bytes or from a raster of the page. An empty MIME type
 * means there is nothing to offer, and mimeDataFor turns the finished payload into Qt's object
 * without reading the design.
 */
#include "windows/drag_out.h"

#include <unistd.h>

#include <QMimeData>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/mac_roman.h"
#include "platform/pdf_raster.h"
#include "render/build_cycle.h"
#include "render/raster_export.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"

namespace ludmark::windows {

namespace {

constexpr std::int32_t kPdfDialect = 1115;
// The picture a drag shows under the pointer.
constexpr int kDragPicturePixels = 120;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QImage toQImage(const platform::RgbaImage& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return {};
    // This constructor only wraps the buffer, with rows of four bytes a pixel and no padding (120
    // pixels are 480 bytes). makeDragPayload passes a temporary bitmap, so an image without its
    // own copy would point at freed memory.
    QImage image(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                 QImage::Format_RGBA8888);
    return image.copy();  // own the pixels
}

// The glyph string of the design's last build as plain text: Mac Roman
// decoded, rows on lines.
QByteArray glyphText() {
    std::string glyphs(designSymbol().glyphs());
    // With no NUL in the string, find gives npos and the whole string is kept.
    glyphs = glyphs.substr(0, glyphs.find('\0'));
    std::string text = platform::macRomanToUtf8(glyphs);
    std::replace(text.begin(), text.end(), '\r', '\n');
    return QByteArray::fromStdString(text);
}

}  // namespace

// The kinds that set a MIME type alone leave rasterKind at -1, which makeDragPayload reads as "not
// a raster"; 0 could not serve, being the TIFF encoder.
DragKind dragKindFor(std::int32_t tool) {
    switch (tool) {
        case 1:
            return {QStringLiteral("text/plain")};
        case 2:
        case 3:
            return {QStringLiteral("application/pdf")};
        case 4:
            return {QStringLiteral("image/tiff"), kRasterTiff, 1200, "tif"};
        case 5:
        case 6:
            return {QStringLiteral("image/bmp"), kRasterBmp, 300, "bmp"};
        case 10:
            return {QStringLiteral("image/png"), kRasterPng, 600, "png"};
        case 11:
            return {QStringLiteral("image/gif"), kRasterGif, 600, "gif"};
        default:
            return {};
    }
}

DragPayload makeDragPayload() {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    const std::string path = supportFilePath(kDragFileName);
    ::unlink(path.c_str());

    DragPayload payload;
    // Built as PDF in every kind: the vector kinds are offered as PDF, and the
    // raster kinds are drawn from it.  createBarcodeImage keeps ds.tool and ds.ill.
    if (createBarcodeImage(path.c_str(), 0, ds.tool, kPdfDialect, 0) != 0) return payload;
    const std::optional<platform::PdfImage> page = platform::PdfImage::load(path);
    if (!page) return payload;
    payload.image = toQImage(page->render(kDragPicturePixels, kDragPicturePixels));

    const DragKind kind = dragKindFor(ds.tool);
    payload.mimeType = kind.mimeType;
    if (kind.mimeType.isEmpty()) return payload;
    // The glyphs are those of the build just made, so this has to follow createBarcodeImage.
    if (ds.tool == ExportKind::kGlyphText) {
        payload.data = glyphText();
    } else if (kind.rasterKind < 0) {
        payload.data = QByteArray::fromStdString(readAll(path));
        payload.file = QUrl::fromLocalFile(QString::fromStdString(path));
    } else {
        const std::string rasterPath = supportFilePath((std::string("testcode.") + kind.extension).c_str());
        bool written = false;
        payload.data = QByteArray::fromStdString(
            scaledImageData(*page, kind.dpi, kind.dpi, kind.rasterKind, rasterPath, &written));
        // The bytes are still offered when the file could not be written; only the URL is left
        // out.
        if (written) payload.file = QUrl::fromLocalFile(QString::fromStdString(rasterPath));
    }
    // An unreadable PDF or an encoder that gave nothing ends as "no data", though the picture
    // stays.
    if (payload.data.isEmpty()) payload.mimeType.clear();
    return payload;
}

QMimeData* mimeDataFor(const DragPayload& payload) {
    auto* data = new QMimeData;
    if (payload.mimeType.isEmpty()) return data;
    if (payload.mimeType == QLatin1String("text/plain"))
        data->setText(QString::fromUtf8(payload.data));
    else
        data->setData(payload.mimeType, payload.data);
    if (!payload.file.isEmpty()) data->setUrls({payload.file});
    return data;
}

}  // namespace ludmark::windows
