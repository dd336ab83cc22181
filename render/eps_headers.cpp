#include "render/eps_headers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "dispatch/dispatcher.h"
#include "render/block_text_lines.h"
#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/font_text.h"
#include "render/geometry.h"
#include "render/header_lines.h"
#include "render/item_drawing.h"
#include "render/options_comment.h"
#include "render/prologs.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "shell/utilities.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/label_store.h"
#include "symbology/core/units.h"
#include "symbology/linear/code128_retail.h"

namespace ludmark {

namespace {

constexpr std::string_view kCreator = "LUDmark 5.0 ZRT";

std::string fixed6(double v) {
    return formatFixed(v, 6);
}

// The text of the PString fontBelow (NUL-terminated after its text).
const char* fontBelowName() {
    return reinterpret_cast<const char*>(ds.fontBelow + 1);
}

// Data Matrix rectangular size "RxC": rows R + 1 and columns C; false when the
// size text holds no "X" or no usable column count (a square symbol then).
bool dataMatrixShape(double& rows, double& columns) {
    const std::string_view size = textOf(ds.chAddCode);
    const std::size_t x = size.find_first_of("Xx");
    if (size.empty() || x == std::string_view::npos) return false;
    long long r = 0;
    long long c = 0;
    if (!parseInt(size.substr(0, x), r)) r = 0;
    if (!parseInt(size.substr(x + 1), c) || c <= 0) return false;  // "8X0" must not divide by zero
    // Counts no symbol has (ISO/IEC 16022: at most 144) name no size.
    if (r > 144 || c > 144) return false;
    rows = static_cast<double>(r + 1);
    columns = static_cast<double>(c);
    return true;
}

void procSetLines() {
    std::string s;
    if (ds.ill == VectorDialect::kIllustrator1) {
        s += "%%DocumentProcSets: Adobe_Illustrator_1.1 0 0\r";
        s += "%%DocumentSuppliedProcSets: Adobe_Illustrator_1.1 0 0\r";
    } else if (ds.ill == VectorDialect::kIllustrator88) {
        for (std::string_view set :
             {"Adobe_packedarray 1.0 0", "Adobe_cmykcolor 1.1 0", "Adobe_cshow 1.1 0",
              "Adobe_customcolor 1.0 0", "Adobe_pattern 1.9 0", "Adobe_Illustrator88 1.19 0"}) {
            s += "%%DocumentProcSets: ";
            s += set;
            s += "\r%%DocumentSuppliedProcSets: ";
            s += set;
            s += "\r";
        }
    } else if (ds.ill == VectorDialect::kIllustrator3) {
        s += "%%DocumentSuppliedResources: procset Adobe_packedarray 2.0 0\r";
        s += "%%+ procset Adobe_cshow 1.1 0\r";
        s += "%%+ procset Adobe_customcolor 1.0 0\r";
        s += "%%+ procset Adobe_typography_AI3 1.0 0\r";
        s += "%%+ procset Adobe_pattern_AI3 1.0 0\r";
        s += "%%+ procset Adobe_Illustrator_AI3 1.0 1\r";
    } else if (ds.ill == VectorDialect::kIllustrator5 || ds.ill == VectorDialect::kIlyt) {
        s += "%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0\r";
        s += "%%+ procset Adobe_IllustratorA_AI5 1.0 0\r";
        // The types whose line is set in a text font.
        const bool textFontLine =
            isOneOf(ds.code, {CodeType::kCode128, CodeType::kCode39, CodeType::kGs1128, CodeType::kCodabar,
                              CodeType::kCode11, CodeType::kPlessey, CodeType::kCode93});
        if (ds.textAsFont == 1 || textFontLine) s += "%%+ procset Adobe_typography_AI5 1.0 0\r";
    }
    emit(s);
}

// The page of the design's symbol and, for a 2-D symbol, the shift of the
// symbol under a text line wider than itself.
struct PageBox {
    double width = 0.0;
    double height = 0.0;
    bool matrix = false;
    double offset = 0.0;  // matrix only
};

// The text the text-line symbol draws: the label item's data as the build
// leaves it (a check digit added), got the way the page's drawing gets it,
// on a copy of the design that is then put back.
std::string textLineText() {
    std::string text;
    if (labelLastIndex() < 0) return text;
    const auto kept = std::make_unique<DesignState>(ds);
    const auto scratch = std::make_unique<GlyphSymbol>();
    getItemData(0);
    boundDrawingInputs();
    if (LUDmark(*scratch) == 0) text = textLineShown();
    ds = *kept;
    return text;
}

// The text-line symbol's page is its line of text: it holds the text's ink
// and is at least as wide as the text advances and as high as its size.
PageBox textLinePage() {
    const std::int32_t size = ds.customTeSize != 0 ? ds.customTeSize : 10;
    const TextLineLayout line = layoutTextLine(textLineText(), size);
    return {line.width, line.height};
}

PageBox pageBoxOf(const GlyphSymbol& symbol) {
    if (isTextLineSymbol()) return textLinePage();
    const double s = ds.Siz / 100.0;
    double W = itemWidth(symbol);
    double H = 0.0;
    double offset = 0.0;
    const bool matrix = isMatrixCode(ds.code);
    // A box, end bars, bearer bars round a matrix symbol and the H gauges
    // keep out of the symbol's quiet zone: the room it needs inside them
    // widens the page either side (a matrix symbol's above and below too,
    // and the symbol stands that far in: its offset).
    const double room = quietZoneRoom(symbol);
    if (!matrix) {
        W += 2.0;
        H = kPointsPerMm * ds.Hei;
        W += 2.0 * room;
    } else {
        double rows = 0.0;
        double columns = 0.0;
        if (matrixGrid(symbol).rows > 0)
            H = matrixHeightForWidth(symbol, W);  // the rows the encoder built
        else
            H = (ds.code == CodeType::kDataMatrix && dataMatrixShape(rows, columns)) ? W / columns * rows : W;
        W += 2.0 * room;
        H += 2.0 * room;
        // The text lines, in rows no wider than the symbol and its extra
        // margins, as they are drawn (in their own font and size, a header
        // or none; a row the extra margin right of the page's centre): wider than
        // the symbol, they widen the page, and the symbol moves to its middle.
        // Each row past the first adds its pitch to the height.  A header
        // line stands centred over the symbol where it is: the page grows by
        // its ink.
        const double width = matrixTextPageWidth(symbol);
        if (width > W) {
            offset = (width - W) / 2.0;
            W = width;
        }
        offset += room;
        // The text lines stand clear of the symbol and its quiet zone, every
        // row of them, at whatever size they are set.
        const MatrixLineReach reach = matrixLineReach(symbol, ds.gline + ds.insetAmount);
        if (ds.human == 1) H += reach.below;
        if (ds.attTop == 1) H += reach.above;
        if (ds.extrablocks > 0) {
            const double grow = ds.extrablocks * 2000.0 / 25400.0 * 72.0 * s;
            W += grow;
            H += grow;
        }
        H += matrixHeaderRoom(symbol);
    }
    // A page of no area (a height or lines of 0 or less in a damaged design)
    // is no document a reader takes: it keeps at least one point each way.
    return {std::max(W, 1.0), std::max(H, 1.0), matrix, offset};
}

}  // namespace

void layOutPage(const GlyphSymbol& symbol) {
    const PageBox page = pageBoxOf(symbol);
    rs.gCodeWidthBox = page.width;
    rs.gCodeHeightBox = page.height;
    if (page.matrix) rs.gOffset = page.offset;
}

PageExtent pageHolding(PageExtent page, bool anyInk, double minX, double minY, double maxX, double maxY) {
    // What six decimals of rounding leave is no ink outside: no renderer
    // covers a pixel with it.
    constexpr double kSlack = 0.001;
    if (!anyInk) return page;
    if (minX < page.left - kSlack) page.left = std::floor(minX);
    if (minY < page.bottom - kSlack) page.bottom = std::floor(minY);
    if (maxX > page.right + kSlack) page.right = std::ceil(maxX * 100.0) / 100.0;
    if (maxY > page.top + kSlack) page.top = std::ceil(maxY * 100.0) / 100.0;
    return page;
}

namespace {

// The page of the document being written, set by its header (or, when the
// page waits for the drawing's ink, by settlePage), and the laid-out page it
// grew from.
PageExtent gDeclaredPage;
PageExtent gDeclaredFrom;
// What the page the header left a hole for waits for: the ink of the items
// drawn, or the text-line symbol's line of text.
enum class PageWait { kNone, kInk, kTextLine };
PageWait gPageWaits = PageWait::kNone;
// The bytes the page's numbers took once written into the hole.
std::int64_t gSettledBytes = 0;

PageExtent laidOutPage(const PageSize& size) {
    return {0.0, pageBottom(), size.width, size.height};
}

// The page's numbers as the EPS BoundingBox and the PDF MediaBox write them.
std::string pageText(const PageExtent& page) {
    return formatInt(static_cast<std::int64_t>(page.left)) + " " +
           formatInt(static_cast<std::int64_t>(page.bottom)) + " " + fixed6(page.right) + " " +
           fixed6(page.top);
}

// Writes the page's numbers into the hole the header left.
void fillPageHole(const PageExtent& page) {
    gPageWaits = PageWait::kNone;
    gDeclaredPage = page;
    if (!rs.filRef || !rs.filRef->holeOpen()) return;
    const std::string text = pageText(page);
    rs.filRef->fillHole(text);
    gSettledBytes += static_cast<std::int64_t>(text.size());
}

}  // namespace

PageExtent declaredPage() {
    // A document whose header measured another page (or none) declares the
    // laid-out page as it stands.
    const PageExtent laidOut = laidOutPage({rs.gCodeWidthBox, rs.gCodeHeightBox});
    const bool same = laidOut.left == gDeclaredFrom.left && laidOut.bottom == gDeclaredFrom.bottom &&
                      laidOut.right == gDeclaredFrom.right && laidOut.top == gDeclaredFrom.top;
    return same ? gDeclaredPage : laidOut;
}

void writePageBox(const PageExtent& page) {
    if (gPageWaits != PageWait::kNone && rs.filRef) {
        rs.filRef->openHole();
        return;
    }
    emit(pageText(page));
}

bool pageWaitsForInk() {
    return gPageWaits == PageWait::kInk && rs.filRef && rs.filRef->holeOpen();
}

void settleTextLinePage(const TextLineLayout& line) {
    if (gPageWaits != PageWait::kTextLine) return;
    rs.gCodeWidthBox = line.width;
    rs.gCodeHeightBox = line.height;
    gDeclaredFrom = {0.0, 0.0, line.width, line.height};
    fillPageHole(gDeclaredFrom);
}

std::int64_t settlePage(const ItemInk& ink) {
    if (gPageWaits == PageWait::kInk)
        fillPageHole(pageHolding(gDeclaredFrom, ink.any, ink.minX, ink.minY, ink.maxX, ink.maxY));
    // A text line never drawn (no item is one) keeps an empty line's page.
    if (gPageWaits == PageWait::kTextLine)
        settleTextLinePage(layoutTextLine({}, ds.customTeSize != 0 ? ds.customTeSize : 10));
    return std::exchange(gSettledBytes, 0);
}

PageExtent vectorPageExtent(const GlyphSymbol& symbol) {
    const PageExtent page = laidOutPage(vectorPageSize(symbol));
    if (isTextLineSymbol()) return page;
    const ItemInk ink = measureItemInk(symbol);
    return pageHolding(page, ink.any, ink.minX, ink.minY, ink.maxX, ink.maxY);
}

std::string textLineShown() {
    // The first `length` bytes of a code text, its control bytes left out.
    const auto printable = [](const auto& code, std::int64_t length) {
        const std::string_view whole = textOf(code);
        const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kMainCodeSize - 1));
        std::string text;
        for (const char c : whole.substr(0, std::min(n, whole.size())))
            if (static_cast<unsigned char>(c) >= 32) text += c;
        return text;
    };
    const bool display = (ds.code == CodeType::kCode128 && ds.variation1 != Code128Variation::kSici) ||
                         ds.code == CodeType::kGs1128;
    if (display) return printable(ds.chMainCode2, ds.len11);
    // The M&S forms of Code 128 hold set-C symbol characters in the data text
    // by now: the line shows the digits of the display copy, M&S BEL's with
    // the check digit its bars carry, as the line under the bars does.
    if (ds.code == CodeType::kMsShoe) return printable(ds.chMainCode2, ds.len11);
    if (ds.code == CodeType::kMsBel) {
        const auto keepLength = ds.len11;
        const std::string keep(ds.chMainCode2, sizeof ds.chMainCode2);
        ds.len11 = std::clamp<std::int64_t>(ds.len11, 0, kMainCodeSize - 2);
        MS_check2();
        std::string text = printable(ds.chMainCode2, ds.len11);
        ds.len11 = keepLength;
        std::memcpy(ds.chMainCode2, keep.data(), keep.size());
        return text;
    }
    const std::string text = printable(ds.chMainCode, ds.len1);
    // The retail layouts keep bytes of the bar font's own glyphs (128 and
    // more) in the line; a text font has none of them, so it shows the data as
    // typed instead of drawing nothing.
    if (!platform::isBuiltInFontName(fontBelowName()) &&
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }))
        return printable(ds.chMainCode2, ds.len11);
    return text;
}

