// Reading the windows' pictures back with zxing-cpp: a preview image or a
// rendered page, put on white paper with a margin around it, as a scanner
// would see it.
#pragma once

#include <QImage>
#include <QPainter>

#include "tests/support/barcode_image.h"

namespace ludmark::windows::test {

inline constexpr int kPaperMargin = 40;

inline ludmark::test::GrayImage grayOf(const QImage& image) {
    QImage flat(image.size() + QSize(2 * kPaperMargin, 2 * kPaperMargin), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(kPaperMargin, kPaperMargin, image);
    }
    const QImage g = flat.convertToFormat(QImage::Format_Grayscale8);
    ludmark::test::GrayImage out{g.width(), g.height(), {}};
    for (int y = 0; y < g.height(); ++y)
        out.pixels.insert(out.pixels.end(), g.constScanLine(y), g.constScanLine(y) + g.width());
    return out;
}

// A grey page (a document cropped to its drawing) with the same white margin.
inline ludmark::test::GrayImage onPaper(const ludmark::test::GrayImage& page) {
    ludmark::test::GrayImage out{page.width + 2 * kPaperMargin, page.height + 2 * kPaperMargin, {}};
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            out.pixels[static_cast<std::size_t>(y + kPaperMargin) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(x + kPaperMargin)] =
                page.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                            static_cast<std::size_t>(x)];
    return out;
}

}  // namespace ludmark::windows::test
