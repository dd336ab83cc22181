// Everything the drawing and the export keep from one call to the next, in one
// record, so that one reset puts all of it back.  The fields keep the names
// the drawing has always used (filRef, gxyy, p1 ...); there is exactly one
// instance, `rs`, beside the design `ds`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "render/sink.h"
#include "symbology/core/design_state.h"

namespace ludmark {

struct PlacedCharacter;
struct PlacedString;
struct DrawnGlyph;
struct HandSizeReport;
class InkTracker;
struct ItemInk;

// What a measuring pass saw of the symbol it drew: the postal bands' extent
// and the ink of the outline strings drawn after them (the text line); the
// shortest main bar of a one-row symbol, as a header's ink left it.
struct DrawnExtent {
    bool bands = false;
    double bandsBottom = 0.0, bandsTop = 0.0;
    std::vector<platform::Bounds> lineInk;
    bool bars = false;
    double shortestBar = 0.0;  // points
};

inline constexpr std::size_t kFontListSize = 16;

// Text orientation; the angle (degrees) is always 0 in this program.
struct TextOrientation {
    double angle = 0.0;
};

struct RenderState {
    // --- The document being written (render/sink.h, render/vector_writer.h) ---
    // Set by whoever opens the sink, for the length of one EPSout call; null otherwise.
    OutputSink* filRef = nullptr;
    // The PDF bookkeeping: content length and end (slots 0, 1) and the offsets
    // of the objects (slots 2 to 7); gObjno is the number of the next object.
    std::int32_t p1[8] = {};
    std::int32_t gObjno = 0;
    // The fonts the document uses; emptied at the start of every document.
    PString fontName[kFontListSize] = {};

    // --- The header (render/eps_headers.h) ---
    // The symbol box in points, set by writeHeader for the rest of the document.
    double gCodeWidthBox = 0.0;
    double gCodeHeightBox = 0.0;
    // Shift of a two-dimensional symbol under a text line wider than itself.
    double gOffset = 0.0;

    // --- The glyph string (render/glyph_drawing.h, render/block_drawing.cpp) ---
    // Rows still to draw in the current linear symbol (3 Royal Mail, 2 POSTNET).
    std::int32_t multi_line = 0;
    // Lift of the "Bars Only" height: twice the fraction of gline, else 0.
    double gxyy = 0.0;
    // While gOnePath is set (PDF, the modules of a matrix symbol) each box is a
    // closed subpath of one path that a single "f" fills at the end;
    // gOnePathOpen once a box has been written into it.
    bool gOnePath = false;
    bool gOnePathOpen = false;

    // --- Text and outlines (render/builtin_outlines.h, render/outline_paths.h,
    //     render/placed_text.h, render/planned_text.h) ---
    // tabov non-zero while the text above the symbol is drawn (font from
    // fontAbove, else fontBelow); bol 1 selects the heavier digits.
    std::int32_t tabov = 0;
    std::int32_t bol = 0;
    // Points per glyph unit; set only by SetDrawTxtSize / SetDrawTxtSize2.
    double globHeight = 0.0;
    // The text size last set by SetDrawTxtSize(2), in units of 10 points; the
    // character layouts take their advances from it.
    double gCtexsizeX = 0.0;
    // A third copy of the same size.
    double gCtexsize2 = 0.0;
    TextOrientation trans2;
    // The SetDrawTxtSize argument the text placement set last.
    std::int32_t gSizeNow = 0;
    // Bar paths of the Type 3 symbol not yet filled.
    bool gType3BarsHeld = false;
    // The header typed for the run (HaTex 2), kept before its builds
    // (keepAskedHeader, render/header_lines.h).
    std::string askedHeader;
    // While set, the postal bands drawn and the ink of the outline strings
    // drawn after them (points, where they stand) go into it: the measuring
    // pass of the postal codes.
    DrawnExtent* gExtent = nullptr;
    // While set, every mark drawn tells it its numbers as written
    // (render/ink_tracker.h): the page of the document being written and the
    // measures a frame or a build check takes of the item's ink.
    InkTracker* ink = nullptr;
    // While set, the text writers tell it whether each line they draw at a
    // text size set by hand found its place (render/hand_size_check.h): the
    // build's check of that size.
    HandSizeReport* handSizeReport = nullptr;
    // While set, the ink of every character and string of the symbol's text
    // (its lines, the add-on's digits, the header) goes into it, points,
    // where it stands: what the marks beside the symbol keep clear of.
    std::vector<platform::Bounds>* textInk = nullptr;
    // While set, every bar, row run or module the symbol draws goes into it,
    // points, as the file writes it: what the cut marks keep off.
    std::vector<platform::Bounds>* barInk = nullptr;
    // The leftmost ink of the header typed, points, as the item being drawn
    // set it: a frame's left line that moves out for it is no matter of the
    // text size.
    std::optional<double> headerInkLeft;
    // And its rightmost: a frame's right line stands half a point clear of it.
    std::optional<double> headerInkRight;
    // The inner edges of a box's or end bars' side lines, points, while the
    // item being drawn draws its symbol: a text line at the automatic size
    // (or a type's own) keeps a text clearance inside them, set smaller
    // where it must.  (At a size set by hand the lines move out instead.)
    std::optional<std::pair<double, double>> sideLinesInner;

    // --- The export (render/export.h) ---
    // 1 while the codes of a run go into one text file (kind 7), and that file's path.
    std::int32_t sameFile = 0;
    char theFileName2[kPathSize] = {};
    // The document CreateFile opened; finished by closeExportFile.
    std::unique_ptr<OutputSink> exportSink;
    // The file the last outer2 wrote whole, and whether it could not deliver.
    std::string exportedPath;
    bool undelivered = false;
    // A run's export pipeline (render/export_pipeline.h) took the last
    // outer2's file: it tells the run of it later, in order.
    bool exportDeferred = false;
    // NewFile may leave the numbered name to the pipeline (deferNaming, asked
    // by the export), and says whether it did (namingDeferred).
    bool deferNaming = false;
    bool namingDeferred = false;
    // failExportWritesOnCall: the write call the next export documents fail on.
    std::int64_t failWriteCall = 0;
    // Set while the preview follows a value being typed (doUpdateWhileTyping):
    // a size or height the symbol cannot be built at is refused without a
    // message, since the value is likely not finished; Generate and Export tell.
    bool quietBuildRefusals = false;
    // What the last build refused (render/build_cycle.h: BuildRefusal), as
    // its underlying number: 0 nothing, 1 the data, 2 the design.
    std::int32_t lastRefusal = 0;

    // --- What tests observe (setPlacementLog, setStringLog, setDrawnGlyphLog) ---
    std::vector<PlacedCharacter>* gLog = nullptr;
    std::vector<PlacedString>* gStringLog = nullptr;
    std::vector<DrawnGlyph>* gDrawnLog = nullptr;
    // The ink each vector document's page was settled on, as its marks told it.
    std::vector<ItemInk>* gPageInkLog = nullptr;
};

// The drawing's one state record.
extern RenderState rs;

// Puts every field back to its start value; an export document still open is
// abandoned (its temporary file removed).
void resetRenderState();

}  // namespace ludmark
