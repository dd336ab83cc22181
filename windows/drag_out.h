// The drag out of the preview: the current code built into "testcode.PDF" of
// the support folder and offered as one item of the export kind's type:
//
//   tool        offered as                              type
//   1           the glyph text (plain text)             text/plain
//   2, 3        the PDF document (every vector kind)    application/pdf
//   4           TIFF at 1200 dpi                        image/tiff
//   5, 6        BMP at 300 dpi                          image/bmp
//   10          PNG at 600 dpi                          image/png
//   11          GIF at 600 dpi                          image/gif
//   0, 7, 8     nothing (the drag carries no data)
//
// Drop targets on Linux mostly take files: the PDF and raster items also
// carry the URL of a file in the support folder that holds those very bytes
// ("testcode.PDF", or "testcode.tif" ... for the raster kinds).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <cstdint>

class QMimeData;

namespace ludmark::windows {

// What a drag offers for an export kind: the MIME type (empty: nothing), and
// for the raster kinds the encoder kind (0 TIFF, 1 PNG, 2 BMP, 3 GIF), its
// resolution and the extension of the file offered beside it.
struct DragKind {
    QString mimeType;
    std::int32_t rasterKind = -1;
    std::int32_t dpi = 0;
    const char* extension = "";
};
DragKind dragKindFor(std::int32_t tool);

struct DragPayload {
    QString mimeType;  // empty: the item carries no data
    QByteArray data;
    QUrl file;     // a file holding exactly data; empty when none
    QImage image;  // the symbol as built (the drag's picture); null when the build failed
};

// Steps of the drag: deletes and rebuilds "testcode.PDF" in the support
// folder (as PDF, whatever the kind's dialect: ds.ill is not changed), then
// makes the item of ds.tool.  A refused build (it shows its own message)
// offers nothing.
DragPayload makeDragPayload();

// The payload as the drag's MIME data (owned by the caller).
QMimeData* mimeDataFor(const DragPayload& payload);

}  // namespace ludmark::windows
