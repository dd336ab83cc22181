#include "render/build_cycle.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/prompter.h"
#include "render/block_drawing.h"
#include "render/eps_headers.h"
#include "render/export.h"
#include "render/geometry.h"
#include "render/glyph_drawing.h"
#include "render/header_lines.h"
#include "render/item_drawing.h"
#include "render/output_setup.h"
#include "render/render_state.h"
#include "render/services.h"
#include "render/sink.h"
#include "render/text_frame.h"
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

// The bound and count of the LimitTrials in force (bound 0: none is).
struct TrialCount {
    std::int64_t bound = 0;
    std::int64_t taken = 0;
    bool spent = false;
};
TrialCount trialCount;

}  // namespace

LimitTrials::LimitTrials(std::int64_t bound) : outer_(trialCount.bound == 0) {
    if (outer_) trialCount = {std::max<std::int64_t>(bound, 1), 0, false};
}

LimitTrials::~LimitTrials() {
    if (outer_) trialCount = {};
}

bool LimitTrials::take() {
    if (trialCount.bound == 0) return true;
    if (trialCount.taken >= trialCount.bound) {
        trialCount.spent = true;
        return false;
    }
    ++trialCount.taken;
    return true;
}

bool LimitTrials::spent() {
    return trialCount.spent;
}

std::int64_t LimitTrials::taken() {
    return trialCount.taken;
}

namespace {

BuildActions defaultActions;

// A refusal told, with a word where the search for the limits it names ran
// out of trials: a limit it does not name may still build the design.
void tell(const std::string& refusal) {
    if (!LimitTrials::spent()) {
        showText(refusal);
        return;
    }
    showText(refusal + " The search for a limit that builds it stopped after " +
             formatInt(LimitTrials::taken()) + " trials.");
}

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

// The largest bar height a design takes, millimetres (the make event's cap).
constexpr double kLargestHeight = 200.0;
// The largest text size a design takes, points.
constexpr std::int32_t kLargestTextSize = 999;

// While it lives, the build's checks answer without telling: the limits a
// refusal names are tried through them.
class QuietChecks {
   public:
    QuietChecks() : kept_(rs.quietBuildRefusals) { rs.quietBuildRefusals = true; }
    ~QuietChecks() { rs.quietBuildRefusals = kept_; }
    QuietChecks(const QuietChecks&) = delete;
    QuietChecks& operator=(const QuietChecks&) = delete;

   private:
    bool kept_;
};

// What the build in progress handed the encoder that the encoder changes:
// the data as typed (before check digits and escapes were worked into it),
// its length, the wide-to-narrow ratio, and the add-on or composite part
// with the data as shown (a DataBar's composite part is joined to its data
// and dropped); null outside a build.  A trial encodes it again at the size
// and height it tries: a two-width code's wide bars follow the size, and the
// rows some symbols repeat follow both.
struct EncodedFrom {
    const char* data;
    std::int64_t len1;
    std::int32_t ratio;
    char addOn[kAddCodeSize];
    std::int64_t len2;
    char addOn2[kAddCodeSize];
    std::int64_t len22;
    char shown[kMainCodeSize];
    std::int64_t len11;
    // How much of each text is kept: its length or the characters before
    // its end mark, whichever is longer, and the end mark (every build pays
    // for this copy, and a trial is rare).
    std::size_t addOnKept, addOn2Kept, shownKept;

    EncodedFrom(const char* typed, std::int64_t length)
        : data(typed),
          len1(length),
          ratio(ds.ratio),
          len2(ds.len2),
          len22(ds.len22),
          len11(ds.len11),
          addOnKept(keep(addOn, ds.chAddCode, len2)),
          addOn2Kept(keep(addOn2, ds.chAddCode2, len22)),
          shownKept(keep(shown, ds.chMainCode2, len11)) {}

    template <std::size_t N>
    static std::size_t keep(char (&to)[N], const char (&from)[N], std::int64_t length) {
        const std::size_t counted = static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, N));
        const std::size_t n = std::min(N, std::max(counted, ::strnlen(from, N)) + 1);
        std::memcpy(to, from, n);
        return n;
    }
    // Whether a composite part was typed (after a '|' of the data, or as
    // the add-on text the command line parts it into).
    bool composite() const {
        return len2 > 0 ||
               std::string_view(data, static_cast<std::size_t>(std::max<std::int64_t>(len1, 0))).find('|') !=
                   std::string_view::npos;
    }
};
const EncodedFrom* encodedFrom = nullptr;

// The height and size of the design, put back when the trial of a limit
// ends.  A height is tried as the user types it: the whole height, text and
// all, or with a negative height the bars' own, to which the build adds the
// text (at the size tried), the lines and the inset.  The symbol is encoded
// again at what is tried, as a build of it would encode it, and the one
// built is put back at the end.
class DesignTrial {
   public:
    DesignTrial() : hei_(ds.Hei), cuHei_(ds.cuHei), siz_(ds.Siz) {}
    ~DesignTrial() {
        ds.Hei = hei_;
        ds.cuHei = cuHei_;
        ds.Siz = siz_;
        if (built_) designSymbol() = *built_;
    }
    DesignTrial(const DesignTrial&) = delete;
    DesignTrial& operator=(const DesignTrial&) = delete;

    static bool barsAlone() { return (ds.lMode & 4) != 0; }
    // Whether the design is set as one line of text, as the writer decides
    // it: by the height typed (with a negative height, the bars' own, before
    // the build adds the text to it).
    static bool textLine() {
        const double built = ds.Hei;
        if (barsAlone()) ds.Hei = ds.cuHei;
        const bool line = isTextLineSymbol();
        ds.Hei = built;
        return line;
    }
    void height(double typed) const {
        ds.Hei = ds.cuHei = typed;
        if (barsAlone()) getCodeScale(0);
        encode();
    }
    static void typeEncoded();
    void size(double s) const {
        ds.Siz = s;
        ds.Hei = ds.cuHei = cuHei_;
        if (barsAlone())
            getCodeScale(0);
        else
            ds.Hei = hei_;
        encode();
    }

   private:
    // The design's symbol encoded from the data as typed at the size and
    // height tried (and the text size, whose room a negative height adds);
    // the design as tried is kept.
    void encode() const {
        if (encodedFrom == nullptr) return;
        if (!built_) built_ = std::make_unique<GlyphSymbol>(designSymbol());
        const DesignState tried = ds;
        typeEncoded();
        {
            // The encoder's messages (a warning a build at another size would
            // give) are shown to no one.
            const platform::SilencedPrompter silent;
            const NoLengthCounts noCounts;
            LUDmark(designSymbol());
        }
        ds = tried;
    }

    double hei_, cuHei_, siz_;
    mutable std::unique_ptr<GlyphSymbol> built_;
};

// The design's data as the build was handed it, before its encoding changed
// it (the texts, their lengths, the ratio; with a negative height the bars'
// own, to which the encoder adds the text's room).
void DesignTrial::typeEncoded() {
    if (encodedFrom == nullptr) return;
    std::memcpy(ds.chMainCode, encodedFrom->data, sizeof ds.chMainCode);
    ds.len1 = encodedFrom->len1;
    ds.ratio = encodedFrom->ratio;
    std::memcpy(ds.chAddCode, encodedFrom->addOn, encodedFrom->addOnKept);
    ds.len2 = encodedFrom->len2;
    std::memcpy(ds.chAddCode2, encodedFrom->addOn2, encodedFrom->addOn2Kept);
    ds.len22 = encodedFrom->len22;
    std::memcpy(ds.chMainCode2, encodedFrom->shown, encodedFrom->shownKept);
    ds.len11 = encodedFrom->len11;
    if (barsAlone()) ds.Hei = ds.cuHei;
}

