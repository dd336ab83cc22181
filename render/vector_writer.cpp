/*
 * Writes one complete document of the current design through the shared sink, in the dialect that
 * ds.ill and ds.purePost select. EPSoutSingle keeps the order the output needs: EpsStart for the
 * header, EpsPageCode run inside drawPageContent for the marks, EpsEnd for the trailer. These
 * steps share their state through the globals ds and rs rather than through arguments, so they
 * cannot be reordered. When the page size depends on the ink, the header leaves its numbers open
 * and they are filled in once the content has been drawn.
 */
#include "render/vector_writer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "dispatch/dispatcher.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/geometry.h"
#include "render/ink_tracker.h"
#include "render/item_drawing.h"
#include "render/outline_paths.h"
#include "render/pdf_writer.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr char kESC = 27;

std::int32_t offset(const OutputSink* s) {
    return s ? static_cast<std::int32_t>(s->position()) : 0;
}

// A bar height of at most 2 mm: the code is set as one line of text.  The
// line is drawn as the outlines its page was measured on, as every other
// text line is: font text would leave the glyphs to the reader's fonts, and
// no reader has the bar font, so a stand-in's descenders and advances left
// the page.
void drawTextLineSymbol(GlyphSymbol& symbol) {
    // A size of 0 becomes 10 only while this line is drawn; the saved value goes back at the end,
    // so the design keeps its 0.
    const std::int32_t keepSize = ds.customTeSize;
    if (ds.customTeSize == 0) ds.customTeSize = 10;
    ds.BW = 0;
    // A refused build leaves the text empty: the page is still laid out and its background
    // painted, but no outline is drawn.
    const bool built = LUDmark(symbol) == 0;
    // The line's page: the header left it to this layout.
    const std::string text = built ? textLineShown() : std::string();
    const TextLineLayout line = layoutTextLine(text, ds.customTeSize);
    settleTextLinePage(line);
    doColour(0);
    if (ds.transpar_ent == 0) {
        doBackColour(3, ds.cyan22, ds.magenta22, ds.yellow22, ds.black22);
        FillPostBox(0, 0, line.width, line.height, 0);
    }
    doColour(3);
    const bool overprint = ds.overPrint == 1 && !isPdf();
    // Switched on only after the background box, so that the glyph outlines alone overprint, and
    // off again below for whatever follows.
    if (overprint) emit("1 O\r");
    if (built) {
        const platform::OutlinePath ink = textLineOutline(text, line.size);
        if (!ink.empty()) epsPath(ink, 1, line.x, line.baseline);
    }
    if (overprint) emit("0 O\r");
    ds.customTeSize = keepSize;
}

}  // namespace

void DrawPostPjl(std::int32_t which) {
    // Both forms open with the PJL escape sequence. The job end repeats it after EOJ: the first
    // one takes the printer out of PostScript so that it reads the EOJ, the second closes the PJL
    // session.
    if (which == 0) {
        emit(std::string(1, kESC) + "%-12345X@PJL JOB\r@PJL ENTER LANGUAGE = POSTSCRIPT \r");
    } else {
        emit(std::string(1, kESC) + "%-12345X@PJL EOJ\r" + std::string(1, kESC) + "%-12345X");
    }
}

int EPSout(OutputSink* stream, std::int32_t mode, GlyphSymbol& symbol) {
    return EPSoutSingle(stream, mode, symbol);
}

