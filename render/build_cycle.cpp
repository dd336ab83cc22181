#include "render/build_cycle.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dispatch/dispatcher.h"
#include "platform/folders.h"
#include "render/block_drawing.h"
#include "render/eps_headers.h"
#include "render/export.h"
#include "render/geometry.h"
#include "render/glyph_drawing.h"
#include "render/item_drawing.h"
#include "render/output_setup.h"
#include "render/render_state.h"
#include "render/services.h"
#include "render/sink.h"
#include "render/text_placement.h"
#include "render/vector_writer.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "shell/utilities.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/label_store.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

BuildActions defaultActions;

// The symbol of the design's last build; made on first use.
std::unique_ptr<GlyphSymbol>& designSymbolStore() {
    static std::unique_ptr<GlyphSymbol> symbol;
    return symbol;
}

// Writes the design's symbol into path; a file that cannot be made is skipped
// without a message (the preview then shows no image).  True when the
// document was written (declaredPage() is its page).
bool writeBuildFile(const char* path, GlyphSymbol& symbol) {
    ::unlink(path);
    std::unique_ptr<OutputSink> sink = OutputSink::toFile(path);
    if (!sink->ok()) return false;
    OutputSink* const previous = rs.filRef;
    rs.filRef = sink.get();
    EPSout(sink.get(), 0, symbol);
    rs.filRef = previous;
    return sink->close();
}

