// A one-page PDF drawn as a bitmap (Poppler): the raster export and the
// preview's drag-out draw the temporary build document at the resolution they
// need.  The page is stretched to exactly the pixel size asked for, each axis
// on its own; what the page does not paint stays clear (alpha 0).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ludmark::platform {

// Pixels row by row from the top, 4 bytes each: red, green, blue and alpha,
// the colour not premultiplied.  A clear pixel is white with alpha 0, so a
// reader that ignores alpha sees a white background.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* at(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
};

class PdfImage {
   public:
    // The first page of the PDF file at path; nothing when the file cannot be
    // read as a PDF with at least one page.  Poppler's own diagnostics are kept
    // off the terminal.
    static std::optional<PdfImage> load(const std::filesystem::path& path);

    // The page's size in points (its media box).
    double width() const { return width_; }
    double height() const { return height_; }

    // The page drawn into widthPx × heightPx pixels, the page scaled by
    // widthPx / width() across and heightPx / height() down.  Edges are not
    // anti-aliased: modules drawn side by side meet without a light seam, and
    // every pixel is a module's colour or clear.  An empty image for a size
    // below 1 pixel, above 30000 pixels a side or 100 million in all, or when
    // Poppler draws nothing.
    RgbaImage render(int widthPx, int heightPx) const;

   private:
    struct Document;
    explicit PdfImage(std::shared_ptr<const Document> document, double width, double height)
        : document_(std::move(document)), width_(width), height_(height) {}

    std::shared_ptr<const Document> document_;
    double width_ = 0.0;
    double height_ = 0.0;
};

}  // namespace ludmark::platform