int EPSoutSingle(OutputSink* stream, std::int32_t mode, GlyphSymbol& symbol) {
    // The writer builds the design's item again: the build before it told its warnings.
    const RebuildWarningsTold told;
    EpsStart(stream, mode, symbol);
    // Start of the page content, taken before the page numbers are written in front of it; the
    // count drawPageContent returns moves it on. With content starting at 900 and 24 bytes
    // inserted, a becomes 924; if the content then ends at 1500, its length is 576.
    std::int32_t a = offset(stream);
    int refused = 0;
    a += static_cast<std::int32_t>(
        drawPageContent([&] { refused = EpsPageCode(stream, symbol, 1, 0.0, 0.0); }));
    // p1[0] is the content's length and p1[1] its end. doColour(3) comes first so that what it
    // writes is counted, and both must be set before EpsEnd, where the PDF trailer writes the
    // length object.
    if (isPdf()) {
        doColour(3);
        const std::int32_t b = offset(stream);
        rs.p1[0] = b - a;
        rs.p1[1] = b;
    }
    EpsEnd(stream);
    return refused;
}

std::int64_t drawPageContent(const std::function<void()>& draw) {
    // The page waits for the ink of the items as they are drawn: the header
    // left a hole for it, and the body stays in memory until it is filled.
    InkTracker pageInk;
    InkTracker* const outer = rs.ink;
    const bool measured = pageWaitsForInk();
    // A page that does not wait for ink leaves the tracker of the caller in place.
    if (measured) rs.ink = &pageInk;
    draw();
    // Put back before the function ends, because pageInk is a local and rs.ink must not outlive
    // it.
    rs.ink = outer;
    if (measured && rs.gPageInkLog) rs.gPageInkLog->push_back(pageInk.ink());
    const std::int64_t inserted = settlePage(pageInk.ink());
    if (isPdf()) pdfPageSettled(inserted);
    return inserted;
}

int EpsStart(OutputSink* stream, std::int32_t, const GlyphSymbol& symbol) {
    const bool pdf = isPdf();
    // The PJL job start has to be the first bytes of the output, ahead of the header.
    if (ds.purePost >= 2 && !pdf) DrawPostPjl(0);
    if (ds.code == CodeType::kDataBar) ds.non_drawn = 1;
    // Font names left from an earlier document must not count as fonts of this one.
    for (auto& f : rs.fontName) f[0] = 0;
    writeHeader(ds.itRect[3], ds.itRect[2], stream, symbol);
    if (!pdf) {
        bombHeader(0);
        if (!isType3()) {
            // Font definitions belong to the setup section, so they go out before %%EndSetup, and
            // only when a human-readable line will use them.
            if (ds.human == 1) fontDefinitions();
            emit("%%EndSetup\r");
        }
    } else {
        pdfDocumentStart(stream);
    }
    if (ds.ill == VectorDialect::kIlyt) emit("%%Page: 1 1\r");
    // Opens a layer that the LB and %AI5_EndLayer in DocTrailer close; a dialect added here needs
    // its counterpart there.
    if (ds.ill == VectorDialect::kIllustrator5 || ds.ill == VectorDialect::kIlyt)
        emit("%AI5_BeginLayer\r1 1 1 1 0 0 0 79 128 255 Lb\r(Layer 1) Ln\r1 Ap\r2540 Ar\r");
    // Leaves two dictionaries open, $TEST and inside it CharStrings, for the glyph to be defined
    // in; doTrailer closes them. The FontMatrix scale 0.000142 is about 1/7057, the inverse of
    // InvMtx.
    if (isType3())
        emit(
            "/$TEST 23 dict def $TEST begin\r/PaintType 0 def\r/FontType 3 def\r/StrokeWidth 0 def\r"
            "/FontBBox{-3 0 2991 7057}def\r/RefY[-1 0 3528 5292 7056]def\r%/UniqueID 0 def\r"
            "/FontMatrix[0.000142 0 0 0.000142 0 0]def\r/InvMtx[7057 0 0 7057 0 0]def\r"
            "/CharStrings 257 dict def\r/FontName(TEST)def\r/BuildChar{Fog3.1/BuildChar get exec}def\r"
            "/FontInfo 3 dict def FontInfo begin\r/UnderlinePosition 0 def\r/UnderlineThickness 0 def end\r"
            "/Encoding Fog3.1/MacVec get def\rCharStrings begin\r/.notdef{500 0 setcharwidth}def\r");
    return 0;
}