// A decimal as a person writes it: at most two decimals, no trailing zeros.
std::string plainDecimal(double v) {
    std::string t = formatFixed(v, 2);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// A length in points told in millimetres, as the height it is set against
// is: rounded up to the hundredth, so that what the text or bars take is
// never told as less than it is.
std::string millimetresOf(double points) {
    return plainDecimal(std::ceil(points / kPointsPerMm * 100.0 - 1e-9) / 100.0);
}

// PDF417 and MicroPDF417 share the height among their rows, in whole points,
// within a box or bearer line and the inset: a row shorter than three modules
// (MicroPDF417: two) is no row a reader can follow, so a height too small for
// them is refused, naming the smallest height that holds them at this size.
bool stackedRowsFit(const GlyphSymbol& symbol) {
    std::int64_t rows = 0;
    for (const char g : symbol.glyphs())
        if (static_cast<unsigned char>(g) == 13) ++rows;
    if (rows == 0) return true;  // no row built: nothing to cut
    const double moduleHigh = ds.code == CodeType::kMicroPdf417 ? 2.0 : 3.0;
    const double module = 330.0 * ds.Siz / 100.0 / kMicronsPerPoint;
    const auto clear = static_cast<std::int64_t>(std::ceil(ds.gline + ds.insetAmount));
    const auto height = static_cast<std::int64_t>(kPointsPerMmShort * ds.Hei);
    const std::int64_t rowHeight = (height - 2 * clear) / rows;
    const auto rowNeeds = static_cast<std::int64_t>(std::ceil(moduleHigh * module));
    if (rowHeight >= rowNeeds) return true;
    if (rs.quietBuildRefusals) return false;
    // The smallest height in tenths of a millimetre whose rows are tall enough.
    const double points = static_cast<double>(rows * rowNeeds + 2 * clear);
    const double least = std::ceil(points / kPointsPerMmShort * 10.0) / 10.0;
    showText("The rows do not fit the height: at " + plainDecimal(ds.Siz) + " % the symbol's " +
             formatInt(rows) + " rows need " + plainDecimal(moduleHigh) + " modules each, " +
             plainDecimal(least) + " mm, and the height is " + plainDecimal(ds.Hei) +
             " mm. Raise the height or lower the size.");
    return false;
}

// The add-on of an EAN, UPC or book number is read along the same line as
// the main bars: its bars, lowered under its digits (which grow with the
// size while the height stays), must stand beside the main bars over at
// least the width of the narrowest bar, or no reader finds it.  Such a build is refused, naming
// the height it lacks.
bool addOnHasHeight(const GlyphSymbol& symbol) {
    const AddOnBars a = addOnBars(symbol);
    if (!a.present) return true;
    const double module = narrowestElements(symbol).bar * kUnitsPerMicron / 100000.0;
    if (a.beside >= module) return true;
    if (rs.quietBuildRefusals) return false;
    const double lacking = std::ceil((module - a.beside) / kPointsPerMm * 100.0) / 100.0;
    // Every length in millimetres, the unit of the height: what the bars
    // have rounded down, what a reader needs rounded up.
    const double beside = std::floor(std::max(0.0, a.beside) / kPointsPerMm * 100.0 + 1e-9) / 100.0;
    showText("The add-on cannot be read: at " + plainDecimal(ds.Siz) + " % its digits leave its bars " +
             plainDecimal(beside) + " mm beside the main bars, and a reader needs " + millimetresOf(module) +
             " mm (the narrowest bar) to cross both. Raise the height by " + plainDecimal(lacking) +
             " mm (a negative height counts the bars alone) or lower the size.");
    return false;
}

constexpr double kDataBarLeastRow = 5.0;  // modules

// The largest bar height a design takes, millimetres.
constexpr double kLargestHeight = 200.0;

// Whether the data rows of the design's DataBar symbol are at least `least`
// points high at this size and height.
bool dataBarRowsHold(const GlyphSymbol& symbol, double least) {
    const DataBarRowRoom room = dataBarRowRoom(symbol);
    return !room.any || room.height >= least - 0.01;
}

// The least height, in hundredths of a millimetre, at which the data rows
// are `least` points high at this size; 0 when the largest height leaves
// them lower.  The rows grow with the height at the rate their form shares
// it out; the top of the rows stands on a whole point, so the rate alone may
// be off by up to a point of height either way: the search starts that much
// (0.36 mm) below it and walks up by hundredths.
double dataBarLeastHeight(const GlyphSymbol& symbol, double least) {
    const double kept = ds.Hei;
    const DataBarRowRoom now = dataBarRowRoom(symbol);
    double h = kept + (least - now.height) / now.growthPerMm - 1.0 / kPointsPerMm;
    h = std::max(std::floor(h * 100.0 + 1e-6) / 100.0, 0.01);
    double found = 0.0;
    for (; h <= kLargestHeight; h = std::round(h * 100.0 + 1.0) / 100.0) {
        ds.Hei = h;
        if (dataBarRowsHold(symbol, least)) {
            found = h;
            break;
        }
    }
    ds.Hei = kept;
    return found;
}

// The largest whole size up to the design's at which its height gives the
// data rows five modules; 0 when none from the smallest does.  The rows
// lose height to the text line and the module grows as the size does.
double dataBarLargestSize(const GlyphSymbol& symbol) {
    const double kept = ds.Siz;
    const auto holds = [&](double size) {
        ds.Siz = size;
        return dataBarRowsHold(symbol, kDataBarLeastRow * dataBarModule());
    };
    double found = 0.0;
    if (holds(10.0)) {
        double lo = 10.0, hi = std::floor(kept);
        while (hi - lo > 0.5) {
            const double mid = std::floor((lo + hi + 1.0) / 2.0);
            if (holds(mid))
                lo = mid;
            else
                hi = mid - 1.0;
        }
        found = lo;
    }
    ds.Siz = kept;
    return found;
}

// DataBar keeps its rows the height they need: every data row, shared out
// of the height left by a header, the composite part, the text line and a
// box or bearer line with the inset, is at least five modules (the top row
// of DataBar Stacked, the lowest any form has) or no reader crosses it.  The
// rows are laid out as the drawing lays them, as numbers: a build whose rows
// fall short is refused, naming the height that gives them five modules (or,
// where no height of the design's range does, the largest size that does).
bool dataBarRowsHaveHeight(const GlyphSymbol& symbol) {
    const double least = kDataBarLeastRow * dataBarModule();
    if (dataBarRowsHold(symbol, least)) return true;
    if (rs.quietBuildRefusals) return false;
    const DataBarRowRoom room = dataBarRowRoom(symbol);
    // What the row has rounded down, what it needs rounded up.
    const double has = std::floor(std::max(0.0, room.height) / kPointsPerMm * 100.0 + 1e-9) / 100.0;
    const std::string told = "The bars do not fit the height: at " + plainDecimal(ds.Siz) +
                             " % a row of bars has " + plainDecimal(has) + " mm of the " +
                             plainDecimal(ds.Hei) + " mm height, and a DataBar row needs at least " +
                             millimetresOf(least) + " mm (five modules). ";
    if (const double height = dataBarLeastHeight(symbol, least); height > 0.0) {
        showText(told + "Raise the height to at least " + plainDecimal(height) + " mm.");
        return false;
    }
    if (const double size = dataBarLargestSize(symbol); size > 0.0) {
        showText(told + "No height up to " + plainDecimal(kLargestHeight) +
                 " mm gives them that at this size: lower the size to at most " + plainDecimal(size) + " %.");
        return false;
    }
    showText(told + "No height up to " + plainDecimal(kLargestHeight) +
             " mm gives them that: lower the inset or the line width.");
    return false;
}

// A one-row linear symbol whose text (the line under the bars, which grows
// with the size, and a header line over them) takes the whole height leaves
// its bars none (they would be drawn upside down, into the text's room or
// above the page), and one whose bars stand wholly off the page shows none:
// such a build is refused, naming the height and the room the text takes at
// this size.  Postal bands that would hang below the page, or into their
// text line, are refused alike; kind comes in as the height's kind and
// leaves as the data's where the text's ink decided.
bool barsHaveHeight(const GlyphSymbol& symbol, BuildRefusal& kind) {
    if (isTextLineSymbol()) return true;  // set as one line of text, no bars
    const SymbolShape shape = codeType(ds.code).shape;
    if (shape == SymbolShape::kPdf417) return stackedRowsFit(symbol);
    if (shape == SymbolShape::kPostalBands) {
        const double pageBottom =
            std::min(0.0, static_cast<double>(static_cast<std::int64_t>(ds.gBaseAdjust)));
        // The bands as drawn: a header line over them moves them down.
        const DrawnExtent drawn = measureDrawnExtent(symbol);
        const double top = postalBarsBottom() + postalBarsHeight();
        const double barsBottom = drawn.bands ? drawn.bandsBottom : postalBarsBottom();
        const double taken = top - barsBottom;
        if (barsBottom < pageBottom) {
            if (rs.quietBuildRefusals) return false;
            showText("The bars do not fit the height: at " + plainDecimal(ds.Siz) + " % they take " +
                     millimetresOf(taken) + " mm of the " + plainDecimal(ds.Hei) +
                     " mm height. Raise the height or lower the size.");
            return false;
        }
        // The text line grows with the size (or its own text size) while the
        // bands hang from the top: it may not reach into them.
        if (!drawn.bands || drawn.lineInk.empty()) return true;
        double inkBottom = drawn.lineInk[0].minY, inkTop = drawn.lineInk[0].maxY;
        for (const platform::Bounds& b : drawn.lineInk) {
            inkBottom = std::min(inkBottom, b.minY);
            inkTop = std::max(inkTop, b.maxY);
        }
        if (inkTop <= barsBottom || inkBottom >= drawn.bandsTop) return true;
        // How high the line's ink reaches follows its characters (a digit
        // stands taller than a letter): the data decide here.
        kind = BuildRefusal::kData;
        if (rs.quietBuildRefusals) return false;
        showText("The bars do not fit the height: at " + plainDecimal(ds.Siz) + " % they take " +
                 millimetresOf(taken) + " mm and the text line " + millimetresOf(inkTop - pageBottom) +
                 " mm of the " + plainDecimal(ds.Hei) + " mm height. Raise the height or lower the size.");
        return false;
    }
    if (shape == SymbolShape::kDataBar) return dataBarRowsHaveHeight(symbol);
    if (shape != SymbolShape::kBarRow && shape != SymbolShape::kSmallEan) return true;
    if (plainBarHeight() > 0.0 && plainBarOnPage() > 0.0) return addOnHasHeight(symbol);
    if (rs.quietBuildRefusals) return false;
    // A text line the baseline offset (Baseline) moved says so: it is the
    // value that put the text where it is.
    const double moved = ds.gBaseAdjust;
    const std::string by = moved > 0.0   ? ", raised " + plainDecimal(moved) + " points by Baseline,"
                           : moved < 0.0 ? ", lowered " + plainDecimal(-moved) + " points by Baseline,"
                                         : std::string();
    // A line above the text (LineAboveHumans) lifts the bars by its width:
    // it is named with the text, and its width is one of the ways out.
    const bool lined = ds.AboveHu == 1 && ds.line > 0.0;
    const std::string what =
        lined ? "the text and the " + plainDecimal(ds.line) + "-point line above it" + by + " take "
              : "the text" + by + " takes ";
    showText("The bars have no height: at " + plainDecimal(ds.Siz) + " % " + what +
             millimetresOf(plainBarRoomTaken()) + " mm of the " + plainDecimal(ds.Hei) + " mm height. " +
             (moved > 0.0 ? "Lower Baseline, raise" : "Raise") +
             " the height (a negative height counts the bars alone)" +
             (lined ? ", lower the size or the line width." : " or lower the size."));
    return false;
}

// A bar-width reduction takes the same micrometres off every bar (a negative
// one, a gain, adds them, and the spaces lose them): one that reaches the
// narrowest bar (or the narrowest space) leaves hairlines, or bars run
// together, and no reader reads the symbol.  Such a build is refused, naming
// the largest reduction (or gain) this symbol takes at this size; kind
// tells whether every datum of the type would be refused alike.
bool reductionLeavesBars(const GlyphSymbol& symbol, BuildRefusal& kind) {
    const std::int32_t r = ds.BWidthRed;
    if (r == 0 || isTextLineSymbol()) return true;
    const NarrowestElements n = narrowestElements(symbol);
    const bool gain = r < 0;
    // To a thousandth of a micrometre: a size factor of 1 may carry a
    // rounding error that a whole reduction should not meet.
    const double narrowest = std::round((gain ? n.space : n.bar) * 1000.0) / 1000.0;
    const double asked = gain ? -static_cast<double>(r) : static_cast<double>(r);
    if (narrowest <= 0.0 || asked < narrowest) return true;
    // Every symbol of a type holds elements of its module, which the retail
    // digits' compensation narrows by a tenth at the most: a reduction a
    // quarter past this narrowest element leaves no datum its bars.  A
    // pharmacode's bars are its number's, all narrow or all wide.
    kind = codeType(ds.code).width != WidthRule::kPharmacode && asked >= narrowest * 1.25
               ? BuildRefusal::kDesign
               : BuildRefusal::kData;
    if (rs.quietBuildRefusals) return false;
    // The largest whole micrometres that leave some of the element.
    const auto largest = static_cast<std::int64_t>(std::ceil(narrowest)) - 1;
    const std::string at = ": at " + plainDecimal(ds.Siz) + " % the narrowest ";
    if (gain)
        showText("A bar-width reduction of " + formatInt(r) + " micrometres closes the spaces" + at +
                 "space is " + plainDecimal(narrowest) +
                 " micrometres wide, so the reduction can be no less than -" + formatInt(largest) +
                 " micrometres.");
    else
        showText("A bar-width reduction of " + formatInt(r) + " micrometres leaves no bar" + at + "bar is " +
                 plainDecimal(narrowest) + " micrometres wide, so the reduction can be at most " +
                 formatInt(largest) + " micrometres.");
    return false;
}

// The largest item in points: its rectangle has 16 bits (and a PDF 1.3
// reader need take no number beyond it).
constexpr std::int64_t kLargestItem = 32767;

// A symbol wider or taller than an item can be (long data at a large size)
// is refused, naming its extent and the limit, rather than drawn with its
// marks, gauges and frame at wrapped positions.
bool fitsTheItem(const SymbolBox& box) {
    const std::int64_t w = box.width(), h = box.height();
    if (w <= kLargestItem && h <= kLargestItem) return true;
    if (rs.quietBuildRefusals) return false;
    const bool wide = w > kLargestItem;
    const std::int64_t extent = wide ? w : h;
    const std::string type = typeNameAsChosen("");
    showText((type.empty() ? std::string("The symbol") : "The " + type + " symbol") + " is too " +
             std::string(wide ? "wide" : "tall") + ": at " + plainDecimal(ds.Siz) + " % it is " +
             formatInt(extent) + " points (" + plainDecimal(extent * 0.0254 / 72.0) +
             " m), and a symbol is at most " + formatInt(kLargestItem) +
             " points (11.56 m). Lower the size or shorten the data.");
    return false;
}

// Whether the text line stands under the bars at their width, whatever its
// size.  A matrix symbol's line breaks into rows within the symbol's width
// and its page is laid out round them, a DataBar line is set smaller where
// it would pass the bars, and the coupon's header (which grows with the text
// size) widens the page at every size: their text never asks for a smaller
// size.
bool textHeldToTheBars() {
    const SymbolShape shape = codeType(ds.code).shape;
    return shape != SymbolShape::kMatrix && shape != SymbolShape::kDataBar;
}

// The largest text size a design takes, points.
constexpr std::int32_t kLargestTextSize = 999;

// The bar height a build at text size `size` has: with a negative height
// (the bars alone) the build adds the text's room to the height given, the
// size set where it is larger than the automatic one.
double heightAtTextSize(std::int32_t size) {
    const BarsOnlyText text = codeType(ds.code).barsOnlyText;
    if ((ds.lMode & 4) == 0 || text == BarsOnlyText::kNone) return ds.Hei;
    const double automatic = text == BarsOnlyText::kTenthOfSize ? ds.Siz / 10.0 : ds.Siz / 5.0;
    const auto room = [&](std::int32_t set) { return set != 0 && set > automatic ? set : automatic; };
    return ds.Hei + (room(size) - room(ds.customTeSize)) / kPointsPerMmShort;
}

// The design as a build at text size `size` has it, while `f` runs.
template <class F>
auto atTextSize(std::int32_t size, F&& f) {
    const std::int32_t keepSize = ds.customTeSize;
    const double keepHeight = ds.Hei;
    ds.Hei = heightAtTextSize(size);
    ds.customTeSize = size;
    auto result = f();
    ds.customTeSize = keepSize;
    ds.Hei = keepHeight;
    return result;
}

// The item drawn at text size `size`: whether its ink stands within its
// page's width (and how wide it is), and why a line drawn at that size found
// no place.
struct TextAtSize {
    bool onPage = true;
    double inkWidth = 0.0;
    double pageWidth = 0.0;
    HandSizeFault fault = HandSizeFault::kNone;
    bool faultForAnyDigits = false;  // the fault was judged by any digit's ink
};

TextAtSize textAtSize(const GlyphSymbol& symbol, std::int32_t size) {
    return atTextSize(size, [&] {
        HandSizeReport report;
        const ItemInk ink = measureItemInkBesideCutMarks(symbol, report);
        TextAtSize t;
        t.pageWidth = vectorPageSize(symbol).width;
        // A hundredth of a point: what six decimals of rounding leave.
        constexpr double kSlack = 0.01;
        t.inkWidth = ink.any ? ink.maxX - std::min(ink.minX, 0.0) : 0.0;
        t.onPage = !ink.any || (ink.minX >= -kSlack && ink.maxX <= t.pageWidth + kSlack);
        t.fault = report.fault;
        t.faultForAnyDigits = report.faultForAnyDigits;
        return t;
    });
}

// Whether the design builds at text size `size`: the bars keep their
// height, the symbol fits an item, and the text finds its place (and,
// where `widthCounts`, stays on the page's width).
bool buildsAtTextSize(const GlyphSymbol& symbol, std::int32_t size, bool widthCounts) {
    const bool kept = rs.quietBuildRefusals;
    rs.quietBuildRefusals = true;
    BuildRefusal unused = BuildRefusal::kNone;
    const bool barsHold = atTextSize(size, [&] {
        return barsHaveHeight(symbol, unused) && fitsTheItem(measureSymbolBoxes(symbol).point);
    });
    rs.quietBuildRefusals = kept;
    if (!barsHold) return false;
    const TextAtSize t = textAtSize(symbol, size);
    return (t.onPage || !widthCounts) && t.fault == HandSizeFault::kNone;
}

std::string pointsWording(std::int32_t n) {
    return formatInt(n) + (n == 1 ? " point" : " points");
}

// Why a line found no place, as the refusal tells it.
std::string faultWording(HandSizeFault fault) {
    switch (fault) {
        case HandSizeFault::kOverlap:
            return "its characters would touch one another";
        case HandSizeFault::kOutOfPlace:
            return "a digit would be wider than the seven modules it stands under";
        case HandSizeFault::kTooWide:
            return "its line would be wider than the bars with their light margins";
        case HandSizeFault::kOnMarks:
        case HandSizeFault::kNone:
            break;
    }
    return "its line finds no room clear of the bars and the frame's lines";
}

// What else lets the text stand clear where no text size does.
std::string waysOut() {
    std::string ways = "Raise the size or the height";
    if (ds.line != 0.0) ways += ", lower the line width";
    if (ds.insetAmount != 0) ways += ", lower the inset";
    const std::string_view font = pstrView(ds.fontBelow);
    if (font != pstrView(ds.defFont)) ways += ", or choose another font";
    return ways + ".";
}

// A text size the user set is drawn as set, never smaller: every line drawn
// at it must find its place in the font drawn (each digit of a retail
// layout within the modules it stands under, apart from its neighbours,
// the line half a point clear of the bars, the frame's lines and the
// header) and stay on the page's width, which a layout program would cut
// it at.  A size at which it does not is refused, naming the largest below
// it at which the design builds (a size too small for its characters to
// stand apart: the smallest above it), or, where none does, what else to
// change.  kind tells whether every datum of the type would be refused
// alike: where every build holds the data to one length (and no mark the
// data choose shows in the line), a line judged by the ink any digit would
// take in each place is refused for every number, and a line that runs off
// the page one em narrower than it is refuses them all (another datum's
// line differs by the ink of the glyphs at its ends, less than an em);
// anything else follows the data.
bool textSizeChecked(const GlyphSymbol& symbol, BuildRefusal& kind) {
    if (isTextLineSymbol()) return true;
    const std::int32_t asked = ds.customTeSize;
    const TextAtSize now = textAtSize(symbol, asked);
    // Ink off the page at every text size is no matter of the text: the
    // drawing of the lines and marks answers for it.
    const bool widthCounts = textHeldToTheBars() && (now.onPage || textAtSize(symbol, 1).onPage);
    const bool offPage = widthCounts && !now.onPage;
    if (!offPage && now.fault == HandSizeFault::kNone) return true;
    std::string lengthName;
    std::int32_t need = 0;
    const bool markedByData = ds.code == CodeType::kMsShoe || ds.code == CodeType::kMsTopBottom;
    const bool oneLength = dataLengthRule(ds.code, ds.variation1, lengthName, need) && !markedByData;
    const bool forEveryDatum =
        now.fault == HandSizeFault::kNone ? now.inkWidth - asked > now.pageWidth : now.faultForAnyDigits;
    kind = oneLength && forEveryDatum ? BuildRefusal::kDesign : BuildRefusal::kData;
    if (rs.quietBuildRefusals) return false;
    std::int32_t largest = 0;
    for (std::int32_t size = asked - 1; size >= 1 && largest == 0; --size)
        if (buildsAtTextSize(symbol, size, widthCounts)) largest = size;
    std::int32_t least = 0;
    const std::int32_t upTo = std::min(kLargestTextSize, std::max(asked + 1, automaticTextSize()));
    for (std::int32_t size = asked + 1; largest == 0 && size <= upTo && least == 0; ++size)
        if (buildsAtTextSize(symbol, size, widthCounts)) least = size;

    const std::string font(pstrView(ds.fontBelow));
    // A line that finds no place is told so (its width on the page follows
    // from it); one that does but runs off the page, by its width.
    if (now.fault == HandSizeFault::kNone && largest > 0) {
        showText("The text does not fit the width: at a text size of " + pointsWording(asked) +
                 " its line takes " + millimetresOf(now.inkWidth) + " mm of the symbol's " +
                 millimetresOf(now.pageWidth) + " mm, so the text size can be at most " +
                 pointsWording(largest) + ". Lower the text size or raise the size.");
        return false;
    }
    const std::string why =
        now.fault == HandSizeFault::kNone ? "its line would run off the page" : faultWording(now.fault);
    if (largest > 0)
        showText("The text does not stand clear at a text size of " + pointsWording(asked) + " in " + font +
                 ": " + why + ", so the text size can be at most " + pointsWording(largest) +
                 ". Lower the text size or raise the size.");
    else if (least > 0)
        showText("The text does not stand clear at a text size of " + pointsWording(asked) + " in " + font +
                 ": " + why + ", so the text size can be no less than " + pointsWording(least) +
                 ". Raise the text size.");
    else
        showText("The text does not stand clear at any text size in " + font + ": " + why + ". " + waysOut());
    return false;
}

// The automatic text size follows the magnification, as the page does:
// only a size set is checked.
bool textSizeHolds(const GlyphSymbol& symbol, BuildRefusal& kind) {
    return ds.customTeSize == 0 || textSizeChecked(symbol, kind);
}

// A height refusal is the design's where the room the bars need does not
// hang on the data: the symbols whose row count follows the data (PDF417,
// MicroPDF417, the stacked DataBar Expanded, a composite component over
// DataBar) are refused for it.
BuildRefusal heightRefusalKind() {
    const SymbolShape shape = codeType(ds.code).shape;
    if (shape == SymbolShape::kPdf417) return BuildRefusal::kData;
    if (shape == SymbolShape::kDataBar &&
        (ds.variation1 == DataBarVariation::kExpandedStacked || ds.len2 > 0))
        return BuildRefusal::kData;
    return BuildRefusal::kDesign;
}

}  // namespace

