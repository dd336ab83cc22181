/*
 * Passes what the text writers meet to the report at rs.handSizeReport, and judges the ink boxes
 * of characters laid out. With no report set the notes do nothing. inksOfAnyDigits turns a line
 * into boxes, a digit's box grown to cover its whole set, which allApart can then test pair by
 * pair.
 */
#include "render/hand_size_check.h"

#include <algorithm>

#include "render/render_state.h"

namespace ludmark {

namespace {

platform::Bounds unite(const platform::Bounds& a, const platform::Bounds& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

}  // namespace

bool checkingHandSize() {
    return rs.handSizeReport != nullptr;
}
void noteHandSetLine() {
    if (rs.handSizeReport) rs.handSizeReport->drawn = true;
}
// The first fault stays: a later one changes neither field, so the flag belongs to the fault
// stored.
void noteHandSizeFault(HandSizeFault fault, bool forAnyDigits) {
    if (rs.handSizeReport && rs.handSizeReport->fault == HandSizeFault::kNone) {
        rs.handSizeReport->fault = fault;
        rs.handSizeReport->faultForAnyDigits = forAnyDigits;
    }
}

void noteUnplacedLine() {
    if (rs.handSizeReport) rs.handSizeReport->unplaced = true;
}
void noteUnplacedAddOn() {
    if (rs.handSizeReport) rs.handSizeReport->addOnUnplaced = true;
}

// A gap along one axis is enough; the slack keeps rounding from failing boxes exactly a clearance
// apart.
bool apart(const platform::Bounds& a, const platform::Bounds& b) {
    constexpr double kSlack = 1e-9;
    return a.maxX + kGlyphClearance <= b.minX + kSlack || b.maxX + kGlyphClearance <= a.minX + kSlack ||
           a.maxY + kGlyphClearance <= b.minY + kSlack || b.maxY + kGlyphClearance <= a.minY + kSlack;
}

bool allApart(std::span<const platform::Bounds> inks) {
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            if (!apart(inks[i], inks[j])) return false;
    return true;
}

bool isDigitGlyph(unsigned char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 174 && ch <= 183);
}

platform::Bounds anyDigitInk(const PlannedCharacter& c, bool centred) {
    platform::Bounds all = *c.ink;
    const SizeState keep = sizeState();
    setSizeState(c.size);
    rs.bol = c.bol;
    const double centre = (c.ink->minX + c.ink->maxX) / 2.0;
    const unsigned char first = c.ch >= 174 ? 174 : '0';
    for (unsigned char d = first; d < first + 10; ++d) {
        const PlannedCharacter p = planCharacter(d, c.x, c.y, c.writer);
        if (!p.ink) continue;
        platform::Bounds b = *p.ink;
        if (centred) {
            // Ink from 10 to 14 has centre 12; a digit from 10 to 16 moves by -1, and the union
            // becomes 9 to 15.
            const double dx = centre - (b.minX + b.maxX) / 2.0;
            b.minX += dx;
            b.maxX += dx;
        }
        all = unite(all, b);
    }
    rs.bol = 0;
    setSizeState(keep);
    return all;
}

// Characters without ink are dropped, so indexes need not match the line's.
std::vector<platform::Bounds> inksOfAnyDigits(const std::vector<PlannedCharacter>& line, bool centred) {
    std::vector<platform::Bounds> inks;
    inks.reserve(line.size());
    for (const PlannedCharacter& c : line)
        if (c.ink) inks.push_back(isDigitGlyph(c.ch) ? anyDigitInk(c, centred) : *c.ink);
    return inks;
}

// Inkless characters pass whatever their code, and an empty line gives true.
bool onlyDigits(const std::vector<PlannedCharacter>& line) {
    for (const PlannedCharacter& c : line)
        if (c.ink && !isDigitGlyph(c.ch) && c.ch != '<' && c.ch != '>') return false;
    return true;
}

}  // namespace ludmark
