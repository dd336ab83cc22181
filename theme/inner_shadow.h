// A shadow drawn inside a shape only, as if everything around the shape cast
// it inward: the inset look of fields and selected segments.
#pragma once

#include "theme/canvas.h"

namespace ludmark {

// Draws the inner shadow of path with shadow's colour, offset (+height: up on
// the screen) and blur.  The canvas state is as before afterwards; nothing is
// drawn when the colour is missing (invalid).
void fillWithInnerShadow(Canvas& canvas, const Path& path, const Shadow& shadow);

}  // namespace ludmark