TextLineLayout layoutTextLine(std::string_view text, std::int32_t textPoints) {
    TextLineLayout line;
    // As TextSizeGC scales it for the drawing.
    line.size = 10.0 * static_cast<double>(static_cast<float>(textPoints) / 10.0f *
                                           static_cast<float>(ds.Siz) / 100.0f);
    platform::FontService& fonts = platform::fonts();
    const platform::FontMatch match = fonts.findForDrawing(fontBelowName());
    const double advance = fontAdvanceWidth(fonts, match, text, line.size).value_or(0.0);
    const platform::OutlinePath ink = textLineOutline(text, line.size);
    platform::Bounds b;
    if (!ink.empty()) b = ink.tightBounds();
    // Whole points, as the page's box is read by many: rounded out.
    line.x = std::ceil(std::max(0.0, -b.minX));
    line.baseline = std::ceil(std::max(0.0, -b.minY));
    line.width = std::ceil(std::max(line.x + advance, line.x + b.maxX));
    line.height = std::ceil(std::max(line.size, line.baseline + b.maxY));
    // A page of no width is no document: an empty text keeps a point.
    line.width = std::max(line.width, 1.0);
    line.height = std::max(line.height, 1.0);
    return line;
}

platform::OutlinePath textLineOutline(std::string_view text, double sizePt) {
    if (text.empty()) return {};
    platform::FontService& fonts = platform::fonts();
    return fontLineOutline(fonts, fonts.findForDrawing(fontBelowName()), text, sizePt, 0.0);
}