int EpsPageCode(OutputSink* stream, GlyphSymbol& symbol, std::int32_t, double x, double y) {
    // The last index is inclusive: a label with last 0 still draws its one item.
    const std::int32_t last = labelLastIndex();
    int refused = 0;
    for (std::int32_t i = 0; i <= last; ++i) {
        getItemData(i);
        boundDrawingInputs();
        Rect16 page{};
        Rect16 item{ds.itRect[0], ds.itRect[1], ds.itRect[2], ds.itRect[3]};
        Rect16 itemPage{};
        CorrectItemRect(page, item, itemPage);
        if (isTextLineSymbol()) {
            // Its page is its line of text, which the header measured: its
            // marks are no ink of the page.
            InkTracker* const tracking = std::exchange(rs.ink, nullptr);
            drawTextLineSymbol(symbol);
            rs.ink = tracking;
        } else {
            ds.BW = 0;
            // A refused item is left out and the loop goes on; refused is not reset, so a later
            // item that builds does not hide it.
            if (LUDmark(symbol) == 0)
                EPSbcode(stream, symbol, i, itemPage, x, y);
            else
                refused = 1;
        }
    }
    doTrailer();
    return refused;
}

int doTrailer() {
    if (isType3()) {
        // The first end closes CharStrings and the second $TEST, which must be complete before
        // definefont registers it.
        emit(
            "end/EFN[]def\rend systemdict/currentpacking known{false setpacking}if\r"
            "/TEST $TEST definefont pop\r/TEST findfont/EFN get Fog3.1 begin{RF}forall end\r");
        return 0;
    }
    if (!isPdf()) emit("U\r");
    // Dialects 93 and 95 get their %%PageTrailer from DocTrailer, together with the showpage that
    // follows it.
    if (ds.ill <= VectorDialect::kIllustrator88) emit("%%PageTrailer\r");
    return 0;
}

int EpsEnd(OutputSink* stream) {
    DocTrailer(stream);
    // Mirrors the condition in EpsStart, so a job that was opened is also ended, after the
    // document's last line.
    if (ds.purePost >= 2 && !isPdf()) DrawPostPjl(1);
    return 0;
}

int DocTrailer(OutputSink* stream) {
    if (isPdf())
        pdfDocumentEnd(stream);
    else
        emit("%%Trailer\r");
    // Each case shuts down the procedure sets of its own Illustrator dialect; other values add
    // nothing.
    switch (ds.ill) {
        case 1:
            emit("_E end\r");
            break;
        case 88:
            emit(
                "Adobe_Illustrator88 /terminate get exec\rAdobe_pattern /terminate get exec\r"
                "Adobe_customcolor /terminate get exec\rAdobe_cshow /terminate get exec\r"
                "Adobe_packedarray /terminate get exec\r");
            break;
        case 93:
            emit(
                "%%PageTrailer\rgsave annotatepage grestore showpage\r%%Trailer\r"
                "Adobe_Illustrator_AI3 /terminate get exec\rAdobe_pattern_AI3 /terminate get exec\r"
                "Adobe_customcolor /terminate get exec\rAdobe_typography_AI3 /terminate get exec\r"
                "Adobe_cshow /terminate get exec\rAdobe_packedarray /terminate get exec\r");
            break;
        case 95:
        case 25:
            emit(
                "LB\r%AI5_EndLayer--\r%%PageTrailer\rgsave annotatepage grestore showpage\r%%Trailer\r"
                "Adobe_IllustratorA_AI5 /terminate get exec\rAdobe_typography_AI5 /terminate get exec\r"
                "Adobe_level2_AI5 /terminate get exec\r");
            break;
        default:
            break;
    }
    // Shared by both formats: a PDF file and a DSC-conforming PostScript file both end with this
    // line.
    emit("%%EOF\r");
    return 0;
}

}  // namespace ludmark
