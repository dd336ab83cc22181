#include "render/outline_paths.h"

#include <string>

#include "render/sink.h"
#include "symbology/core/design_state.h"
#include "symbology/core/text_buffer.h"

namespace ludmark {

double globHeight = 0.0;
double gCtexsizeX = 0.0;
double gCtexsize2 = 0.0;
TextOrientation trans2;

namespace {

// One scaled coordinate: the glyph part is truncated before the origin is
// added, so a glyph has the same shape at every origin.
std::string scaled(std::int64_t g, std::int64_t origin) {
    const auto units = static_cast<std::int64_t>(static_cast<double>(g) * 100000.0 * globHeight);
    return formatFixed(static_cast<double>(units + origin) / 100000.0, 6);
}

std::string pt(double v) {
    return formatFixed(v, 6);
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
    emit(scaled(gx, ox) + " " + scaled(gy, oy) + " m\r");
    return 0;
}

int plineto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy) {
    emit(scaled(gx, ox) + " " + scaled(gy, oy) + " l\r");
    return 0;
}

int pcurveto(std::int64_t gx1, std::int64_t gy1, std::int64_t gx2, std::int64_t gy2, std::int64_t gx3,
             std::int64_t gy3, std::int64_t ox, std::int64_t oy) {
    emit(scaled(gx1, ox) + " " + scaled(gy1, oy) + " " + scaled(gx2, ox) + " " + scaled(gy2, oy) + " " +
         scaled(gx3, ox) + " " + scaled(gy3, oy) + " c\r");
    return 0;
}

int pmoveton(double x, double y, double ox, double oy) {
    emit(pt(x + ox) + " " + pt(y + oy) + " m\r");
    return 0;
}

int plineton(double x, double y, double ox, double oy) {
    emit(pt(x + ox) + " " + pt(y + oy) + " l\r");
    return 0;
}

int pcurveton(double x1, double y1, double x2, double y2, double x3, double y3, double ox, double oy) {
    emit(pt(x1 + ox) + " " + pt(y1 + oy) + " " + pt(x2 + ox) + " " + pt(y2 + oy) + " " + pt(x3 + ox) + " " +
         pt(y3 + oy) + " c\r");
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