// The least height above the design's, in hundredths of a millimetre as
// typed, at which `holds` holds at the design's size; 0 when no height up to
// the largest does.  What the height holds grows with it, so the range is
// halved; a refusal asks for more height, never less.
double leastHeight(const std::function<bool()>& holds) {
    const QuietChecks quiet;
    const DesignTrial trial;
    const double typed = DesignTrial::barsAlone() ? ds.cuHei : ds.Hei;
    // A height that sets the code as a line of text draws no bars.
    const auto at = [&](std::int64_t hundredths) {
        if (!LimitTrials::take()) return false;
        trial.height(static_cast<double>(hundredths) / 100.0);
        return !DesignTrial::textLine() && holds();
    };
    const auto largest = static_cast<std::int64_t>(kLargestHeight * 100.0);
    std::int64_t lo =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(typed * 100.0 + 1e-6)) + 1);
    if (lo > largest || !at(largest)) return 0.0;
    std::int64_t hi = largest;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (at(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<double>(hi) / 100.0;
}

// The largest whole size under the design's at which `holds` holds at its
// height; 0 when none from the smallest does.  What the size takes from the
// height shrinks with it.  Where the size follows a width given, none is
// named.
double largestSize(const std::function<bool()>& holds) {
    if ((ds.lMode & 1) != 0 || (ds.spec & 2) != 0) return 0.0;
    const QuietChecks quiet;
    const DesignTrial trial;
    const auto at = [&](std::int64_t size) {
        if (!LimitTrials::take()) return false;
        trial.size(static_cast<double>(size));
        return holds();
    };
    std::int64_t lo = 10, hi = static_cast<std::int64_t>(std::ceil(ds.Siz)) - 1;
    if (hi < lo || !at(lo)) return 0.0;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (at(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<double>(lo);
}

// The least whole size above the design's at which `holds` holds at its
// height; 0 when none up to the largest does.  Sizes are tried growing by a
// quarter to one that holds, then the span below it halved.  Where the size
// follows a width given, none is named.
double leastSize(const std::function<bool()>& holds) {
    if ((ds.lMode & 1) != 0 || (ds.spec & 2) != 0) return 0.0;
    constexpr std::int64_t kLargestSize = 1000;
    const QuietChecks quiet;
    const DesignTrial trial;
    const auto at = [&](std::int64_t size) {
        if (!LimitTrials::take()) return false;
        trial.size(static_cast<double>(size));
        return holds();
    };
    std::int64_t fails = static_cast<std::int64_t>(std::floor(ds.Siz));
    std::int64_t hi = 0;
    for (std::int64_t size = fails + 1; hi == 0 && size <= kLargestSize;
         size = size == kLargestSize ? kLargestSize + 1
                                     : std::min(kLargestSize, size + std::max<std::int64_t>(1, size / 4))) {
        if (at(size))
            hi = size;
        else
            fails = size;
    }
    if (hi == 0) return 0.0;
    while (hi - fails > 1) {
        const std::int64_t mid = fails + (hi - fails) / 2;
        if (at(mid))
            hi = mid;
        else
            fails = mid;
    }
    return static_cast<double>(hi);
}

bool laterChecksPass(const GlyphSymbol& symbol);

// The ways out of a refusal of the bars' height, each a number the user
// types that builds the design with nothing else changed: the least height
// and the largest size that hold.  A limit the later checks (the bar-width
// reduction, the item's extent, the text's width) would refuse is left out,
// unless nothing else is left to name.
// Where neither does alone (a header line, an inset and the text line that
// the largest height cannot hold at this size), the two are named together:
// the largest size the largest height holds, and the least height at it.
// A text size set by hand that takes the room (a line too tall for the
// height, digits that lower the add-on's bars, a page grown past its
// largest) is named too: the largest text size under it at which the design
// builds whole, which is the way out where no height or size is.
struct HeightLimits {
    double height = 0.0;        // millimetres as typed, 0: none
    double size = 0.0;          // percent, 0: none
    bool together = false;      // the height and the size are one way out
    bool sizeRaised = false;    // ... the size raised to it, not lowered
    std::int32_t textSize = 0;  // points, 0: none
    // A text size set by hand that wants changing with the height: the text
    // size the height goes with, lowered to it or raised.
    std::int32_t textSizeWithHeight = 0;
    bool textSizeLowered = false;
    // A text size set by hand lowered to this, with the size raised to
    // `size`: where no height builds the design.
    std::int32_t textSizeWithSize = 0;
    // A text size set by hand raised to this, with the height and the size
    // raised to `height` and `size` where they are named: its characters
    // stand apart only larger.
    std::int32_t textSizeRaised = 0;
    // Where none of these is: the automatic text size builds the design.
    bool automaticTextSize = false;
};

std::int32_t largestTextSizeThatBuilds(const GlyphSymbol& symbol);
bool buildsWhole(const GlyphSymbol& symbol);
// The bar height a build at text size `size` has: with a negative height
// (the bars alone) the build adds the text's room to the height given, the
// size set where it is larger than the automatic one.
double heightAtTextSize(std::int32_t size) {
    const BarsOnlyText text = codeType(ds.code).barsOnlyText;
    if (!DesignTrial::barsAlone() || text == BarsOnlyText::kNone) return ds.Hei;
    const double automatic = text == BarsOnlyText::kTenthOfSize ? ds.Siz / 10.0 : ds.Siz / 5.0;
    const auto room = [&](std::int32_t set) { return set != 0 && set > automatic ? set : automatic; };
    return ds.Hei + (room(size) - room(ds.customTeSize)) / kPointsPerMmShort;
}

// Whether a text size other than the design's is tried, to be named: the
// user types it with FSize=, so it is held as a size set by hand is, even
// where it is the type's own size (whose glyphs the type sets as it sets
// them, a quarter point apart or not).
bool& tryingAnotherTextSize() {
    static bool trying = false;
    return trying;
}

// The design as a build at text size `size` has it, while `f` runs.
template <class F>
auto atTextSize(std::int32_t size, F&& f) {
    const std::int32_t keepSize = ds.customTeSize;
    const double keepHeight = ds.Hei;
    const bool keepTrying = tryingAnotherTextSize();
    tryingAnotherTextSize() = keepTrying || size != keepSize;
    ds.Hei = heightAtTextSize(size);
    ds.customTeSize = size;
    auto result = f();
    ds.customTeSize = keepSize;
    ds.Hei = keepHeight;
    tryingAnotherTextSize() = keepTrying;
    return result;
}

// Whether the text size the design has is held to the rules of a size set
// by hand.
bool heldAsSetByHand() {
    return textSizeSetByHand() || tryingAnotherTextSize();
}

// Where neither a height, a size nor a text size alone builds the design,
// the text size set by hand wants changing with the height (a size whose
// line is too large for the room any height leaves it beside the frame and
// header, or too small for its characters to stand apart): the largest text
// size under it, else the least above it, at which a height builds the
// design whole, and the least such height.
HeightLimits heightWithTextSize(const GlyphSymbol& symbol, const std::function<bool()>& holds) {
    HeightLimits l;
    if (ds.customTeSize == 0 || !textSizeSetByHand()) return l;
    const auto heightAt = [&](std::int32_t size) {
        return atTextSize(size, [&] {
            // What more height holds, the largest holds: where the design
            // does not build whole at it, no height builds it at this text
            // size, and one trial spares the search.
            {
                if (!LimitTrials::take()) return 0.0;
                const DesignTrial largest;
                largest.height(kLargestHeight);
                if (DesignTrial::textLine() || !buildsWhole(symbol)) return 0.0;
            }
            const double height = leastHeight(holds);
            if (height <= 0.0) return 0.0;
            const DesignTrial trial;
            trial.height(height);
            return buildsWhole(symbol) ? height : 0.0;
        });
    };
    constexpr std::int32_t kTried = 32;
    const std::int32_t asked = ds.customTeSize;
    std::int32_t size = largestTextSizeBelow(asked, [&](std::int32_t s) { return heightAt(s) > 0.0; });
    l.textSizeLowered = size > 0;
    for (std::int32_t s = asked + 1; size == 0 && s <= std::min(kLargestTextSize, asked + kTried); ++s)
        if (heightAt(s) > 0.0) size = s;
    if (size == 0) return l;
    l.height = heightAt(size);
    l.textSizeWithHeight = size;
    return l;
}

double leastSize(const std::function<bool()>& holds);

// The last way out of a height refusal at a text size set by hand: where no
// height builds the design at a text size, a larger size may (a retail
// symbol's digits stand apart only in wider cells).  Of the text sizes
// under the one set, halved down to a point, the one that builds at the
// least size above the design's, and then the largest text size at that
// size.
HeightLimits sizeWithTextSize(const GlyphSymbol& symbol) {
    HeightLimits l;
    if (ds.customTeSize <= 1 || !textSizeSetByHand()) return l;
    const auto sizeAt = [&](std::int32_t text) {
        return atTextSize(text, [&] { return leastSize([&] { return buildsWhole(symbol); }); });
    };
    std::int32_t text = 0;
    for (std::int32_t t = ds.customTeSize / 2; t >= 1; t /= 2) {
        const double s = sizeAt(t);
        if (s > 0.0 && (l.size <= 0.0 || s < l.size)) {
            l.size = s;
            text = t;
        }
    }
    if (text == 0) return l;
    const DesignTrial trial;
    trial.size(l.size);
    l.textSizeWithSize = std::max(text, largestTextSizeBelow(ds.customTeSize, [&](std::int32_t t) {
                                      return atTextSize(t, [&] { return buildsWhole(symbol); });
                                  }));
    return l;
}

// A size above the design's and a height above its own at which it builds
// whole (largerSizeWithHeight).
struct SizeAndHeight {
    double size = 0.0, height = 0.0;
};
SizeAndHeight largerSizeWithHeight(const GlyphSymbol& symbol);

// A larger text size at which the characters of a size set by hand stand
// apart, with what else it needs (raisedTextSize).
struct RaisedTextSize {
    std::int32_t textSize = 0;  // points, 0: none
    double size = 0.0;          // percent, 0: the design's
    double height = 0.0;        // millimetres as typed, 0: the design's
};
RaisedTextSize raisedTextSize(const GlyphSymbol& symbol);

bool buildsAtTheAutomaticTextSize(const GlyphSymbol& symbol);

// The same as a height refusal's way out; where no larger text size builds
// the design at any size and height, the automatic one, if it does.
HeightLimits raisedTextSizeLimits(const GlyphSymbol& symbol) {
    HeightLimits l;
    const RaisedTextSize r = raisedTextSize(symbol);
    if (r.textSize == 0) l.automaticTextSize = buildsAtTheAutomaticTextSize(symbol);
    if (r.textSize == 0 || (r.size <= 0.0 && r.height <= 0.0)) return l;
    l.textSizeRaised = r.textSize;
    l.size = r.size;
    l.height = r.height;
    return l;
}

HeightLimits heightLimits(const GlyphSymbol& symbol, const std::function<bool()>& holds) {
    HeightLimits found{leastHeight(holds), largestSize(holds)};
    const QuietChecks quiet;
    const std::int32_t textSize = largestTextSizeThatBuilds(symbol);
    // Where the heights and sizes that hold them meet a later check (a line
    // of text that finds no room at a size as small): a larger size with the
    // least height at which the design builds whole.
    const auto largerWithHeight = [&] {
        HeightLimits l;
        if (const SizeAndHeight both = largerSizeWithHeight(symbol); both.size > 0.0) {
            l.size = both.size;
            l.height = both.height;
            l.together = l.sizeRaised = true;
        }
        return l;
    };
    if (found.height <= 0.0 && found.size <= 0.0) {
        {
            const DesignTrial trial;
            trial.height(kLargestHeight);
            found.size = largestSize(holds);
            if (found.size > 0.0) {
                trial.size(found.size);  // at the design's own height
                found.height = leastHeight(holds);
                found.together = found.height > 0.0;
            }
            // The two taken must pass the later checks too.
            if (found.together) {
                trial.height(found.height);
                found.together = laterChecksPass(symbol);
            }
        }
        if (!found.together) found.size = found.height = 0.0;
        found.textSize = textSize;
        if (found.together || textSize > 0) return found;
        if (const HeightLimits raised = heightWithTextSize(symbol, holds); raised.height > 0.0) return raised;
        if (const HeightLimits larger = sizeWithTextSize(symbol); larger.size > 0.0) return larger;
        if (const HeightLimits both = largerWithHeight(); both.together) return both;
        if (const HeightLimits raised = raisedTextSizeLimits(symbol); raised.textSizeRaised > 0)
            return raised;
        return found;
    }
    HeightLimits l = found;
    l.textSize = textSize;
    if (l.size > 0.0) {
        const DesignTrial trial;
        trial.size(l.size);
        if (!laterChecksPass(symbol)) l.size = 0.0;
    }
    if (l.height > 0.0) {
        const DesignTrial trial;
        trial.height(l.height);
        if (!laterChecksPass(symbol)) l.height = 0.0;
    }
    if (l.height > 0.0 || l.size > 0.0 || l.textSize > 0) return l;
    // The largest size that passes every check, where the later checks
    // refused the height's and the size's own.
    if (const double whole = largestSize([&] { return buildsWhole(symbol); }); whole > 0.0) {
        l.size = whole;
        return l;
    }
    if (const HeightLimits raised = heightWithTextSize(symbol, holds); raised.height > 0.0) return raised;
    if (const HeightLimits larger = sizeWithTextSize(symbol); larger.size > 0.0) return larger;
    if (const HeightLimits both = largerWithHeight(); both.together) return both;
    if (const HeightLimits raised = raisedTextSizeLimits(symbol);
        raised.textSizeRaised > 0 || raised.automaticTextSize)
        return raised;
    // Nothing named that the later checks refuse.
    return l;
}

// The sentence that names the ways out of a refusal, each a number the
// user types (or a value to lower): "Raise the height to at least 30.5 mm,
// lower the size to at most 370 % or lower the line width."  `before` and
// `after` are ways out without a number named before and after the limits;
// `note` tells what a negative height does.
std::string pointsWording(std::int32_t n);

// "raise the text size to at least 23 points and the size to at least
// 53 % (neither alone builds it)", as a way among others: a larger text
// size with the size and the height it needs (0: as they are).
std::string raisedTextSizeWording(std::int32_t textSize, double size, double height) {
    const std::string text = "the text size to at least " + pointsWording(textSize);
    const std::string sized = "the size to at least " + plainDecimal(size) + " %";
    const std::string tall = (DesignTrial::barsAlone() ? "the bars' own height" : "the height") +
                             std::string(" to at least ") + plainDecimal(height) + " mm";
    if (size > 0.0 && height > 0.0)
        return "raise " + text + ", " + sized + " and " + tall + " (the three together)";
    if (size > 0.0) return "raise " + text + " and " + sized + " (neither alone builds it)";
    if (height > 0.0) return "raise " + tall + " and " + text + " (neither alone builds it)";
    return "raise " + text;
}

std::string waysOut(const HeightLimits& l, const std::vector<std::string>& before = {},
                    const std::vector<std::string>& after = {}, bool note = false) {
    const std::string textSize =
        l.textSize > 0 ? "lower the text size to at most " + pointsWording(l.textSize) : std::string();
    if (l.together && l.sizeRaised) {
        std::string t = (textSize.empty() ? std::string() : textSize + ", or ") +
                        "raise the size to at least " + plainDecimal(l.size) + " % and " +
                        (DesignTrial::barsAlone() ? "the bars' own height" : "the height") + " to at least " +
                        plainDecimal(l.height) + " mm (neither alone builds it).";
        t[0] = static_cast<char>(t[0] - 'a' + 'A');
        return t;
    }
    if (l.together) {
        std::string t = (textSize.empty() ? std::string() : textSize + ", or ") +
                        (DesignTrial::barsAlone() ? "raise the bars' own height" : "raise the height") +
                        " to at least " + plainDecimal(l.height) + " mm and lower the size to at most " +
                        plainDecimal(l.size) + " % (neither alone holds them).";
        t[0] = static_cast<char>(t[0] - 'a' + 'A');
        return t;
    }
    if (l.textSizeRaised > 0) {
        std::string t = raisedTextSizeWording(l.textSizeRaised, l.size, l.height) + ".";
        t[0] = 'R';
        return t;
    }
    if (l.textSizeWithSize > 0)
        return "Lower the text size to at most " + pointsWording(l.textSizeWithSize) +
               " and raise the size to at least " + plainDecimal(l.size) + " % (neither alone builds it).";
    if (l.textSizeWithHeight > 0) {
        const std::string height = (DesignTrial::barsAlone() ? "the bars' own height" : "the height") +
                                   std::string(" to at least ") + plainDecimal(l.height) + " mm";
        const std::string text = pointsWording(l.textSizeWithHeight);
        return (l.textSizeLowered ? "Lower the text size to at most " + text + " and raise " + height
                                  : "Raise " + height + " and the text size to at least " + text) +
               " (neither alone builds it).";
    }
    std::vector<std::string> ways = before;
    // The text size set is what takes the room: lowering it comes first.
    if (!textSize.empty()) ways.push_back(textSize);
    if (l.automaticTextSize) ways.emplace_back("leave the text size automatic");
    if (l.height > 0.0)
        ways.push_back(DesignTrial::barsAlone()
                           ? "raise the bars' own height to at least " + plainDecimal(l.height) +
                                 " mm (a negative height)"
                           : "raise the height to at least " + plainDecimal(l.height) + " mm" +
                                 (note ? " (a negative height counts the bars alone)" : ""));
    if (l.size > 0.0) ways.push_back("lower the size to at most " + plainDecimal(l.size) + " %");
    ways.insert(ways.end(), after.begin(), after.end());
    std::string t;
    for (std::size_t i = 0; i < ways.size(); ++i)
        t += (i == 0 ? "" : i + 1 == ways.size() ? " or " : ", ") + ways[i];
    const std::string none =
        "no height up to " + plainDecimal(kLargestHeight) + " mm holds them at this size";
    if (l.height <= 0.0) t = t.empty() ? none + ", nor does a smaller size" : none + ": " + t;
    t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t + ".";
}

// PDF417 and MicroPDF417 share the height among their rows, in whole points,
// within a box or bearer line and the inset: a row shorter than three modules
// (MicroPDF417: two) is no row a reader can follow.
struct Pdf417Rows {
    std::int64_t rows = 0;
    double moduleHigh = 3.0;
    bool fit = true;
};

Pdf417Rows pdf417Rows(const GlyphSymbol& symbol) {
    Pdf417Rows r;
    for (const char g : symbol.glyphs())
        if (static_cast<unsigned char>(g) == 13) ++r.rows;
    if (r.rows == 0) return r;  // no row built: nothing to cut
    r.moduleHigh = ds.code == CodeType::kMicroPdf417 ? 2.0 : 3.0;
    const double module = 330.0 * ds.Siz / 100.0 / kMicronsPerPoint;
    const auto clear = static_cast<std::int64_t>(std::ceil(ds.gline + ds.insetAmount));
    const auto height = static_cast<std::int64_t>(kPointsPerMmShort * ds.Hei);
    const std::int64_t rowHeight = (height - 2 * clear) / r.rows;
    r.fit = rowHeight >= static_cast<std::int64_t>(std::ceil(r.moduleHigh * module));
    return r;
}

// A height too small for the rows is refused, naming the least height that
// holds them at this size (or the largest size that holds them at this
// height).
bool stackedRowsFit(const GlyphSymbol& symbol) {
    const Pdf417Rows r = pdf417Rows(symbol);
    if (r.fit) return true;
    if (rs.quietBuildRefusals) return false;
    const HeightLimits l = heightLimits(symbol, [&] { return pdf417Rows(symbol).fit; });
    std::string need;
    if (l.height > 0.0) need = ", " + plainDecimal(l.height) + " mm,";
    tell("The rows do not fit the height: at " + plainDecimal(ds.Siz) + " % the symbol's " +
         formatInt(r.rows) + " rows need " + plainDecimal(r.moduleHigh) + " modules each" + need +
         " and the height is " + plainDecimal(ds.Hei) + " mm. " + waysOut(l));
    return false;
}

// The least a bar of a one-row symbol may stand, points: as tall as its
// narrowest bar is wide, the room a reader's scan line needs to cross it
// (and all the others along the same line), which the add-on is held to
// beside the main bars too.  Bars drawn shorter (a text line's room that
// leaves them a few hundredths of a millimetre) read nowhere.  Application
// standards ask for more (a share of the symbol's length, some millimetres):
// a design may keep to them, this floor only refuses what no reader takes.
double leastBarHeight(const GlyphSymbol& symbol) {
    return narrowestElements(symbol).bar * kUnitsPerMicron / 100000.0;
}

// How much of a plain bar stands on the page, points: its height, or less
// where the page cuts it; 0 or less, none.
double plainBarSeen() {
    return std::min(plainBarHeight(), plainBarOnPage());
}

// The shortest bar of a one-row symbol, points.  Under a header whose ink
// reaches lower than the room its line keeps (a text font's, the squared
// set's) the bars it stands over are lowered clear of it: their height is
// the drawing's, measured only where a header is drawn.
double shortestBar(const GlyphSymbol& symbol) {
    const double plain = plainBarSeen();
    const auto ts = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    if (headerLineLift(ts) <= 0.0) return plain;
    const DrawnExtent drawn = measureDrawnExtent(symbol);
    double shortest = drawn.bars ? std::min(plain, drawn.shortestBar) : plain;
    // Under a line above the text the frame's lower line stands under the
    // bars, and a header's ink beside them reaches as low as they do: the
    // bars have only the room it leaves a text clearance over the line.
    if (const std::optional<LineBand> line = lineAboveTextBand(textRoomUnderBars(symbol, ts)))
        if (const std::optional<double> bottom = headerInkBottom(ts))
            shortest = std::min(shortest, *bottom - kTextClearance - line->top);
    return shortest;
}

// Whether the bars of a one-row symbol (and its add-on's beside them) stand
// at least leastBarHeight on the page.
bool oneRowBarsHold(const GlyphSymbol& symbol) {
    const double least = leastBarHeight(symbol);
    if (plainBarSeen() < least) return false;
    const AddOnBars a = addOnBars(symbol);
    if (a.present && a.beside < least) return false;
    return shortestBar(symbol) >= least;
}

// The add-on of an EAN, UPC or book number is read along the same line as
// the main bars: its bars, lowered under its digits (which grow with the
// size while the height stays), must stand beside the main bars over at
// least the width of the narrowest bar, or no reader finds it.  Such a build
// is refused, naming the height that gives it that.
bool addOnHasHeight(const GlyphSymbol& symbol) {
    const AddOnBars a = addOnBars(symbol);
    if (!a.present) return true;
    const double module = leastBarHeight(symbol);
    if (a.beside >= module) return true;
    if (rs.quietBuildRefusals) return false;
    const HeightLimits l = heightLimits(symbol, [&] { return oneRowBarsHold(symbol); });
    // Every length in millimetres, the unit of the height: what the bars
    // have rounded down, what a reader needs rounded up.
    const double beside = std::floor(std::max(0.0, a.beside) / kPointsPerMm * 100.0 + 1e-9) / 100.0;
    tell("The add-on cannot be read: at " + plainDecimal(ds.Siz) + " % its digits leave its bars " +
         plainDecimal(beside) + " mm beside the main bars, and a reader needs " + millimetresOf(module) +
         " mm (the narrowest bar) to cross both. " + waysOut(l, {}, {}, true));
    return false;
}

// One part of the height a refusal names: who takes it and how much.
struct RoomPart {
    std::string who;
    bool plural = false;
    double points = 0.0;
};

// "the text takes 20 mm, the header line 4.24 mm and the inset 3.53 mm":
// the verb follows the first part.
std::string roomTold(const std::vector<RoomPart>& parts) {
    std::string t;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const RoomPart& p = parts[i];
        t += (i == 0                  ? ""
              : i + 1 == parts.size() ? " and "
                                      : ", ") +
             p.who + (i == 0 ? (p.plural ? " take " : " takes ") : " ") + millimetresOf(p.points) + " mm";
    }
    return t;
}

// The frame's lines and the inset, as a refusal names them; `points` what
// they take of the height.
RoomPart framePart(double line, double points) {
    const std::string who = line > 0.0 && ds.insetAmount > 0.0 ? "the frame's lines and the inset"
                            : line > 0.0                       ? "the frame's lines"
                                                               : "the inset";
    return {who, line > 0.0, points};
}

// The parts of the height a one-row symbol's bars do not take, as its
// refusal names them: the text line (its room, which stays where the text
// is not shown, as the aside says; with the line above it), a header line
// over the bars (and as far as its ink lowers the bars under it), the
// frame's lines and the inset; none where the bars have the whole height.
// `seen`: the shortest bar, points.
std::vector<RoomPart> oneRowRoom(double seen) {
    const auto ts = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    const double plain = plainBarSeen();
    const double taken = ds.Hei * kPointsPerMm - plain;
    const double header = headerLineLift(ts) + std::max(0.0, plain - seen);
    const double offset = ds.gline + ds.insetAmount;
    // The line offset stands above the bars and under them, unless a line
    // above the text stands there in its place (named with the text).
    const double frame = offset + (aboveHumansMode() == 1 ? 0.0 : offset);
    const double text = std::max(0.0, taken - headerLineLift(ts) - frame);
    const bool lined = ds.AboveHu == 1 && ds.line > 0.0;
    // A text line the baseline offset (Baseline) moved says so: it is the
    // value that put the text where it is.
    const double moved = ds.gBaseAdjust;
    const std::string by = moved > 0.0   ? ", raised " + plainDecimal(moved) + " points by Baseline,"
                           : moved < 0.0 ? ", lowered " + plainDecimal(-moved) + " points by Baseline,"
                                         : std::string();
    std::vector<RoomPart> parts;
    if (text > 0.0) {
        const std::string line = lined ? " and the " + plainDecimal(ds.line) + "-point line above it" : "";
        const std::string who = ds.human != 0
                                    ? "the text" + line + by
                                    : "the text line's room" + line + by + " (kept without the text)";
        parts.push_back({who, lined, text});
    }
    if (header > 0.0) parts.push_back({headerRoomName(), false, header});
    if (frame > 0.0) parts.push_back(framePart(ds.gline, frame));
    return parts;
}

// A one-row linear symbol's bars stand between the text line under them
// (which grows with the size), a header line over them, the frame's lines
// and the inset.  Where those leave the bars less than leastBarHeight on the
// page (or no height at all: they would be drawn upside down, into the
// text's room or off the page), the build is refused, naming the room each
// takes and the least height (and the largest size) that gives the bars
// theirs.
bool oneRowBarsHaveHeight(const GlyphSymbol& symbol, BuildRefusal& kind) {
    const double plain = plainBarSeen();
    // Bars as tall as the first bar is wide are as tall as the narrowest:
    // the whole row is read only for bars shorter than that.
    if (const double first = firstBarWidth(symbol) * kUnitsPerMicron / 100000.0;
        plain >= first && shortestBar(symbol) >= first)
        return addOnHasHeight(symbol);
    const double least = leastBarHeight(symbol);
    const double seen = plain < least ? plain : shortestBar(symbol);
    if (seen >= least) return addOnHasHeight(symbol);
    // The least height follows the narrowest bar, which is the data's: a
    // pharmacode's bars are its number's, all narrow or all wide, and the
    // retail digits' compensated bars are a tenth narrower than the guards'.
    // Bars a quarter shorter than the narrowest bar is wide fail every datum.
    if (seen > 0.0 && (codeType(ds.code).width == WidthRule::kPharmacode || seen * 1.25 > least))
        kind = BuildRefusal::kData;
    if (rs.quietBuildRefusals) return false;
    const HeightLimits l = heightLimits(symbol, [&] { return oneRowBarsHold(symbol); });
    // What the bars have rounded down, what a reader needs rounded up.
    const double has = std::floor(std::max(0.0, seen) / kPointsPerMm * 100.0 + 1e-9) / 100.0;
    std::vector<std::string> before, after;
    if (ds.gBaseAdjust > 0.0) before.push_back("lower Baseline");
    if (ds.AboveHu == 1 && ds.line > 0.0) after.push_back("lower the line width");
    const std::string at = "at " + plainDecimal(ds.Siz) + " %";
    const std::vector<RoomPart> parts = oneRowRoom(seen);
    // "...: at 853 % the text takes 59.98 mm of the 60 mm height, leaving
    // them 0.02 mm; they need 8.67 mm (the narrowest bar)."
    std::string what = seen <= 0.0 ? "The bars have no height" : "The bars are too short to read";
    if (parts.empty())
        what += ": " + at + (seen <= 0.0 ? "." : " they are " + plainDecimal(has) + " mm tall; they");
    else
        what += ": " + at + " " + roomTold(parts) + " of the " + plainDecimal(ds.Hei) + " mm height" +
                (seen <= 0.0 ? "." : ", leaving them " + plainDecimal(has) + " mm; they");
    if (seen > 0.0) what += " need " + millimetresOf(least) + " mm (the narrowest bar).";
    tell(what + " " + waysOut(l, before, after, true));
    return false;
}

// The postal bands hang from the page's top, inside the frame's line and
// the inset (a header line over them lowers them), while their text line
// stands at the foot and grows with the size (or its own text size): the
// bands must stand on the page, over a frame's lower line and the inset,
// and the line half a point under them, as a text line stands clear of
// bars (a renderer inks the pixel a narrower gap falls in for both).  The
// build and the limits its refusal names judge by this one test.
struct PostalRoom {
    bool onPage = true;  // on the page, inside the frame's lower line and the inset
    bool clearOfText = true;
    double bandsTop = 0.0, bandsBottom = 0.0;  // points
    bool line = false;                         // a text line is drawn
    double lineTop = 0.0;                      // its highest ink, points
};

PostalRoom postalRoom(const GlyphSymbol& symbol) {
    PostalRoom r;
    const double pageBottom = std::min(0.0, static_cast<double>(static_cast<std::int64_t>(ds.gBaseAdjust)));
    // The lowest the bands may reach: the page's foot, or the inner edge of
    // a box's or bearer bar's lower line with the inset inside it (where the
    // text line's foot stands too).
    const double floor =
        frameLinesAcross() ? std::max(pageBottom, pageBottom + ds.gline + ds.insetAmount) : pageBottom;
    // The bands as drawn: a header line over them moves them down.
    const DrawnExtent drawn = measureDrawnExtent(symbol);
    r.bandsTop = drawn.bands ? drawn.bandsTop : postalBandsTop();
    r.bandsBottom = drawn.bands ? drawn.bandsBottom : postalBarsBottom();
    r.onPage = r.bandsBottom >= floor - 1e-9;
    if (!drawn.bands || drawn.lineInk.empty()) return r;
    r.line = true;
    r.lineTop = drawn.lineInk[0].maxY;
    for (const platform::Bounds& b : drawn.lineInk) r.lineTop = std::max(r.lineTop, b.maxY);
    // The line stands under the bands: bands lowered under it by a header
    // stood in the frame's lower line, the header on the line.
    r.clearOfText = r.lineTop + kTextClearance <= r.bandsBottom + 1e-9;
    return r;
}

// Postal bands off the page or in a frame's lower line, or within half a
// point of their text line, are refused naming what each part takes of the
// height (the bands, a header line over them, the text line, the frame's
// lines and the inset) and the least height that holds them all.  Bands on
// the page that reach into their text line are the data's refusal: how high
// the line's ink reaches follows its characters (a digit stands taller than
// a letter).
bool postalBandsFit(const GlyphSymbol& symbol, BuildRefusal& kind) {
    const auto holds = [&] {
        const PostalRoom t = postalRoom(symbol);
        return t.onPage && t.clearOfText;
    };
    const PostalRoom r = postalRoom(symbol);
    if (r.onPage && r.clearOfText) return true;
    if (r.onPage) kind = BuildRefusal::kData;
    if (rs.quietBuildRefusals) return false;
    const HeightLimits l = heightLimits(symbol, holds);
    const double pageBottom = std::min(0.0, static_cast<double>(static_cast<std::int64_t>(ds.gBaseAdjust)));
    // The frame's line and the inset above the bands, and under them and
    // the text line, which stands on them.
    const double above = ds.line + ds.insetAmount;
    const double below = ds.gline + ds.insetAmount;
    std::vector<RoomPart> parts{{"they", true, r.bandsTop - r.bandsBottom}};
    const double header = ds.Hei * kPointsPerMm - above - r.bandsTop;
    // (Under a whole point the bands' top is the point they hang from.)
    if (header >= 1.0) parts.push_back({headerRoomName(), false, header});
    // (The line with the half point it keeps from the bands.)
    if (r.line)
        parts.push_back(
            {"the text line", false, std::max(0.0, r.lineTop + kTextClearance - pageBottom - below)});
    if (above + below > 0.0) parts.push_back(framePart(std::max(ds.line, ds.gline), above + below));
    tell("The bars do not fit the height: at " + plainDecimal(ds.Siz) + " % " + roomTold(parts) + " of the " +
         plainDecimal(ds.Hei) + " mm height. " + waysOut(l));
    return false;
}

constexpr double kDataBarLeastRow = 5.0;  // modules

// Whether the data rows of the design's DataBar symbol are at least `least`
// points high at this size and height.
bool dataBarRowsHold(const GlyphSymbol& symbol, double least) {
    const DataBarRowRoom room = dataBarRowRoom(symbol);
    return !room.any || room.height >= least - 0.01;
}

// DataBar keeps its rows the height they need: every data row, shared out
// of the height left by a header, the composite part, the text line and a
// box or bearer line with the inset, is at least five modules (the top row
// of DataBar Stacked, the lowest any form has) or no reader crosses it.  The
// rows are laid out as the drawing lays them, as numbers: a build whose rows
// fall short is refused, naming the least height and the largest size that
// give them five modules.
bool dataBarRowsHaveHeight(const GlyphSymbol& symbol) {
    const auto holds = [&] { return dataBarRowsHold(symbol, kDataBarLeastRow * dataBarModule()); };
    if (holds()) return true;
    if (rs.quietBuildRefusals) return false;
    const double least = kDataBarLeastRow * dataBarModule();
    const DataBarRowRoom room = dataBarRowRoom(symbol);
    // What the row has rounded down, what it needs rounded up.
    const double has = std::floor(std::max(0.0, room.height) / kPointsPerMm * 100.0 + 1e-9) / 100.0;
    const HeightLimits l = heightLimits(symbol, holds);
    tell("The bars do not fit the height: at " + plainDecimal(ds.Siz) + " % a row of bars has " +
         plainDecimal(has) + " mm of the " + plainDecimal(ds.Hei) +
         " mm height, and a DataBar row needs at least " + millimetresOf(least) + " mm (five modules). " +
         waysOut(l));
    return false;
}

// A one-row linear symbol, a postal code, PDF417 and DataBar keep their bars
// the height a reader needs (see each check); the others, matrix symbols and
// a code set as a line of text, take none from the height.  kind comes in
// as the height's kind and leaves as the data's where the text's ink decided.
bool barsHaveHeight(const GlyphSymbol& symbol, BuildRefusal& kind) {
    if (DesignTrial::textLine()) return true;  // set as one line of text, no bars
    switch (codeType(ds.code).shape) {
        case SymbolShape::kPdf417:
            return stackedRowsFit(symbol);
        case SymbolShape::kPostalBands:
            return postalBandsFit(symbol, kind);
        case SymbolShape::kDataBar:
            return dataBarRowsHaveHeight(symbol);
        case SymbolShape::kBarRow:
        case SymbolShape::kSmallEan:
            return oneRowBarsHaveHeight(symbol, kind);
        default:
            return true;
    }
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
        tell("A bar-width reduction of " + formatInt(r) + " micrometres closes the spaces" + at +
             "space is " + plainDecimal(narrowest) +
             " micrometres wide, so the reduction can be no less than -" + formatInt(largest) +
             " micrometres.");
    else
        tell("A bar-width reduction of " + formatInt(r) + " micrometres leaves no bar" + at + "bar is " +
             plainDecimal(narrowest) + " micrometres wide, so the reduction can be at most " +
             formatInt(largest) + " micrometres.");
    return false;
}

// The largest page side in points: 200 inches (5.08 m), the most a PDF
// reader takes, and every export of a build declares the same page (the
// EPS BoundingBox, the PDF MediaBox).  The item's 16-bit rectangle holds
// it whole.
constexpr double kLargestPage = 14400.0;

// The page a build's documents are written on, points: the laid-out page
// (a text-line symbol's line of text) grown by the ink of the drawing.
PageSize buildPage(const GlyphSymbol& symbol) {
    if (isTextLineSymbol()) {
        const TextLineLayout line =
            layoutTextLine(textLineShown(), ds.customTeSize != 0 ? ds.customTeSize : 10);
        return {line.width, line.height};
    }
    const PageExtent drawn = vectorPageExtent(symbol);
    return {drawn.width(), drawn.height()};
}

bool pageHolds(const PageSize& page) {
    return page.width <= kLargestPage && page.height <= kLargestPage;
}

// Whether the page of a build whose item box is `box` holds: measured only
// where it may pass the largest, a text-line symbol, a header, a text size
// set by hand or an item box past half the largest (the page is the item's
// box with the quiet zone's room a frame keeps, and the text and marks of a
// design with neither, a type's own text size of some points among them,
// stand within a small share of its symbol's width past it).
bool pageHoldsAt(const GlyphSymbol& symbol, const SymbolBox& box) {
    const bool far = isTextLineSymbol() || ds.HaTex != 0 || textSizeSetByHand() ||
                     static_cast<double>(std::max(box.width(), box.height())) > kLargestPage / 2;
    return !far || pageHolds(buildPage(symbol));
}

bool laterChecksPass(const GlyphSymbol& symbol);
bool buildsWhole(const GlyphSymbol& symbol);
DrawnFault drawnFaultQuietly(const GlyphSymbol& symbol);

// A design whose page would be wider or taller than a page can be (long
// data at a large size, a text size or a header too large for it) is
// refused, naming its extent, the limit, and the largest size and (where a
// text size was set by hand) the largest text size at which it builds,
// rather than written on a page no reader opens.
bool fitsThePage(const GlyphSymbol& symbol, const SymbolBox& box) {
    if (pageHoldsAt(symbol, box)) return true;
    if (rs.quietBuildRefusals) return false;
    const PageSize page = buildPage(symbol);
    const bool wide = page.width > kLargestPage;
    const auto extent = static_cast<std::int64_t>(std::ceil((wide ? page.width : page.height) - 1e-6));
    const double pageSize = largestSize([&] { return pageHolds(buildPage(symbol)); });
    double size = pageSize;
    double height = 0.0;  // with the size, where it alone leaves the bars no height
    std::int32_t textSize = 0;
    {
        const QuietChecks quiet;
        if (size > 0.0) {
            const DesignTrial trial;
            trial.size(size);
            if (!buildsWhole(symbol)) size = 0.0;
        }
        // A size whose page holds but whose bars, header and text do not:
        // the largest that builds whole, or else that size with the least
        // height that does.
        if (size <= 0.0) size = largestSize([&] { return buildsWhole(symbol); });
        if (size <= 0.0 && pageSize > 0.0) {
            const DesignTrial trial;
            trial.size(pageSize);
            height = leastHeight([&] { return buildsWhole(symbol); });
            if (height > 0.0) size = pageSize;
        }
        textSize = largestTextSizeThatBuilds(symbol);
    }
    // Neither: a text size set by hand lowered with the height raised.
    HeightLimits both;
    if (size <= 0.0 && textSize == 0) {
        const QuietChecks quiet;
        both = heightWithTextSize(symbol, [&] { return buildsWhole(symbol); });
    }
    std::vector<std::string> ways;
    if (textSize > 0) ways.push_back("lower the text size to at most " + pointsWording(textSize));
    if (height > 0.0)
        ways.push_back("lower the size to at most " + plainDecimal(size) + " % and raise " +
                       (DesignTrial::barsAlone() ? "the bars' own height" : "the height") + " to at least " +
                       plainDecimal(height) + " mm (neither alone builds it)");
    else if (size > 0.0)
        ways.push_back("lower the size to at most " + plainDecimal(size) + " %");
    else if (textSize == 0 && both.height <= 0.0)
        ways.push_back("lower the size");
    // The data cut where the page holds it at the size asked, where some of it is drawn whole there.
    std::string count;
    if (wide && encodedFrom != nullptr) {
        const auto built = std::make_unique<DesignState>(ds);
        DesignTrial::typeEncoded();
        count = dataCountDrawnWhole(drawnFaultQuietly);
        ds = *built;
    }
    ways.push_back(count.empty() ? "shorten the data" : "shorten the data to " + count);
    std::string t;
    for (std::size_t i = 0; i < ways.size(); ++i)
        t += (i == 0 ? "" : i + 1 == ways.size() ? " or " : ", ") + ways[i];
    t[0] = static_cast<char>(t[0] - 'a' + 'A');
    // "Lower the text size to at most 87 points and raise the height to at
    // least 42.46 mm (neither alone builds it), or shorten the data."
    if (both.height > 0.0) {
        t = waysOut(both);
        t.pop_back();
        t += ", or " + ways.back();
    }
    const std::string type = typeNameAsChosen("");
    tell((type.empty() ? std::string("The symbol") : "The " + type + " symbol") + " is too " +
         std::string(wide ? "wide" : "tall") + ": at " + plainDecimal(ds.Siz) + " % its page is " +
         formatInt(extent) + " points (" +
         plainDecimal(std::ceil(static_cast<double>(extent) * 2.54 / 72.0 - 1e-9) / 100.0) +
         " m), and a page is at most " + formatInt(static_cast<std::int64_t>(kLargestPage)) +
         " points (5.08 m). " + t + ".");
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

// The characters drawn, each with whether it is drawn at the text size set
// (its ink's extent follows that size).
struct DrawnCharacter {
    platform::Bounds ink;
    bool atSizeSet = true;
};

// Whether two of the characters drawn stand apart but closer than a quarter
// point (kGlyphClearance), across or up and down, one of them at the text
// size set: at a size that small a renderer inks the pixels between them.
// Characters whose inks meet are left to the layouts' own checks (a font's
// kerned pairs meet at every size); two drawn at a size of their own (a
// header at the automatic size) are no matter of the size set.
bool charactersTooClose(std::vector<DrawnCharacter> glyphs) {
    constexpr double kSlack = 1e-6;
    std::sort(glyphs.begin(), glyphs.end(),
              [](const DrawnCharacter& a, const DrawnCharacter& b) { return a.ink.minX < b.ink.minX; });
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const platform::Bounds& a = glyphs[i].ink;
        for (std::size_t j = i + 1; j < glyphs.size() && glyphs[j].ink.minX < a.maxX + kGlyphClearance; ++j) {
            if (!glyphs[i].atSizeSet && !glyphs[j].atSizeSet) continue;
            const platform::Bounds& b = glyphs[j].ink;
            const double apart =
                std::max({b.minX - a.maxX, a.minX - b.maxX, b.minY - a.maxY, a.minY - b.maxY});
            if (apart > kSlack && apart < kGlyphClearance - kSlack) return true;
        }
    }
    return false;
}

// The characters of the design drawn at text size `size`, each told drawn
// at that size where its ink's width or height differs drawn a point larger
// (or smaller): found only where two stand too close, the one measure that
// pays for it.
std::vector<DrawnCharacter> charactersAt(const GlyphSymbol& symbol, const std::vector<platform::Bounds>& inks,
                                         std::int32_t size) {
    std::vector<DrawnCharacter> drawn;
    for (const platform::Bounds& b : inks) drawn.push_back({b, true});
    const std::int32_t other = size < kLargestTextSize ? size + 1 : size - 1;
    std::vector<platform::Bounds> otherInks;
    atTextSize(other, [&] {
        HandSizeReport report;
        return measureItemInkBesideCutMarks(symbol, report, &otherInks).any;
    });
    if (otherInks.size() != inks.size()) return drawn;  // laid out otherwise: every one counts
    constexpr double kSame = 1e-6;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        drawn[i].atSizeSet =
            std::abs(inks[i].width() - otherInks[i].width()) > kSame ||
            std::abs((inks[i].maxY - inks[i].minY) - (otherInks[i].maxY - otherInks[i].minY)) > kSame;
    return drawn;
}

// The item drawn at text size `size`: whether its ink stands within its
// page's width (and how wide it is), and why a line drawn at that size found
// no place (or that its characters stand too close).
struct TextAtSize {
    bool onPage = true;
    double inkWidth = 0.0;
    double pageWidth = 0.0;
    HandSizeFault fault = HandSizeFault::kNone;
    bool faultForAnyDigits = false;  // the fault was judged by any digit's ink
    bool tooClose = false;           // two characters stand under a quarter point apart
};

// The item's ink across, a typed header left out: the header stands over
// the symbol and the page grows for it (the frame's side lines move out for
// it), so the text's line is held to the symbol's width as without it.
ItemInk inkWithoutTypedHeader(const GlyphSymbol& symbol, const ItemInk& withHeader) {
    if (ds.HaTex != 2) return withHeader;
    const std::int32_t kept = ds.HaTex;
    ds.HaTex = 0;
    const ItemInk ink = measureItemInkBesideCutMarks(symbol);
    ds.HaTex = kept;
    return ink;
}

TextAtSize textAtSize(const GlyphSymbol& symbol, std::int32_t size) {
    return atTextSize(size, [&] {
        HandSizeReport report;
        std::vector<platform::Bounds> glyphs;
        const ItemInk withHeader = measureItemInkBesideCutMarks(symbol, report, &glyphs);
        const ItemInk ink = inkWithoutTypedHeader(symbol, withHeader);
        TextAtSize t;
        // (A type's own size is drawn as the type draws it.)
        const auto all = [&] {
            std::vector<DrawnCharacter> drawn;
            for (const platform::Bounds& b : glyphs) drawn.push_back({b, true});
            return drawn;
        };
        t.tooClose = heldAsSetByHand() && charactersTooClose(all()) &&
                     charactersTooClose(charactersAt(symbol, glyphs, size));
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
    BuildRefusal unused = BuildRefusal::kNone;
    const bool barsHold = atTextSize(size, [&] {
        const QuietChecks quiet;
        return barsHaveHeight(symbol, unused) && fitsThePage(symbol, measureSymbolBoxes(symbol).point);
    });
    if (!barsHold) return false;
    const TextAtSize t = textAtSize(symbol, size);
    return (t.onPage || !widthCounts) && t.fault == HandSizeFault::kNone && !t.tooClose;
}

// Whether the design builds at the text size it has, every check passing
// (told or not, as the caller has it).
bool buildsWhole(const GlyphSymbol& symbol) {
    BuildRefusal unused = BuildRefusal::kNone;
    return barsHaveHeight(symbol, unused) && laterChecksPass(symbol);
}

// Whether the design builds whole at the automatic text size, told to no
// one: the way out of a text size set by hand that builds at no size,
// height or other text size.  A code type's own text size is no automatic
// one to name.
bool buildsAtTheAutomaticTextSize(const GlyphSymbol& symbol) {
    if (ds.typeTextSize != 0 || ds.customTeSize == 0) return false;
    const QuietChecks quiet;
    const std::int32_t keepSize = ds.customTeSize;
    const double keepHeight = ds.Hei;
    ds.Hei = heightAtTextSize(0);
    ds.customTeSize = 0;
    const bool builds = buildsWhole(symbol);
    ds.customTeSize = keepSize;
    ds.Hei = keepHeight;
    return builds;
}

// The largest text size under `asked` at which `builds` holds; 0 when none
// does.  The 32 sizes under it are tried one by one (a size too small for
// its characters to stand apart fails where a larger one holds); further
// down, where what a size takes shrinks with it, the sizes are halved to
// one that builds and the span above it halved.
}  // namespace

std::int32_t largestTextSizeBelow(std::int32_t asked, const std::function<bool(std::int32_t)>& tried) {
    const auto builds = [&](std::int32_t size) { return LimitTrials::take() && tried(size); };
    constexpr std::int32_t kOneByOne = 32;
    const std::int32_t last = std::max(1, asked - kOneByOne);
    for (std::int32_t size = asked - 1; size >= last; --size)
        if (builds(size)) return size;
    std::int32_t fails = last;
    std::int32_t holds = 0;
    for (std::int32_t size = last / 2; size >= 1 && holds == 0; size /= 2) {
        if (builds(size))
            holds = size;
        else
            fails = size;
    }
    if (holds == 0) return 0;
    while (fails - holds > 1) {
        const std::int32_t mid = holds + (fails - holds) / 2;
        if (builds(mid))
            holds = mid;
        else
            fails = mid;
    }
    return holds;
}

namespace {

// The largest text size under the one set by hand at which the design
// builds whole; 0 where no size is set by hand (the automatic size, a
// type's own) or none builds.
std::int32_t largestTextSizeThatBuilds(const GlyphSymbol& symbol) {
    if (ds.customTeSize <= 1 || !textSizeSetByHand()) return 0;
    const QuietChecks quiet;
    return largestTextSizeBelow(ds.customTeSize, [&](std::int32_t size) {
        return atTextSize(size, [&] { return buildsWhole(symbol); });
    });
}

std::string pointsWording(std::int32_t n) {
    return formatInt(n) + (n == 1 ? " point" : " points");
}

// What a line of text keeps half a point clear of, as a refusal names it:
// the bars (a matrix symbol's modules, a postal code's bands) and, where the
// design draws them, the frame's lines, the line Littlewoods and Debenhams
// draw under the digits, and a header over a line above the bars.
std::string marksAroundTheText() {
    const SymbolShape shape = codeType(ds.code).shape;
    std::vector<std::string> marks{shape == SymbolShape::kMatrix        ? "the symbol"
                                   : shape == SymbolShape::kPostalBands ? "the bands"
                                                                        : "the bars"};
    if (ds.line != 0.0) marks.emplace_back("the frame's lines");
    if (ds.code == CodeType::kEan13 &&
        (ds.variation1 == Ean13Variation::kLittlewoods || ds.variation1 == Ean13Variation::kDebenhams))
        marks.emplace_back("the line under it");
    if (ds.attTop == 1 && (ds.HaTex == 1 || ds.HaTex == 2)) marks.emplace_back("the header");
    std::string t;
    for (std::size_t i = 0; i < marks.size(); ++i)
        t += (i == 0 ? "" : i + 1 == marks.size() ? " and " : ", ") + marks[i];
    return t;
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
    return "its line finds no room clear of " + marksAroundTheText();
}

// The font the text was laid out in, as a refusal names it: the one set,
// or the one drawn in place of a font that is not installed, with a word
// of why ("Helvetica (NoSuchFont is not installed)").
std::string fontLaidOut() {
    const std::string set(pstrView(ds.fontBelow));
    platform::FontService& fonts = platform::fonts();
    if (set.empty() || fonts.find(set)) return set;
    // The layout drew in the substitute already: its name was reported then.
    return fonts.findForDrawing(set).postScriptName + " (" + set + " is not installed)";
}

// What else lets the text stand clear where no text size does.
// A size above the design's and a height above its own at which it builds
// whole: the sizes tried growing by a quarter, at each the least height.
SizeAndHeight largerSizeWithHeight(const GlyphSymbol& symbol) {
    SizeAndHeight found;
    if ((ds.lMode & 1) != 0 || (ds.spec & 2) != 0) return found;
    constexpr std::int64_t kLargestSize = 1000;
    const QuietChecks quiet;
    const DesignTrial trial;
    for (std::int64_t size = static_cast<std::int64_t>(std::floor(ds.Siz)) + 1; size <= kLargestSize;
         size = size == kLargestSize ? kLargestSize + 1
                                     : std::min(kLargestSize, size + std::max<std::int64_t>(1, size / 4))) {
        if (!LimitTrials::take()) break;
        trial.size(static_cast<double>(size));
        if (const double h = leastHeight([&] { return buildsWhole(symbol); }); h > 0.0) {
            found = {static_cast<double>(size), h};
            return found;
        }
    }
    return found;
}

// A text size set by hand at which two of its characters stand closer than
// a quarter point, at every size and height the other ways try: the least
// larger text size at which they stand apart (the room between two
// characters of a line grows with its size, so the sizes are doubled to
// one at which they do and the span below it halved), and what else the
// design needs at it to build whole: nothing, the least height above its
// own, the least size above its own, or a larger size with the least
// height there.  Where the largest height builds it at no size, nothing is
// named: a larger text size takes more room still.
RaisedTextSize raisedTextSize(const GlyphSymbol& symbol) {
    RaisedTextSize found;
    if (ds.customTeSize == 0 || !textSizeSetByHand() || ds.customTeSize >= kLargestTextSize) return found;
    const QuietChecks quiet;
    const auto clear = [&](std::int32_t t) { return LimitTrials::take() && !textAtSize(symbol, t).tooClose; };
    std::int32_t fails = ds.customTeSize;
    std::int32_t holds = 0;
    for (std::int32_t t = fails + 1; holds == 0; t = std::min(kLargestTextSize, 2 * t)) {
        if (clear(t))
            holds = t;
        else if (t == kLargestTextSize)
            return found;
        else
            fails = t;
    }
    while (holds - fails > 1) {
        const std::int32_t mid = fails + (holds - fails) / 2;
        if (clear(mid))
            holds = mid;
        else
            fails = mid;
    }
    const auto builds = [&] { return buildsWhole(symbol); };
    return atTextSize(holds, [&] {
        RaisedTextSize at{holds};
        if (builds()) return at;
        // The first size, from the design's up by a quarter at a time, at
        // which the largest height builds it: where none does, no size and
        // height do, and nothing is named.
        const auto first = static_cast<std::int64_t>(std::floor(ds.Siz));
        const bool sized = (ds.lMode & 1) == 0 && (ds.spec & 2) == 0;
        constexpr std::int64_t kLargestSize = 1000;
        std::int64_t size = 0;
        for (std::int64_t s = first; size == 0 && s <= (sized ? kLargestSize : first);
             s = s == kLargestSize ? kLargestSize + 1
                                   : std::min(kLargestSize, s + std::max<std::int64_t>(1, s / 4))) {
            if (!LimitTrials::take()) break;
            const DesignTrial trial;
            if (s != first) trial.size(static_cast<double>(s));
            trial.height(kLargestHeight);
            if (builds()) size = s;
        }
        if (size == 0) return RaisedTextSize{};
        // At the design's size, the least height; else the least size at
        // its height, or the size found with the least height there.
        if (size == first) {
            at.height = leastHeight(builds);
            return at.height > 0.0 ? at : RaisedTextSize{};
        }
        if ((at.size = leastSize(builds)) > 0.0) return at;
        const DesignTrial trial;
        trial.size(static_cast<double>(size));
        at.size = static_cast<double>(size);
        at.height = leastHeight(builds);
        return at.height > 0.0 ? at : RaisedTextSize{};
    });
}

// The least height above the design's and the least size above its own at
// which it builds whole at the text size set, each as the number to type
// (none where the size follows a width given, or none builds), then the
// ways without a number.
std::string waysToStandClear(const GlyphSymbol& symbol, const RaisedTextSize* raised = nullptr) {
    const auto builds = [&] { return buildsWhole(symbol); };
    const double height = leastHeight(builds);
    const double size = leastSize(builds);
    std::vector<std::string> ways;
    const std::string theHeight = DesignTrial::barsAlone() ? "the bars' own height" : "the height";
    if (height > 0.0) ways.push_back("raise " + theHeight + " to at least " + plainDecimal(height) + " mm");
    if (size > 0.0) ways.push_back("raise the size to at least " + plainDecimal(size) + " %");
    if (ways.empty()) {
        // Neither alone: a larger size, whose lines find room, with the
        // height its bars need beside the text and header it grows.
        if (const SizeAndHeight both = largerSizeWithHeight(symbol); both.size > 0.0)
            ways.push_back("raise the size to at least " + plainDecimal(both.size) + " % and " + theHeight +
                           " to at least " + plainDecimal(both.height) + " mm (neither alone builds it)");
    }
    if (ways.empty() && ds.customTeSize != 0 && textSizeSetByHand()) {
        // A text size set too small for its characters to stand apart at
        // any size, whose next sizes find no room at this one: a larger text
        // size at a larger size.
        const std::int32_t asked = ds.customTeSize;
        for (std::int32_t t = asked + 1; t <= std::min(kLargestTextSize, asked + 8) && ways.empty(); ++t)
            if (const double least = atTextSize(t, [&] { return leastSize(builds); }); least > 0.0)
                ways.push_back("raise the text size to at least " + pointsWording(t) +
                               " and the size to at least " + plainDecimal(least) +
                               " % (neither alone builds it)");
        // Further up, where the characters stand apart only at a text size
        // far above the one set.
        if (ways.empty()) {
            const RaisedTextSize r = raised != nullptr ? *raised : raisedTextSize(symbol);
            if (r.textSize > 0) ways.push_back(raisedTextSizeWording(r.textSize, r.size, r.height));
        }
    }
    const bool numbered = !ways.empty();
    // A text size set by hand that no text size, size or height tried
    // builds in this font: said so, with the automatic text size where it
    // builds the design.
    const bool noneInThisFont = !numbered && ds.customTeSize != 0 && textSizeSetByHand();
    std::string opening;
    if (noneInThisFont) {
        opening = "No size or height builds it at any text size set in this font";
        if (buildsAtTheAutomaticTextSize(symbol)) ways.emplace_back("leave the text size automatic");
    } else if (!numbered) {
        ways.emplace_back("raise the size or the height");
    }
    const auto told = [&](const std::vector<std::string>& w) {
        std::string t;
        for (std::size_t i = 0; i < w.size(); ++i)
            t += (i == 0 ? "" : i + 1 == w.size() ? " or " : ", ") + w[i];
        if (!opening.empty()) return opening + (t.empty() ? "." : ": " + t + ".");
        t[0] = static_cast<char>(t[0] - 'a' + 'A');
        return t + ".";
    };
    if (ds.line != 0.0) ways.push_back("lower the line width");
    // The inset the cut marks keep and the one the code type sets itself
    // are no inset the user typed.
    const std::int32_t ownInset = (ds.cutMarks == 1 ? kCutMarksInset : 0) + ds.typeInset;
    if (ds.insetAmount > ownInset) ways.push_back("lower the inset");
    const std::string_view font = pstrView(ds.fontBelow);
    if (font != pstrView(ds.defFont)) ways.push_back("choose another font");
    return told(ways);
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
    // Characters closer than a quarter point: a size set by hand that small.
    const bool tooClose = now.fault == HandSizeFault::kNone && !offPage && now.tooClose;
    if (!offPage && now.fault == HandSizeFault::kNone && !tooClose) return true;
    std::string lengthName;
    std::int32_t need = 0;
    const bool markedByData = ds.code == CodeType::kMsShoe || ds.code == CodeType::kMsTopBottom;
    const bool oneLength = dataLengthRule(ds.code, ds.variation1, lengthName, need) && !markedByData;
    const bool forEveryDatum = now.fault == HandSizeFault::kNone
                                   ? !tooClose && now.inkWidth - asked > now.pageWidth
                                   : now.faultForAnyDigits;
    kind = oneLength && forEveryDatum ? BuildRefusal::kDesign : BuildRefusal::kData;
    if (rs.quietBuildRefusals) return false;
    const auto builds = [&](std::int32_t size) {
        return LimitTrials::take() && buildsAtTextSize(symbol, size, widthCounts);
    };
    std::int32_t largest = largestTextSizeBelow(asked, builds);
    // Halving far under the size set steps over a narrow span of small sizes
    // that build (a line too wide for the bars above it, its characters too
    // close below it): those are tried one by one.
    constexpr std::int32_t kSmallSizes = 32;
    for (std::int32_t size = std::min(kSmallSizes, asked - kSmallSizes - 1); largest == 0 && size >= 1;
         --size)
        if (builds(size)) largest = size;
    // Above: as far as the automatic size, and some sizes past the one set
    // (a small symbol's characters stand a quarter point apart only larger).
    std::int32_t least = 0;
    const std::int32_t upTo = std::min(kLargestTextSize, std::max(asked + 32, automaticTextSize()));
    for (std::int32_t size = asked + 1; largest == 0 && size <= upTo && least == 0; ++size)
        if (builds(size) && atTextSize(size, [&] {
                const QuietChecks quiet;
                return buildsWhole(symbol);
            }))
            least = size;
    // Further up, where the characters stand apart only at a text size far
    // above the one set.
    RaisedTextSize raised;
    if (largest == 0 && least == 0) {
        raised = raisedTextSize(symbol);
        if (raised.textSize > 0 && raised.size <= 0.0 && raised.height <= 0.0) least = raised.textSize;
    }

    const std::string font = fontLaidOut();
    // A line that finds no place is told so (its width on the page follows
    // from it); one that does but runs off the page, by its width.
    if (now.fault == HandSizeFault::kNone && !tooClose && largest > 0) {
        tell("The text does not fit the width: at a text size of " + pointsWording(asked) +
             " its line takes " + millimetresOf(now.inkWidth) + " mm of the symbol's " +
             millimetresOf(now.pageWidth) + " mm, so the text size can be at most " + pointsWording(largest) +
             ". Lower the text size or raise the size.");
        return false;
    }
    const std::string why = tooClose ? "its characters would stand closer than a quarter point"
                            : now.fault == HandSizeFault::kNone ? "its line would run off the page"
                                                                : faultWording(now.fault);
    if (largest > 0)
        tell("The text does not stand clear at a text size of " + pointsWording(asked) + " in " + font +
             ": " + why + ", so the text size can be at most " + pointsWording(largest) +
             ". Lower the text size or raise the size.");
    else if (least > 0)
        tell("The text does not stand clear at a text size of " + pointsWording(asked) + " in " + font +
             ": " + why + ", so the text size can be no less than " + pointsWording(least) +
             ". Raise the text size.");
    else if (const HeightLimits both =
                 [&] {
                     const QuietChecks quiet;
                     return sizeWithTextSize(symbol);
                 }();
             both.textSizeWithSize > 0) {
        // No text size builds at this size, a smaller one at a larger size
        // does (a DataBar line stands within wider bars).
        tell("The text does not stand clear at a text size of " + pointsWording(asked) + " in " + font +
             ": " + why + ". " + waysOut(both));
    } else {
        const std::string ways = waysToStandClear(symbol, &raised);
        tell("The text does not stand clear at any text size in " + font + ": " + why + ". " + ways);
    }
    return false;
}

// The automatic text size (or a type's own) gives way where its line finds
// no place clear of the bars and the frame's lines: the line moves, and is
// set smaller, to a tenth.  At small sizes in a frame, where the room under
// the bars is a point or two and the half-point clearances take it all, even
// that leaves it on the bars or the frame's line: such a size is refused,
// naming the least size (or height) at which the line finds its place.  The
// room grows with the size and the clearances do not: swept over every type
// in six frames to 160 %, nothing past 28 % was refused (past 34 % with a
// header and a text font), so only a build under the nominal size pays for
// the trial drawing this takes.
constexpr double kTextAlwaysPlacedFrom = 100.0;  // percent

bool automaticTextPlaced(const GlyphSymbol& symbol) {
    if (isTextLineSymbol() || textSizeSetByHand() || ds.Siz >= kTextAlwaysPlacedFrom) return true;
    HandSizeReport report;
    {
        const QuietChecks quiet;
        measureItemInkBesideCutMarks(symbol, report);
    }
    if (!report.unplaced && !report.addOnUnplaced) return true;
    if (rs.quietBuildRefusals) return false;
    const std::string ways = waysToStandClear(symbol);
    // The add-on's digits are drawn without the text line too.
    const bool line = report.unplaced;
    tell("The text does not stand clear at " + plainDecimal(ds.Siz) + " %: " +
         (line ? "its line finds no room clear of " + marksAroundTheText() +
                     ", even set at a tenth of its size. "
               : std::string(
                     "the add-on's digits find no room over its bars, even set at a tenth of their size. ")) +
         ways + (line ? " The noHumans option leaves the text out." : ""));
    return false;
}

// The automatic text size follows the magnification, as the page does: its
// lines are checked for a place at all; a size set, for its place at that size.
bool textSizeHolds(const GlyphSymbol& symbol, BuildRefusal& kind) {
    if (!automaticTextPlaced(symbol)) return false;
    // A type's own text size is drawn as the type draws it, its lines held
    // only to the page's width, which a matrix or DataBar page follows.
    if (ds.customTeSize == 0 || (!heldAsSetByHand() && !textHeldToTheBars())) return true;
    return textSizeChecked(symbol, kind);
}

// The checks that follow the bars' height in a build pass (told or not, as
// the caller has it): a limit a height refusal names must pass them too.
bool laterChecksPass(const GlyphSymbol& symbol) {
    BuildRefusal unused = BuildRefusal::kNone;
    return reductionLeavesBars(symbol, unused) && fitsThePage(symbol, measureSymbolBoxes(symbol).point) &&
           textSizeHolds(symbol, unused);
}

// The checks of a build in its order, told to no one: the count of
// characters a refusal of data too long names is one whose symbol passes
// them.
DrawnFault drawnFaultQuietly(const GlyphSymbol& symbol) {
    const QuietChecks quiet;
    if (!fitsThePage(symbol, measureSymbolBoxes(symbol).point)) return DrawnFault::kPage;
    BuildRefusal unused = BuildRefusal::kNone;
    if (!barsHaveHeight(symbol, unused)) return DrawnFault::kHeight;
    if (!reductionLeavesBars(symbol, unused) || !textSizeHolds(symbol, unused)) return DrawnFault::kOther;
    return DrawnFault::kNone;
}

// A height refusal is the design's where the room the bars need does not
// hang on the data: the symbols whose row count follows the data (PDF417,
// MicroPDF417, the stacked DataBar Expanded, a composite component over
// DataBar) are refused for it.
BuildRefusal heightRefusalKind() {
    const SymbolShape shape = codeType(ds.code).shape;
    if (shape == SymbolShape::kPdf417) return BuildRefusal::kData;
    if (shape == SymbolShape::kDataBar &&
        (ds.variation1 == DataBarVariation::kExpandedStacked || ds.len2 > 0 ||
         (encodedFrom != nullptr && encodedFrom->composite())))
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
    // The searches of a refusal's limits end within the bound of trials.
    const LimitTrials trials;
    // The limits a refusal names are tried on the design encoded from this.
    const EncodedFrom typed(data, keepLen1);
    struct Outer {
        const EncodedFrom* outer = encodedFrom;
        ~Outer() { encodedFrom = outer; }
    } keep;
    encodedFrom = &typed;
    const int built = [&] {
        const DrawnWholeCheck drawn(drawnFaultQuietly);
        return LUDmark(symbol);
    }();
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
    if (!shownCharactersDrawn(symbol)) return refused(BuildRefusal::kData);
    if (!headerCharactersDrawn()) return refused(BuildRefusal::kDesign);
    // The page first: no height, size or text size a later refusal names
    // would build a design whose page no reader takes.
    const SymbolBoxes boxes = measureSymbolBoxes(symbol);
    if (!fitsThePage(symbol, boxes.point)) return refused(BuildRefusal::kData);
    BuildRefusal kind = heightRefusalKind();
    if (!barsHaveHeight(symbol, kind)) return refused(kind);
    kind = BuildRefusal::kData;
    if (!reductionLeavesBars(symbol, kind)) return refused(kind);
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
    const QuietChecks quiet;
    doUpdate();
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
