// Where a window opens: whole on the screen of the window it belongs to.
// Every window and dialog of the application is placed through these, so
// none opens partly off the screen, whatever the screen layout and wherever
// the user has moved the main window.
#pragma once

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace ludmark {

// The screen `window` belongs on: the one holding its parent's window, else
// the one holding the application's active window (a message asked from
// there), else its own, else the primary screen; null without any screen.
QScreen* hostScreen(const QWidget& window);
// The available area (without panels and docks) of hostScreen(window);
// 1024 × 768 at the origin without any screen.
QRect hostArea(const QWidget& window);

// `frame` moved the least way that puts it whole inside `area`; a frame
// wider or taller than the area keeps its left or top edge on the area's.
QRect wholeInside(QRect frame, const QRect& area);

// `frame` (whole inside `area`) moved the least way that leaves `keepClear`
// uncovered while staying whole inside `area`: beside it, above it or below
// it.  Where the area has no such room, the place inside it that covers the
// least of keepClear (frame itself when nothing covers less).
QRect clearOf(QRect frame, const QRect& area, const QRect& keepClear);

// The window every other window opens clear of, when the screen has room:
// the palette, kept above the others, would cover them.  Null for none.
void setWindowKeptClear(QWidget* window);
// That window's frame when it is shown on the same screen as `window`, else
// an empty rectangle.
QRect keptClearFrame(const QWidget& window);

// Moves the top-level `window` so that its frame's top-left corner is at
// `topLeft`, or as near it as keeps the window whole on its host screen.
void placeWholeOnScreen(QWidget& window, QPoint topLeft);
// The window in the middle of its host screen's available area, or moved
// the least way from there that leaves the window kept clear
// (setWindowKeptClear) uncovered, when the area has room.
void centreOnHostScreen(QWidget& window);
// From now on, each time `window` is shown, wherever Qt or its owner has
// put it, it is moved whole onto its host screen (for windows placed by Qt,
// such as the file panels, which centre on their parent).
void keepWholeOnScreen(QWidget& window);

}  // namespace ludmark
