// A line of a symbol's text laid out before it is drawn: each character
// planned where its writer would draw it, with the ink that drawing would
// take (PlannedCharacter), the band the ink may stand in under or over the
// bars (TextBand) and how far the line must move to stand in it
// (bandShift); then the plans are drawn as they stand (drawLine).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/fonts.h"
#include "render/builtin_outlines.h"
#include "render/text_frame.h"

namespace ludmark {

// Farther than any page reaches, points.
inline constexpr double kUnbounded = 1e9;

// --- Where the text may stand ------------------------------------------------

// Where the ink of a linear symbol's text line may stand, points: above the
// floor, and under every bar written over it (and under a frame's line that
// a line above the text sets between the bars and the text).
struct TextBand {
    double floor = -kUnbounded;
    double ceiling = kUnbounded;
    double barClear = kTextClearance;  // kept under the bars
    const std::vector<BarSpan>* bars;  // by their left edges
    double widest = 0.0;               // the widest bar
    // The bars, kept in the band: in order already (a row's bars are written
    // left to right), or sorted into it.
    explicit TextBand(const std::vector<BarSpan>& spans) : bars(&spans) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            widest = std::max(widest, spans[i].right - spans[i].left);
            if (i > 0 && spans[i].left < spans[i - 1].left) sorted_ = true;
        }
        if (!sorted_) return;
        own_ = spans;
        std::sort(own_.begin(), own_.end(),
                  [](const BarSpan& a, const BarSpan& b) { return a.left < b.left; });
        bars = &own_;
    }
    TextBand(const TextBand& other) { *this = other; }
    TextBand& operator=(const TextBand& other) {
        floor = other.floor;
        ceiling = other.ceiling;
        barClear = other.barClear;
        widest = other.widest;
        sorted_ = other.sorted_;
        own_ = other.own_;
        bars = other.sorted_ ? &own_ : other.bars;
        return *this;
    }
    // The highest the ink over [left, right] may reach.
    double topOver(double left, double right) const {
        double top = ceiling;
        auto it = std::lower_bound(bars->begin(), bars->end(), left - kTextClearance - widest,
                                   [](const BarSpan& b, double x) { return b.left < x; });
        for (; it != bars->end() && it->left < right + kTextClearance; ++it)
            if (it->right > left - kTextClearance) top = std::min(top, it->bottom - barClear);
        return top;
    }

   private:
    bool sorted_ = false;  // the bars were sorted into own_
    std::vector<BarSpan> own_;
};

// The band of the text under the bars: above the frame's lower line or the
// page's foot, under the bars (and under the frame's lower bar where a line
// above the text sets it over the text).
TextBand textBand(const CodebarsFrame& fr);
// The band of a text line over the bars (the text above the code): above
// the bars' tops, under a header's ink and under the frame's top line.
TextBand textBandAbove(const CodebarsFrame& fr);

// How far a line whose glyphs' ink is `inks` must move up (down when
// negative) to stand in the band: not at all where it stands in it already;
// nothing when no move lets it.
std::optional<double> bandShift(const TextBand& band, std::span<const platform::Bounds> inks);

// --- Characters laid out -----------------------------------------------------

// The drawing sizes the character writers read (SetDrawTxtSize's globals).
struct SizeState {
    double gCtexsize = 0.0, gCtexsize2 = 0.0, gCtexsizeX = 0.0, globHeight = 0.0;
    std::int32_t gSizeNow = 0;
};
SizeState sizeState();
void setSizeState(const SizeState& k);
// SetDrawTxtSize(n), noting n as the size in force (rs.gSizeNow).
void setSize(std::int32_t n);

// One character of a line laid out before it is drawn: where it was placed,
// the sizes in force, what its writer would draw and that drawing's ink.
enum class Writer { Glyph, Text };  // getCharacterOut, getTextCharacterOut

struct PlannedCharacter {
    unsigned char ch = 0;
    std::int64_t x = 0, y = 0;
    SizeState size;
    Writer writer = Writer::Glyph;
    std::int32_t bol = 0;  // the heavy digits (rs.bol)
    CharacterPlan plan;
    std::optional<platform::Bounds> ink;
};

// The character ch laid out at x, y (1/100000 point) in the sizes in force.
PlannedCharacter planCharacter(unsigned char ch, std::int64_t x, std::int64_t y, Writer writer);
// Moves a character laid out sideways by dx (1/100000 point).
void movePlanned(PlannedCharacter& c, std::int64_t dx);
// The character set at size n (the SetDrawTxtSize argument), its ink
// centred where it was.
PlannedCharacter resized(const PlannedCharacter& c, std::int32_t n);
// The character set `scale` times its size, its ink centred where it was.
PlannedCharacter rescaled(const PlannedCharacter& c, double scale);

// bandShift for the characters laid out, by their inks.
std::optional<double> bandShift(const TextBand& band, const std::vector<PlannedCharacter>& line);

// Draws a line laid out, moved up by dy (1/100000 point), each character in
// the sizes it was laid out in (the placement log sees it where it stands),
// and tells its ink to rs.textInk when that is set.
void drawLine(std::vector<PlannedCharacter>& line, std::int64_t dy);

// --- Trying another layout ---------------------------------------------------

// What a layout of the text line changes in its frame: kept before a
// layout, to try another from the same start, and taken from the one chosen.
struct TextState {
    double Lb = 0.0;
    bool fontLiftApplied = false;
    std::int32_t lastAdvance = 0;
};
TextState textState(const CodebarsFrame& fr);
void setTextState(CodebarsFrame& fr, const TextState& t);

// Text sizes a line that stands in no band is tried at, as a share of its
// own: smaller by a twentieth a step (shrinkScale), to a tenth of its size
// (shrinkSteps; under 60 % the room under the bars is a point or a few, and
// the half-point clearances take most of it).  Only the automatic size gives
// way: a size the user set is drawn as set (the build refuses one whose line
// finds no place at it), and so is a code type's own.
inline constexpr int kShrinkSteps = 18;
int shrinkSteps();
double shrinkScale(int step);

}  // namespace ludmark
