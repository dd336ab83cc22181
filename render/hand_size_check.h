// How the text writers tell a build's check of a text size set by hand what
// they met (rs.handSizeReport, HandSizeReport in render/text_frame.h), and
// the judgements they tell it by: glyphs a glyph clearance apart, and the
// ink any digit would take in a digit's place, so that a line of digits
// holds or fails for every number of its type.
#pragma once

#include <span>
#include <vector>

#include "platform/fonts.h"
#include "render/planned_text.h"
#include "render/text_frame.h"

namespace ludmark {

// Whether a build's check of a text size set by hand is drawing.
bool checkingHandSize();
// Tells the check that a line was drawn at the size set.
void noteHandSetLine();
// Tells the check the first reason a line found no place at that size;
// forAnyDigits: found by the ink any digit would take in its place.
void noteHandSizeFault(HandSizeFault fault, bool forAnyDigits = false);
// Tells the check that a line at the automatic size (or a type's own) found
// no place clear of the marks, set as small as that size may be.
void noteUnplacedLine();
// The same for the add-on's digits over the add-on's bars.
void noteUnplacedAddOn();

// Whether two characters' inks stand a glyph clearance apart, across or up
// and down.
bool apart(const platform::Bounds& a, const platform::Bounds& b);
// Whether every two of the inks stand so.
bool allApart(std::span<const platform::Bounds> inks);

// A digit of the bar font's plain or heavy set.
bool isDigitGlyph(unsigned char ch);

// The ink any digit would take in the place of c, a digit laid out: every
// digit of its set (the plain or the heavy ones) planned at its size and
// origin, each centred on c's ink (`centred`) or standing on c's origin.
// A line of digits judged by these holds for every number of the type.
platform::Bounds anyDigitInk(const PlannedCharacter& c, bool centred);
// The inks a line of characters laid out would take whatever its digits.
std::vector<platform::Bounds> inksOfAnyDigits(const std::vector<PlannedCharacter>& line, bool centred);
// Whether a line holds only digits and the light-margin marks: judged by
// inksOfAnyDigits, it holds or fails for every number laid out alike.
bool onlyDigits(const std::vector<PlannedCharacter>& line);

}  // namespace ludmark
