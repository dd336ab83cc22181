// The digits of the EAN/UPC family and the book numbers: the per-character
// line under the bars, each digit under the seven modules it stands for,
// and the add-on's digits over (or under) the add-on's bars.
#pragma once

#include "render/text_frame.h"

namespace ludmark {

// The add-on's digits and, with non_light, its light-margin mark.  While a
// build's check of a text size set by hand draws, their ink is told to it
// (HandSizeReport::addOnInk): the line keeps clear of them.
void drawAddOnDigits(CodebarsFrame& fr);

// The per-character line.  Its digits stand each under their own bars,
// between the guard bars that reach down beside them: the line moves up or
// down as one, as far as it must to keep its ink clear of every bar and of
// the frame, and a digit a guard bar would still touch moves sideways off
// it.  A font whose glyphs stand in no such place (wider than the room
// between the guard bars, or taller than the room under the bars) is set
// smaller, each glyph where it stood, until they do; a size set by hand is
// not (the build refuses one whose line finds no place): the retail layouts
// then keep their cells and set each character at the size asked.
void drawPerCharacterLine(CodebarsFrame& fr);

}  // namespace ludmark
