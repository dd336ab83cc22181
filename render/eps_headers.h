// The header of every vector document (first line, document comments, the
// options line, date, proc sets, boxes, custom colour) and the prolog that
// follows "%%EndComments".  The header also fixes the symbol box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fonts.h"
#include "render/ink_tracker.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Writes the header comments through the sink and sets the box of symbol
// (rs.gCodeWidthBox, rs.gCodeHeightBox, render/render_state.h).  right and
// bottom are not used by the single-code document.  Returns 0.
int writeHeader(std::int32_t right, std::int32_t bottom, void* stream, const GlyphSymbol& symbol);
// "%%EndComments\r" and the prolog of the dialect.  Returns 0.
int bombHeader(std::int32_t ignored);

// The page every vector document of the built symbol has, in points: the PDF
// MediaBox and the size of the EPS BoundingBox (a text-line symbol's is its
// line of text).  Reads the design, changes nothing.
struct PageSize {
    double width = 0.0;
    double height = 0.0;
};
PageSize vectorPageSize(const GlyphSymbol& symbol);

// Lays the item out on that page: sets rs.gCodeWidthBox, rs.gCodeHeightBox
// (and rs.gOffset for a 2-D symbol), which the drawing of frames, marks and
// text lines reads.
void layOutPage(const GlyphSymbol& symbol);

// The page a vector document declares (the EPS %%BoundingBox, the PDF
// MediaBox), in points: the laid-out page, from pageBottom() up, grown to
// hold every mark the item draws (a stroke's width included) wherever one
// would stand outside it: in whole points to the left and below, to a
// hundredth of a point to the right and above.
struct PageExtent {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};
// The page's numbers ("left bottom right top", as the EPS BoundingBox and the
// PDF MediaBox write them) into the document being written; when the page
// waits for the drawing's ink, a hole in the document that settlePage fills.
void writePageBox(const PageExtent& page);
// True while the header has left the page to the drawing's ink.
bool pageWaitsForInk();
// The page the header left to the drawing, now that its ink is known: the
// laid-out page grown to hold `ink`, written into the hole (a text line that
// was never drawn: an empty line's page).  Returns the bytes the page's
// numbers took since the header (0 when the page did not wait).
std::int64_t settlePage(const ItemInk& ink);
// The page of the design's symbol as a PDF draws it (the windows' preview and
// their measurements).  Reads the design, changes nothing.
PageExtent vectorPageExtent(const GlyphSymbol& symbol);
// The page the header of the document being written declared.
PageExtent declaredPage();
// The page grown to hold `ink`, as vectorPageExtent grows it.
PageExtent pageHolding(PageExtent page, bool anyInk, double minX, double minY, double maxX, double maxY);

// The lower edge of the page, points: 0, or the whole points below it that a
// negative baseline offset lowers the text line by.  Reads the design.
double pageBottom();

// True when the design is drawn as a line of text instead of bars: a bar
// height above 0 and at most 2 mm, code types other than 30, 31, 37 and the
// two-dimensional ones.
bool isTextLineSymbol();

// The text a text-line symbol shows, read from the design just built: the
// readable text of its data, without control bytes.  (A Code 128 or GS1-128
// build may leave its symbol characters in the main code: its readable text
// is the display copy.)
std::string textLineShown();

// A text-line symbol laid out: its text at the size it is drawn (the text
// size scaled by the magnification), on a page that holds its ink, the
// descenders and any overhang included.  x and baseline place the text.
struct TextLineLayout {
    double size = 0.0;
    double width = 0.0;
    double height = 0.0;
    double x = 0.0;
    double baseline = 0.0;
};
// textPoints: the design's text size (customTeSize, 10 when automatic).
TextLineLayout layoutTextLine(std::string_view text, std::int32_t textPoints);
// The page the header left to a text-line symbol: its line's, written into
// the hole (rs.gCodeWidthBox and rs.gCodeHeightBox become the line's).  Does
// nothing unless the page waits for a text line.
void settleTextLinePage(const TextLineLayout& line);
// The outlines of the text-line symbol's text at sizePt in the text font,
// its baseline's left end at the origin: the ink its page is measured on and
// the drawing writes.
platform::OutlinePath textLineOutline(std::string_view text, double sizePt);

}  // namespace ludmark
