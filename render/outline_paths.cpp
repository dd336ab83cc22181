#include "render/outline_paths.h"

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>

#include "render/line_text.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"

namespace ludmark {

double globHeight = 0.0;
double gCtexsizeX = 0.0;
double gCtexsize2 = 0.0;
TextOrientation trans2;

namespace {

// One scaled coordinate in 1/100000 pt: the glyph part is truncated before
// the origin is added, so a glyph has the same shape at every origin.
std::int64_t scaled(std::int64_t g, std::int64_t origin) {
    return static_cast<std::int64_t>(static_cast<double>(g) * 100000.0 * globHeight) + origin;
}

// A coordinate of n/100000 pt with six decimals, written at out (room for
// kNumberTextMax bytes).  Below 10^14 units the double nearest n/100000 is
// within half a millionth of it, so its six-decimal form is n's digits with a
// point and a trailing 0: written straight from the integer.  Larger values
// take the general route.
char* putUnits(char* out, std::int64_t n) {
    constexpr std::int64_t kExact = 100000000000000;  // 10^14
    if (n <= -kExact || n >= kExact) return putFixed(out, static_cast<double>(n) / 100000.0, 6);
    if (n < 0) *out++ = '-';
    const auto magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
    out = std::to_chars(out, out + 20, magnitude / 100000).ptr;
    *out++ = '.';
    std::uint64_t fraction = magnitude % 100000;
    for (int i = 4; i >= 0; --i, fraction /= 10) out[i] = static_cast<char>('0' + fraction % 10);
    out[5] = '0';
    return out + 6;
}

// "x y op\r" or "x1 y1 x2 y2 x3 y3 c\r" from coordinates in 1/100000 pt, one
// emit per line.
void unitsLine(std::initializer_list<std::int64_t> values, std::string_view op) {
    char text[6 * (kNumberTextMax + 1) + 8];
    char* at = text;
    for (const std::int64_t v : values) {
        at = putUnits(at, v);
        *at++ = ' ';
    }
    std::memcpy(at, op.data(), op.size());
    at += op.size();
    *at++ = '\r';
    emitText({text, static_cast<std::size_t>(at - text)});
}

void pointLine(double x, double y, std::string_view op) {
    LineText line;
    line.fixed(x, 6).ch(' ').fixed(y, 6).ch(' ').text(op).ch('\r');
    line.emitLine();
}

void curveLine(double x1, double y1, double x2, double y2, double x3, double y3) {
    LineText line;
    line.fixed(x1, 6).ch(' ').fixed(y1, 6).ch(' ').fixed(x2, 6).ch(' ').fixed(y2, 6).ch(' ');
    line.fixed(x3, 6).ch(' ').fixed(y3, 6).text(" c\r");
    line.emitLine();
}

void setSize(std::int32_t size, double unitsPerTenthPoint) {
    const double s = static_cast<double>(size) / 100.0;
    ds.gCtexsize = s;
    gCtexsize2 = s;
    gCtexsizeX = s;
    globHeight = static_cast<double>(size) / unitsPerTenthPoint;
}

}  // namespace

int SetDrawTxtSize(std::int32_t size) {
    setSize(size, 70560.0);
    return 0;
}

int SetDrawTxtSize2(std::int32_t size) {
    setSize(size, 8410.0);
    return 0;
}

int pmoveto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy) {
    unitsLine({scaled(gx, ox), scaled(gy, oy)}, "m");
    return 0;
}

int plineto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy) {
    unitsLine({scaled(gx, ox), scaled(gy, oy)}, "l");
    return 0;
}

int pcurveto(std::int64_t gx1, std::int64_t gy1, std::int64_t gx2, std::int64_t gy2, std::int64_t gx3,
             std::int64_t gy3, std::int64_t ox, std::int64_t oy) {
    unitsLine({scaled(gx1, ox), scaled(gy1, oy), scaled(gx2, ox), scaled(gy2, oy), scaled(gx3, ox), scaled(gy3, oy)},
              "c");
    return 0;
}

int pmoveton(double x, double y, double ox, double oy) {
    pointLine(x + ox, y + oy, "m");
    return 0;
}

int plineton(double x, double y, double ox, double oy) {
    pointLine(x + ox, y + oy, "l");
    return 0;
}

int pcurveton(double x1, double y1, double x2, double y2, double x3, double y3, double ox, double oy) {
    curveLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, x3 + ox, y3 + oy);
    return 0;
}

int pcolourwhite() {
    emit("0 0 0 0 k\r");
    return 0;
}

int TextPositionAccurate(std::int64_t x, std::int64_t y) {
    const std::string xs = formatFixed(static_cast<double>(x) / 100000.0, 6);
    const std::string ys = formatFixed(static_cast<double>(y) / 100000.0, 6);
    if (ds.ill <= 90)
        emit("[1 0 0 1 " + xs + " " + ys + "]e\r");
    else if (ds.ill == 1115)
        emit("1 0 0 1 " + xs + " " + ys + " Tm\r");  // the Illustrator text operators are no PDF
    else
        emit("0 To\r1 0 0 1 " + xs + " " + ys + " 0 Tp\rTP\r0 Tr\r");
    return 0;
}

}  // namespace ludmark
