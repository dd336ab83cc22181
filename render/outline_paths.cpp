#include "render/outline_paths.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/ink_tracker.h"
#include "render/line_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"

namespace ludmark {

namespace {

// One scaled coordinate in 1/100000 pt: the glyph part is truncated before
// the origin is added, so a glyph has the same shape at every origin.
std::int64_t scaled(std::int64_t g, std::int64_t origin) {
    return static_cast<std::int64_t>(static_cast<double>(g) * 100000.0 * rs.globHeight) + origin;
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

// The number putUnits writes for n, as a reader takes it.
double unitsValue(std::int64_t n) {
    constexpr std::int64_t kExact = 100000000000000;  // 10^14
    if (n <= -kExact || n >= kExact) return fixedValue(static_cast<double>(n) / 100000.0, 6);
    // The digits of n with the point five places in: the double nearest
    // n / 10^5, which one division by the exact 10^5 gives.
    return static_cast<double>(n) / 100000.0;
}

// What an outline line tells the ink tracker: its operator and the points
// written.
void inkUnitsLine(InkTracker& ink, const std::int64_t* g, int count, std::int64_t ox, std::int64_t oy,
                  char op) {
    double v[6];
    for (int i = 0; i < count; ++i) v[i] = unitsValue(scaled(g[i], i % 2 == 0 ? ox : oy));
    if (op == 'm')
        ink.moveTo(v[0], v[1]);
    else if (op == 'l')
        ink.lineTo(v[0], v[1]);
    else
        ink.curveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// One line of unitsLine: "x y op\r" or "x1 y1 x2 y2 x3 y3 c\r" from the
// glyph coordinates g (count of them: 2 or 6), written at out.
char* formatUnitsLine(char* out, const std::int64_t* g, int count, std::int64_t ox, std::int64_t oy,
                      char op) {
    for (int i = 0; i < count; ++i) {
        out = putUnits(out, scaled(g[i], i % 2 == 0 ? ox : oy));
        *out++ = ' ';
    }
    *out++ = op;
    *out++ = '\r';
    return out;
}

// The text of every outline line is a function of its operator, glyph
// coordinates, origin and scale alone.  A batch run draws the same characters
// at the same places file after file (the digits of an EAN-13 stand at 13
// fixed origins), so the lines are kept once written: the calls at one origin
// and scale are recorded as a run, and a later call that starts a recorded
// run replays it line by line for as long as the calls match, copying the
// text instead of formatting it again.  A call that differs leaves the run
// and is written (and recorded) as new.  Every line copied was written for
// exactly the same arguments, so the output is byte for byte the same.
class OutlineLineMemo {
   public:
    void line(char op, const std::int64_t* g, int count, std::int64_t ox, std::int64_t oy) {
        if (rs.ink) inkUnitsLine(*rs.ink, g, count, ox, oy, op);
        Call call{};
        call.op = op;
        std::memcpy(call.g.data(), g, static_cast<std::size_t>(count) * sizeof(std::int64_t));
        const Place place{ox, oy, std::bit_cast<std::uint64_t>(rs.globHeight)};
        if (following_ != kNone) {
            const Run& run = runs_[following_];
            if (run.place == place && next_ < run.calls.size() && run.calls[next_].same(call)) {
                replay(run.calls[next_++]);
                return;
            }
            following_ = kNone;
        }
        if (recording_ != kNone && !(runs_[recording_].place == place)) recording_ = kNone;
        if (recording_ == kNone) {
            const Start start{place, call.op, call.g};
            if (const auto found = starts_.find(start); found != starts_.end()) {
                following_ = found->second;
                next_ = 1;
                replay(runs_[following_].calls[0]);
                return;
            }
            if (text_.size() > kTextLimit) forget();
            recording_ = runs_.size();
            runs_.push_back({place, {}});
            starts_.emplace(start, recording_);
        }
        char text[6 * (kNumberTextMax + 1) + 2];
        const char* end = formatUnitsLine(text, g, count, ox, oy, op);
        const std::string_view written(text, static_cast<std::size_t>(end - text));
        emitText(written);
        call.begin = text_.size();
        call.size = written.size();
        text_.append(written);
        runs_[recording_].calls.push_back(call);
    }

   private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Far above what the characters of one layout take (some 300 KB for every
    // digit at every EAN-13 place); past it the memo starts afresh.
    static constexpr std::size_t kTextLimit = 16u << 20;

    struct Place {
        std::int64_t ox, oy;
        std::uint64_t scale;  // the bits of rs.globHeight
        bool operator==(const Place&) const = default;
    };
    struct Call {
        std::array<std::int64_t, 6> g;
        char op;
        std::size_t begin, size;
        bool same(const Call& o) const {
            // Spelled out: std::array's == becomes a call to memcmp.
            return op == o.op && g[0] == o.g[0] && g[1] == o.g[1] && g[2] == o.g[2] && g[3] == o.g[3] &&
                   g[4] == o.g[4] && g[5] == o.g[5];
        }
    };
    struct Run {
        Place place;
        std::vector<Call> calls;
    };
    struct Start {
        Place place;
        char op;
        std::array<std::int64_t, 6> g;
        bool operator==(const Start&) const = default;
    };
    struct StartHash {
        std::size_t operator()(const Start& s) const {
            std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(s.op);
            auto mix = [&h](std::uint64_t v) {
                h = (h ^ v) * 0xBF58476D1CE4E5B9ULL;
                h ^= h >> 31;
            };
            mix(static_cast<std::uint64_t>(s.place.ox));
            mix(static_cast<std::uint64_t>(s.place.oy));
            mix(s.place.scale);
            for (const std::int64_t v : s.g) mix(static_cast<std::uint64_t>(v));
            return static_cast<std::size_t>(h);
        }
    };

    void replay(const Call& call) const { emitText(std::string_view(text_).substr(call.begin, call.size)); }
    void forget() {
        text_.clear();
        runs_.clear();
        starts_.clear();
        following_ = recording_ = kNone;
    }

    std::string text_;
    std::vector<Run> runs_;
    std::unordered_map<Start, std::size_t, StartHash> starts_;
    std::size_t following_ = kNone;
    std::size_t next_ = 0;
    std::size_t recording_ = kNone;
};

OutlineLineMemo outlineLines;

void pointLine(double x, double y, std::string_view op) {
    if (InkTracker* ink = rs.ink)
        op == "m" ? ink->moveTo(fixedValue(x, 6), fixedValue(y, 6))
                  : ink->lineTo(fixedValue(x, 6), fixedValue(y, 6));
    LineText line;
    line.fixed(x, 6).ch(' ').fixed(y, 6).ch(' ').text(op).ch('\r');
    line.emitLine();
}

void curveLine(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (InkTracker* ink = rs.ink)
        ink->curveTo(fixedValue(x1, 6), fixedValue(y1, 6), fixedValue(x2, 6), fixedValue(y2, 6),
                     fixedValue(x3, 6), fixedValue(y3, 6));
    LineText line;
    line.fixed(x1, 6).ch(' ').fixed(y1, 6).ch(' ').fixed(x2, 6).ch(' ').fixed(y2, 6).ch(' ');
    line.fixed(x3, 6).ch(' ').fixed(y3, 6).text(" c\r");
    line.emitLine();
}

void setSize(std::int32_t size, double unitsPerTenthPoint) {
    const double s = static_cast<double>(size) / 100.0;
    ds.gCtexsize = s;
    rs.gCtexsize2 = s;
    rs.gCtexsizeX = s;
    rs.globHeight = static_cast<double>(size) / unitsPerTenthPoint;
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

void inkOutlineLine(char op, const std::int64_t* g, int count, std::int64_t ox, std::int64_t oy) {
    if (rs.ink) inkUnitsLine(*rs.ink, g, count, ox, oy, op);
}

char* outlineLineText(char* out, char op, const std::int64_t* g, int count, std::int64_t ox,
                      std::int64_t oy) {
    static_assert(kOutlineLineMax == 6 * (kNumberTextMax + 1) + 2);
    return formatUnitsLine(out, g, count, ox, oy, op);
}

int pmoveto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy) {
    const std::int64_t g[] = {gx, gy};
    outlineLines.line('m', g, 2, ox, oy);
    return 0;
}

int plineto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy) {
    const std::int64_t g[] = {gx, gy};
    outlineLines.line('l', g, 2, ox, oy);
    return 0;
}

int pcurveto(std::int64_t gx1, std::int64_t gy1, std::int64_t gx2, std::int64_t gy2, std::int64_t gx3,
             std::int64_t gy3, std::int64_t ox, std::int64_t oy) {
    const std::int64_t g[] = {gx1, gy1, gx2, gy2, gx3, gy3};
    outlineLines.line('c', g, 6, ox, oy);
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
    if (rs.ink) rs.ink->setFillWhite(true);
    emit("0 0 0 0 k\r");
    return 0;
}

int TextPositionAccurate(std::int64_t x, std::int64_t y) {
    const std::string xs = formatFixed(static_cast<double>(x) / 100000.0, 6);
    const std::string ys = formatFixed(static_cast<double>(y) / 100000.0, 6);
    if (ds.ill <= VectorDialect::kTextSplit)
        emit("[1 0 0 1 " + xs + " " + ys + "]e\r");
    else if (ds.ill == VectorDialect::kPdf)
        emit("1 0 0 1 " + xs + " " + ys + " Tm\r");  // the Illustrator text operators are no PDF
    else
        emit("0 To\r1 0 0 1 " + xs + " " + ys + " 0 Tp\rTP\r0 Tr\r");
    return 0;
}

}  // namespace ludmark
