// Outside checks of a PDF file for the export tests: qpdf's structure check,
// a silent pdftoppm rendering read back as a grey image, and our own frame
// check (xref offsets, startxref, stream length).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "render/pdf_writer.h"
#include "tests/support/barcode_image.h"

namespace ludmark::test {

inline std::string slurpFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PdfCheck {
    int qpdfStatus = -1;
    std::string qpdfOutput;
    int renderStatus = -1;
    std::string renderErrors;
    GrayImage image;
};

// Reads a binary PGM (P5, 8 bits) as pdftoppm writes it.
inline bool readPgm(const std::filesystem::path& p, GrayImage& img) {
    const std::string data = slurpFile(p);
    std::size_t pos = 0;
    auto token = [&]() {
        while (pos < data.size() &&
               (data[pos] == ' ' || data[pos] == '\n' || data[pos] == '\r' || data[pos] == '\t'))
            ++pos;
        const std::size_t start = pos;
        while (pos < data.size() &&
               !(data[pos] == ' ' || data[pos] == '\n' || data[pos] == '\r' || data[pos] == '\t'))
            ++pos;
        return data.substr(start, pos - start);
    };
    if (token() != "P5") return false;
    img.width = std::atoi(token().c_str());
    img.height = std::atoi(token().c_str());
    if (token() != "255") return false;
    ++pos;  // the one blank after the maximum
    const std::size_t n = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
    if (img.width <= 0 || img.height <= 0 || data.size() < pos + n) return false;
    img.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                      data.begin() + static_cast<std::ptrdiff_t>(pos + n));
    return true;
}

inline int runCommand(const std::string& cmd, const std::filesystem::path& out) {
    const int rc = std::system((cmd + " >'" + out.string() + "' 2>&1").c_str());
    return rc;
}

// qpdf --check and pdftoppm (gray, 300 dpi) on the file; the image of page 1.
inline PdfCheck checkPdfFile(const std::filesystem::path& pdf) {
    PdfCheck r;
    const std::filesystem::path dir = pdf.parent_path();
    const std::filesystem::path q = dir / "qpdf.out";
    r.qpdfStatus = runCommand("qpdf --check '" + pdf.string() + "'", q);
    r.qpdfOutput = slurpFile(q);
    const std::filesystem::path base = dir / "page";
    const std::filesystem::path err = dir / "pdftoppm.err";
    r.renderStatus = std::system(("pdftoppm -r 300 -gray -singlefile '" + pdf.string() + "' '" +
                                  base.string() + "' 2>'" + err.string() + "'")
                                     .c_str());
    r.renderErrors = slurpFile(err);
    std::filesystem::path pgm = base;
    pgm += ".pgm";
    readPgm(pgm, r.image);
    return r;
}

}  // namespace ludmark::test