BuildRefusal lastBuildRefusal() {
    return static_cast<BuildRefusal>(rs.lastRefusal);
}

std::string supportFilePath(const char* name) {
    return (platform::supportFolder() / name).string();
}

char* getappsupportfolderf(char* buffer, const char* folder) {
    if (!buffer) return buffer;
    const std::string path = (platform::supportFolder().parent_path() / (folder ? folder : "")).string();
    // A path that does not fit is left empty rather than cut into another folder.
    if (path.size() < kPathSize)
        copyText({buffer, kPathSize}, path);
    else
        buffer[0] = 0;
    return buffer;
}

std::int32_t CreateDirectory(const char* path) {
    if (!path || !*path) return 1;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec) ? 0 : 1;
}

void killTempFile() {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    ::unlink(supportFilePath(kPreviewFileName).c_str());
}

void draweps(void*, OutputWindow& window) {
    window.showImage(supportFilePath(kPreviewFileName));
    killTempFile();
}

std::int32_t createBarcodeImage(const char* path, std::int32_t epsMode, std::int32_t tool, std::int32_t ill,
                                std::int32_t show) {
    (void)epsMode;  // the single-code document has one form
    const std::int64_t keepLen1 = ds.len1;
    const std::int32_t keepTool = ds.tool, keepIll = ds.ill;
    const std::int64_t end = std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1);
    ds.chMainCode[end] = 0;
    char data[kMainCodeSize];
    std::memcpy(data, ds.chMainCode, sizeof data);

    ds.BW = 0;  // the drawing knows only step-0 glyph strings
    boundDrawingInputs();
    GlyphSymbol& symbol = designSymbol();
    // A refusal told closes the preview (as a refused data length does): its
    // picture is of a design no longer in force, and its Export would write
    // it.  One not told, while a value is typed, leaves the preview as it is.
    const auto closePreview = [] {
        if (!rs.quietBuildRefusals) HideOutput();
    };
    rs.lastRefusal = static_cast<std::int32_t>(BuildRefusal::kNone);
    const int built = LUDmark(symbol);
    if (built != 0) {
        rs.lastRefusal = static_cast<std::int32_t>(BuildRefusal::kData);
        closePreview();
        return built;
    }
    // A symbol built but not drawable leaves the data as it was typed.
    const auto refused = [&](BuildRefusal kind) {
        rs.lastRefusal = static_cast<std::int32_t>(kind);
        std::memcpy(ds.chMainCode, data, sizeof data);
        ds.len1 = keepLen1;
        closePreview();
        return 1;
    };
    BuildRefusal kind = heightRefusalKind();
    if (!barsHaveHeight(symbol, kind)) return refused(kind);
    kind = BuildRefusal::kData;
    if (!reductionLeavesBars(symbol, kind)) return refused(kind);

    const SymbolBoxes boxes = measureSymbolBoxes(symbol);
    if (!fitsTheItem(boxes.point)) return refused(BuildRefusal::kData);
    if (!textSizeHolds(symbol, kind)) return refused(kind);
    // The item rectangle has 16 bits: a larger symbol saturates it rather than wrap.
    const auto to16 = [](std::int64_t v) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
    };
    ds.itRect[3] = to16(ds.itRect[1] + boxes.point.width());
    ds.itRect[2] = to16(ds.itRect[0] + boxes.point.height());

    ds.tool = tool;
    ds.ill = ill;
    // The writer reloads the design from the label item; the extent just
    // measured stays the item rectangle of this build.
    std::int16_t measured[4];
    std::memcpy(measured, ds.itRect, sizeof measured);
    // The preview shows the page of the file it was just written into.
    const bool written = path && *path && writeBuildFile(path, symbol);
    const PageExtent writtenPage = written ? declaredPage() : PageExtent{};
    std::memcpy(ds.itRect, measured, sizeof measured);
    ds.tool = keepTool;
    ds.ill = keepIll;

    if (show == 1 && ds.showDia == 0) {
        setupOutputWindow(symbol, written ? &writtenPage : nullptr);
        draweps(nullptr, outputWindow());
    }
    std::memcpy(ds.chMainCode, data, sizeof data);
    std::memcpy(ds.chMainCode2, data, sizeof data);
    std::memcpy(ds.chMainCode3, data, sizeof data);
    ds.len1 = keepLen1;
    // The display copy is the data again: its length too (the build's escapes
    // shortened it, and the export's title would lose the data's end).
    ds.len11 = end;
    return 0;
}

