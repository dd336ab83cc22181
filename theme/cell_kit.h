// What the themed cells share: rounding, theme fonts, shadows from theme
// values, body gradients, text measuring, and the rounded bezel of push
// buttons and pop-up buttons.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "theme/canvas.h"
#include "theme/theme_manager.h"

namespace ludmark {

// Nearest whole number, halves away from zero (nearest(-2.5) == -3).
double nearest(double v);
// The smallest rectangle with whole-number edges that holds r.
QRectF integralRect(const QRectF& r);
// A length as a size hint gives it: rounded up, never negative and never more
// than kMaxHintLength (a theme file may hold any number; a window laid out
// from the hints is drawn whole, so it must stay within what a screen shows).
inline constexpr int kMaxHintLength = 8192;
int sizeHintLength(double v);

// The cells' text font: "002:Text Font" of "Window" at `size`.  "System" is
// the system font; nothing when the name is missing or no installed font has
// it (the cells then fall back as each one says).
std::optional<QFont> themeTextFont(const ThemeManager& tm, double size);
// The text attributes a cell uses when its theme names no font: the
// application's default font, black, no shadow.
QFont platformDefaultFont();

// A shadow as three theme values; no colour means no shadow.
struct ShadowValues {
    std::optional<QColor> colour;
    ThemeSize offset;
    float blur = 0;
    // The canvas shadow (offset: +height up on the screen); nothing without a colour.
    std::optional<Shadow> shadow() const;
};
// Sets the shadow on the canvas when it has a colour (the caller saves and restores).
void setShadowIfAny(Canvas& canvas, const ShadowValues& values);

// Fills path with the body gradient: bottom colour along the bottom edge of
// the path's bounds, top colour along the top edge.  Needs both colours.
void fillBottomToTop(Canvas& canvas, const Path& path, const std::optional<QColor>& bottom,
                     const std::optional<QColor>& top);

// Fills when there is a colour; strokes (width 1 unless given) likewise.
void fillIfAny(Canvas& canvas, const Path& path, const std::optional<QColor>& colour);
void strokeIfAny(Canvas& canvas, const Path& path, const std::optional<QColor>& colour, double width = 1);

// Text size in a font.  The cells measure through one of these so tests can
// give titles exact widths.
using TextMeasure = std::function<QSizeF(const QString& text, const QFont& font)>;
// The laid-out size (textSize of canvas.h).
TextMeasure defaultTextMeasure();
// text cut at its end with "…" so that it measures at most width (all of it
// when it fits; "…" alone, or nothing, when even that is too wide).
QString elideTail(const QString& text, const QFont& font, double width, const TextMeasure& measure);

// The colours and sizes of a rounded button bezel.
struct BezelValues {
    std::optional<QColor> bottom, top, border, highlight;
    float cornerRadius = 0;
    ShadowValues dropShadow;
};

// The bezel of push buttons and pop-up buttons on frame f:
//  b = f inset by 0.5, its height less the drop-shadow blur;
//  the rounded rectangle b filled bottom colour (bottom) to top colour (top);
//  its border stroked (width 1) with the drop shadow;
//  a highlight line just inside the top edge: the rounded rectangle b inset by
//  (-0.5, 1.0) with its height doubled, stroked inside a clip to the bezel.
// Returns the bezel path.
Path drawButtonBezel(Canvas& canvas, const QRectF& f, const BezelValues& v);

}  // namespace ludmark