double pageBottom() {
    if (isTextLineSymbol()) return 0.0;
    return std::min(0.0, std::floor(ds.gBaseAdjust));
}

PageSize vectorPageSize(const GlyphSymbol& symbol) {
    const PageBox page = pageBoxOf(symbol);
    return {page.width, page.height};
}

bool isTextLineSymbol() {
    // A two-dimensional symbol is never set as text: its height follows its
    // rows (PDF417's rows share the height), whatever the bar height says.
    return ds.Hei > 0.0 && ds.Hei <= 2.0 && !isTwoDimensionalCode(ds.code) &&
           !isOneOf(ds.code, {CodeType::kRoyalMail, CodeType::kPostnet, CodeType::kDataBar});
}

int writeHeader(std::int32_t, std::int32_t, void*, const GlyphSymbol& symbol) {
    const bool pdf = isPdf();
    const std::int32_t left = 0;
    const auto top = static_cast<std::int32_t>(ds.gBaseAdjust);

    if (ds.ill <= VectorDialect::kIllustrator88)
        emit(ds.purePost == 0 && !isType3() ? "%!PS-Adobe-2.0 EPSF-1.2\r" : "%!PS-Adobe-2.0\r");
    else if (ds.ill == VectorDialect::kIllustrator3 || ds.ill == VectorDialect::kIllustrator5)
        emit(ds.purePost == 0 ? "%!PS-Adobe-3.0 EPSF-3.0\r" : "%!PS-Adobe-3.0\r");
    else if (pdf)
        emit("%PDF-1.3");

    // The title cuts the display copy of the data; the text line under a
    // matrix symbol is measured whole, as it is drawn.
    const std::string wholeDisplay(ds.chMainCode2, strnlen(ds.chMainCode2, sizeof ds.chMainCode2));
    if (!pdf) {
        if (isType3()) {
            emit("%%Title: " + std::string(kCreator) + "\r%%FontName: TEST\r");
        } else {
            std::int64_t end = ds.len11 < 0 ? 0 : ds.len11;
            if (end > static_cast<std::int64_t>(sizeof ds.chMainCode2) - 1) end = sizeof ds.chMainCode2 - 1;
            ds.chMainCode2[end] = '\0';
            trim32(ds.chMainCode2, sizeof ds.chMainCode2);
            emit("%%Creator: " + std::string(kCreator) + "\r%%Title: " + std::string(textOf(ds.chMainCode2)) +
                 compositePartNamed() + "\r");
        }
    }
    saveAutoFormatData(0);
    if (!pdf) {
        std::int64_t now = 0;
        GetDateTime(&now);
        unsigned char date[kTextSize] = {};
        DateString(now, 1, date);
        emit("%%CreationDate: " + std::string(pstrView(date)) + "\r");
    }
    if (isType3()) emit("% The symbol is the glyph \"six\" of the Type 3 font TEST\r");
    procSetLines();

    const std::string titled(ds.chMainCode2, strnlen(ds.chMainCode2, sizeof ds.chMainCode2));
    copyText(ds.chMainCode2, wholeDisplay);
    // A text-line symbol's page is its line of text, which its drawing lays
    // out (settleTextLinePage): the item is built once, there.
    const bool textLine = isTextLineSymbol();
    if (!textLine) layOutPage(symbol);
    // The text-line symbol's page starts at the origin; a symbol's foot goes
    // down by the whole points a negative baseline offset lowers its text,
    // and stays where the bars and guards stand under a positive one, which
    // lifts the text within the bars' height.  Any mark the layout sets
    // outside that page grows it, so that a layout program cuts off nothing:
    // the page waits for the ink of the drawing (settlePage).  A text-line
    // symbol's page is its text's (measured on its outlines); a Type 3 glyph
    // has no page of its own.
    const PageExtent page = laidOutPage({rs.gCodeWidthBox, rs.gCodeHeightBox});
    gDeclaredPage = page;
    gDeclaredFrom = page;
    gSettledBytes = 0;
    gPageWaits = textLine ? PageWait::kTextLine : isType3() ? PageWait::kNone : PageWait::kInk;
    copyText(ds.chMainCode2, titled);

    if (!pdf) {
        emit("%%BoundingBox: ");
        writePageBox(page);
        std::string s = "\r";
        s += "%%TemplateBox: " + formatInt(left) + " " + formatInt(top) + " 612 864\r";
        s += "%%TileBox: " + formatInt(left) + " " + formatInt(top) + " 612 864\r";
        emit(s);
        // A header declares only a custom colour the drawing paints as one.
        if (ds.ill >= VectorDialect::kIllustrator88 && ds.customColour == 1 && spotNameHasPlate())
            doColour(1);
    }
    return 0;
}

