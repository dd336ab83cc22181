// An export parted into its text and its other marks, as tools/sweep_page.py
// parts it: one copy of the document paints only the text (every glyph
// outline: the text line, the header, the add-on digits, font text and
// built-in characters alike), the other everything else (bars, frames and
// bearer bars, gauges, guard lines, cut marks, the light-margin marks, the
// background).  Both are rendered by Ghostscript and the text's pixels that
// stand on a mark counted.
//
// A painted path (a compound path whole) is told by what only the marks have:
// bars and modules are written with fifteen decimals, frames and boxes follow
// a line-width setting, bearer and end bars, cut marks and brackets are
// stroked, and the gauges and light-margin marks have shapes of their own.
// A paint left out becomes "n", padded to its length, so that a PDF keeps its
// offsets.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/document_lines.h"

namespace ludmark::test {

struct TextAndMarks {
    std::string text;   // the document painting its text alone
    std::string marks;  // the document painting everything else
};
// indicatorsAsText: the light-margin marks drawn as "<" and ">" go with the
// text (held as characters are, half a point from every other mark).
TextAndMarks splitTextAndMarks(const std::string& document, bool indicatorsAsText = false);

// The dark pixels of the text and those of them on a mark, rendered at dpi.
struct TextOnMarks {
    long text = 0;
    long onMarks = 0;
};
// Renders both copies of the EPS, PostScript or PDF file at `path` into the
// folder `work` (Ghostscript, 300 dpi by default); nothing when Ghostscript
// fails or the two pages differ in size.
std::optional<TextOnMarks> textOnMarks(const std::filesystem::path& path, const std::filesystem::path& work,
                                       int dpi = 300);

// The text's dark pixels within `points` of a mark (the marks grown by as
// many whole pixels across and up and down), both copies rendered at dpi:
// a text half a point clear of every mark has none at a little under half
// a point.  Nothing when Ghostscript fails.
std::optional<long> textPixelsNearMarks(const std::filesystem::path& path, const std::filesystem::path& work,
                                        double points, bool indicatorsAsText = false, int dpi = 1200);

// The glyphs of a PDF export's text, each a painted path of its own (a
// character of a line placed one at a time, or a string's outlines whole),
// and the pixels two of them ink both: the text copy is parted once more
// into every other glyph, both rendered at dpi, and the pixels dark in both
// counted.  Two neighbouring glyphs that touch share pixels; glyphs a pixel
// apart do not.  Nothing when the file is no PDF or Ghostscript fails.
struct GlyphsApart {
    long glyphs = 0;
    long shared = 0;
};
std::optional<GlyphsApart> glyphsApart(const std::filesystem::path& pdf, const std::filesystem::path& work,
                                       int dpi = 300);

// The text pixels of an export that stand within `points` of a mark (the
// marks grown by as many whole pixels across, then up and down), both copies
// rendered at dpi; nothing when Ghostscript fails or the pages differ.
std::optional<long> textNearMarks(const std::filesystem::path& path, const std::filesystem::path& work,
                                  double points, int dpi = 1200);

// Where the bars of an EPS or PDF export (every rectangle written with
// fifteen decimals: bars, postal bands, rows, modules) stand against its text
// and its frame (the marks painted after the last of them: a box's or thin
// box's lines, bearer and end bars, cut marks; a gauge's outline is left to
// a render), points, from the numbers the file holds.  A glyph's box holds its control points, so it is never
// smaller than its ink.
struct BarsClearance {
    long bars = 0;
    double textGap = 1e300;   // the least distance between a glyph's box and a bar (0: touching or over)
    double intoFrame = 0.0;   // how far a bar reaches into a frame's line (0: inside its inner edges)
    double frameGap = 1e300;  // the least distance between a glyph's box and a frame's line
};
BarsClearance barsClearance(const std::string& document);

// Renders the first page of the EPS, PostScript or PDF file at `path` into
// `work`; nothing when Ghostscript fails.
std::optional<GreyPage> renderGrey(const std::filesystem::path& path, const std::filesystem::path& work,
                                   int dpi);

}  // namespace ludmark::test
