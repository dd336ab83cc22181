/*
 * Runs Ghostscript or pdftoppm on a document and reduces the resulting grey image to runs, module
 * strings and boxes that a test can compare. The two rasterize functions share runRenderer, which
 * works in a temporary folder that lives for one call. From there isInk is the one place that
 * tells ink from paper; inkBox, scanLine and sampledRows build on it. The box then gives
 * sampledRows its origin, while modulesOfRuns and inkColumns work on runs and rows without the
 * image.
 */
#include "tests/support/raster_scan.h"

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/files.h"
#include "tests/support/raster_files.h"

namespace ludmark::test {

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with the object.
class ScratchDir {
   public:
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer. On failure
    // path_ stays empty, which runRenderer tests before it writes a file.
    ScratchDir() {
        std::string templ = (fs::temp_directory_path() / "ludmark-raster-XXXXXX").string();
        if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

   private:
    fs::path path_;
};

GrayImage runRenderer(std::string_view document, const std::string& inputName, const std::string& command,
                      const std::string& outputName, std::string& errors) {
    ScratchDir dir;
    if (dir.path().empty()) {
        errors = "no temporary folder";
        return {};
    }
    const fs::path in = dir.path() / inputName;
    // The unnamed stream is closed at the end of this statement, so the whole document is on disk
    // before the renderer starts.
    std::ofstream(in, std::ios::binary) << document;
    const fs::path err = dir.path() / "stderr";
    const std::string cmd =
        "cd '" + dir.path().string() + "' && " + command + " >/dev/null 2>'" + err.string() + "'";
    const int rc = std::system(cmd.c_str());
    errors = slurpFile(err);
    if (rc != 0 && errors.empty()) errors = "exit status " + std::to_string(rc);
    // The image is read into the return value before dir is destroyed and the folder goes. A
    // missing or unreadable PNG gives an empty image.
    return readPng(dir.path() / outputName).gray;
}

}  // namespace

GrayImage rasterizeEps(std::string_view document, int dpi, std::string& errors) {
    return runRenderer(document, "in.eps",
                       "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -dGraphicsAlphaBits=1 -dTextAlphaBits=1 "
                       "-sDEVICE=pnggray -r" +
                           std::to_string(dpi) + " -sOutputFile=out.png in.eps",
                       "out.png", errors);
}

GrayImage rasterizePdf(std::string_view document, int dpi, std::string& errors) {
    // With -singlefile the page number is left out of the name, so the root "out" becomes out.png.
    return runRenderer(
        document, "in.pdf",
        "pdftoppm -aa no -aaVector no -gray -png -singlefile -r " + std::to_string(dpi) + " in.pdf out",
        "out.png", errors);
}

bool isInk(const GrayImage& img, int x, int y) {
    // Points outside the image count as paper, so callers may sample past an edge.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
    return img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                      static_cast<std::size_t>(x)] < 128;
}

InkBox inkBox(const GrayImage& img) {
    // Starts inside out, so the first ink pixel sets all four sides and an image without ink stays
    // empty().
    InkBox box{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (isInk(img, x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

std::vector<int> scanLine(const GrayImage& img, int y) {
    // Trims the paper at both ends: paper, ink, ink, paper, ink gives {2, -1, 1}. In a blank row
    // first passes last, and no run is made.
    int first = 0;
    while (first < img.width && !isInk(img, first, y)) ++first;
    int last = img.width - 1;
    while (last >= first && !isInk(img, last, y)) --last;
    std::vector<int> runs;
    for (int x = first; x <= last; ++x) {
        const int sign = isInk(img, x, y) ? 1 : -1;
        if (!runs.empty() && (runs.back() > 0) == (sign > 0))
            runs.back() += sign;
        else
            runs.push_back(sign);
    }
    return runs;
}

int spanOf(const std::vector<int>& runs) {
    int n = 0;
    for (const int r : runs) n += std::abs(r);
    return n;
}

std::string modulesOfRuns(const std::vector<int>& runs, double pixelsPerModule) {
    std::string out;
    for (const int r : runs) {
        // At 11.8 pixels per module a run of 24 gives 2.03, so two modules; a run below half a
        // module rounds to none and disappears.
        const auto n = static_cast<std::size_t>(std::lround(std::abs(r) / pixelsPerModule));
        out.append(n, r > 0 ? '1' : '0');
    }
    return out;
}

std::vector<std::string> sampledRows(const GrayImage& img, const InkBox& box, int columns,
                                     double pixelsPerModule, int minPixelRows) {
    struct Stretch {
        std::string row;
        int height;
    };
    std::vector<Stretch> stretches;
    for (int y = box.top; y <= box.bottom; ++y) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            // With left 10 and 4 pixels per module, column 2 is read at x = 10 + 2.5 * 4 = 20.
            const int x = static_cast<int>(std::floor(box.left + (c + 0.5) * pixelsPerModule));
            row += isInk(img, x, y) ? '1' : '0';
        }
        if (!stretches.empty() && stretches.back().row == row)
            ++stretches.back().height;
        else
            stretches.push_back({std::move(row), 1});
    }
    std::vector<std::string> rows;
    for (const Stretch& s : stretches) {
        if (s.height < minPixelRows) continue;
        // Compared again because dropping a thin stretch can bring two equal rows together: A,
        // thin B, A gives one A.
        if (rows.empty() || rows.back() != s.row) rows.push_back(s.row);
    }
    return rows;
}

std::vector<std::string> withoutRepeats(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        if (out.empty() || out.back() != r) out.push_back(r);
    return out;
}

InkColumns inkColumns(const std::vector<std::string>& rows) {
    InkColumns c{1 << 30, -1};
    for (const auto& r : rows) {
        const auto a = r.find('1');
        if (a == std::string::npos) continue;
        c.first = std::min(c.first, static_cast<int>(a));
        c.last = std::max(c.last, static_cast<int>(r.rfind('1')));
    }
    return c;
}

bool writePng(const GrayImage& img, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_GRAY;
    return png_image_write_to_file(&image, path.c_str(), 0, img.pixels.data(), 0, nullptr) != 0;
}

}  // namespace ludmark::test