int bombHeader(std::int32_t) {
    emit("%%EndComments\r");
    switch (ds.ill) {
        case 2:
            emitRaw(prologBytes(kPrologType3));
            break;
        case 1:
            emitRaw(prologBytes(kPrologAI11));
            break;
        case 88:
            emitRaw(prologBytes(kPrologAI88));
            emit(
                "%%EndProlog\r%%BeginSetup\r"
                "Adobe_packedarray /initialize get exec\r"
                "Adobe_cmykcolor /initialize get exec\r"
                "Adobe_cshow /initialize get exec\r"
                "Adobe_customcolor /initialize get exec\r"
                "Adobe_pattern /initialize get exec\r"
                "Adobe_Illustrator88 /initialize get exec\r");
            break;
        case 93:
            emitRaw(prologBytes(kPrologAI3));
            emit("\r");
            break;
        case 95:
        case 25:
            emitRaw(prologBytes(kPrologAI5a));
            emit("\r");
            emitRaw(prologBytes(kPrologAI5b));
            emit(
                "\r%%EndProlog\r%%BeginSetup\r"
                "Adobe_level2_AI5 /initialize get exec\r"
                "Adobe_IllustratorA_AI5_vars Adobe_IllustratorA_AI5 Adobe_typography_AI5 /initialize get "
                "exec\r"
                "Adobe_IllustratorA_AI5 /initialize get exec\r");
            emitRaw(prologBytes(kPrologAI5c));
            emit("\r");
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace ludmark