void buildCodes(const char*, const char*) {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    createBarcodeImage(supportFilePath(kPreviewFileName).c_str(), 0, ExportKind::kVector, VectorDialect::kPdf,
                       1);
}

void doUpdate() {
    if (outputWindow().isVisible()) buildCodes();
}

void doUpdateWhileTyping() {
    const bool kept = rs.quietBuildRefusals;
    rs.quietBuildRefusals = true;
    doUpdate();
    rs.quietBuildRefusals = kept;
}

GlyphSymbol& designSymbol() {
    std::unique_ptr<GlyphSymbol>& symbol = designSymbolStore();
    if (!symbol) symbol = std::make_unique<GlyphSymbol>();
    return *symbol;
}

void resetDesignSymbol() {
    designSymbolStore().reset();
}

BuildActions& buildActions() {
    BuildActions* installed = renderServices().buildActions;
    return installed ? *installed : defaultActions;
}

std::int32_t BuildActions::ProcessBarcodes() {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    if (createBarcodeImage(supportFilePath(kPreviewFileName).c_str(), 0, ExportKind::kVector,
                           VectorDialect::kPdf, 1) == 0 &&
        ds.showDia == 1)
        outer2(designSymbol());
    return 0;
}

void BuildActions::GetAnyField(std::int32_t item, char* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return;
    GetWindowText(item, buffer, static_cast<std::int32_t>(capacity - 1));
}

std::int64_t BuildActions::GetSerialText(char*, char*, char*, char*) {
    return ds.len1;
}
std::int64_t BuildActions::GetImportText(char*) {
    return ds.len1;
}

}  // namespace ludmark
