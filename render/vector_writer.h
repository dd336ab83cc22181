// The vector document writer: one complete document of the current design
// (EPS in the Illustrator dialects, plain or PJL-wrapped PostScript, the
// symbol as a Type 3 font glyph, PDF 1.3) in the dialect of ds.ill and
// ds.purePost, written through the one sink (filRef, render/sink.h).
//
// The caller opens the sink, sets filRef, calls EPSout with the design's
// built symbol and closes the sink:
//   auto sink = OutputSink::toFile(path); filRef = sink.get();
//   EPSout(sink.get(), 0, symbol); filRef = nullptr; bool whole = sink->close();
#pragma once

#include <cstdint>
#include <functional>

#include "symbology/core/design_state.h"
#include "symbology/core/symbol.h"

namespace ludmark {

class OutputSink;

// The PDF bookkeeping (rs.p1, rs.gObjno) and the document's fonts (rs.fontName)
// are in render/render_state.h.

// One complete document into stream (which must be filRef).  symbol is the
// design's built symbol: the header measures it, and each label item is built
// into it again and drawn (it holds the last item's symbol afterwards).
// Returns 0, or 1 when an item could not be rebuilt (the build said why): that
// document lacks its barcode and must not be kept.
int EPSout(OutputSink* stream, std::int32_t mode, GlyphSymbol& symbol);
// The single-code document: EpsStart, EpsPageCode, EpsEnd.  Returns as EPSout.
int EPSoutSingle(OutputSink* stream, std::int32_t mode, GlyphSymbol& symbol);
// Everything up to the page content; the header's box is symbol's.  Returns 0.
int EpsStart(OutputSink* stream, std::int32_t mode, const GlyphSymbol& symbol);
// The page content (each label item, rebuilt into symbol) and the page end.
// Returns 0, or 1 when an item's rebuild was refused (the item is left out).
int EpsPageCode(OutputSink* stream, GlyphSymbol& symbol, std::int32_t flag, double x, double y);
// Runs `draw`, which writes the page content of the document EpsStart began:
// while it draws, its marks tell their ink (render/ink_tracker.h), and the
// page the header left to the ink then settles on it, the content held in
// memory until the page is written before it.  Returns the bytes the page's
// numbers took: an offset taken before them moves on by as many (the PDF
// objects after the page object are moved on here).
std::int64_t drawPageContent(const std::function<void()>& draw);
// Trailer and PJL job end.  Returns 0.
int EpsEnd(OutputSink* stream);
// which 0: the PJL job start; otherwise the job end.
void DrawPostPjl(std::int32_t which);
// The page end.  Returns 0.
int doTrailer();
// The document trailer (for PDF the length object, xref and trailer).  Returns 0.
int DocTrailer(OutputSink* stream);

}  // namespace ludmark
