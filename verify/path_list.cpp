#include "verify/path_list.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "verify/eps_paths.h"
#include "verify/number_scan.h"
#include "verify/verification_run.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

constexpr std::string_view kNotValid = "Paths are not a valid barcode (FAIL)\r";
constexpr std::string_view kStroked = "Paths Have Been Stroked (FAIL)\r";
constexpr std::string_view kContrast = "Insufficient Contrast (FAIL)";
constexpr std::string_view kNotValidFile = "File is not valid verification file";
constexpr std::string_view kNotFormatted = "The pdf is not correctly formatted for verification";

constexpr std::int64_t kDark = 590000;          // 0.59 in millionths
constexpr std::int64_t kPatternBlack = 100000;  // a pattern fill counts as 0.1 black

bool has(std::string_view line, std::string_view what) {
    return line.find(what) != std::string_view::npos;
}

// The integer at the start of text (after blanks); `none` when there is none.
std::int64_t leadingInteger(std::string_view text, std::int64_t none) {
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : none;
}

// The integer after the first colon; `none` without a colon or a number.
std::int64_t integerAfterColon(std::string_view line, std::int64_t none) {
    const auto colon = line.find(':');
    return colon == std::string_view::npos ? none : leadingInteger(line.substr(colon + 1), none);
}

// True when no more than one character follows position `at` (npos: false).
bool endsSoonAfter(std::string_view line, std::size_t at) {
    return at != std::string_view::npos && line.size() - (at + 1) <= 1;
}

struct Millionths {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

bool readPoint(std::string_view line, Millionths& p) {
    std::string_view rest;
    if (!parseMillionths(line, p.x, &rest)) return false;
    return parseMillionths(rest, p.y);
}

bool isCurvePoint(std::string_view line) {
    return has(line, "in") || has(line, "out");
}

// A micrometre length in width units: whole micrometres times 100.
std::int64_t wholeMicronUnits(std::int64_t millionths) {
    return std::llround(static_cast<double>(millionths) * kMetresPerPoint) * 100;
}

class PathListReader {
   public:
    explicit PathListReader(std::FILE* file) : file_(file) {}

    void read() {
        if (next() != kVerificationDataHeader) {
            faultText_ = kNotValidFile;
            return;
        }
        std::string_view line = next();
        std::string pending;  // a path header already read
        if (line.find(':') != std::string_view::npos) {
            count_ = integerAfterColon(line, 0);
        } else {
            count_ = -1;
            pending = line;
        }
        std::int64_t previousNumber = 0;
        while (!stop_) {
            std::string header = pending.empty() ? std::string(next()) : pending;
            pending.clear();
            if (ended(header)) break;
            const std::int64_t number = leadingInteger(header, -1);
            if (has(header, "    X") && previousNumber > 0 && number != 71) break;
            previousNumber = number;
            const std::string points(next());
            if (ended(points)) break;
            if (points.find(':') != std::string::npos && !points.starts_with("points:")) break;
            if (points.size() <= 1) break;
            const std::int64_t pointCount = integerAfterColon(points, 0);
            if (pointCount == 5 && has(points, "not filled:")) break;
            const bool whole = readPath(points, pointCount, number);
            if (stop_) break;
            if (!whole) {
                ended({});
                break;
            }
            ++pathsDone_;
        }
    }

    // The report of a reader that ran no measurement, or empty when the bars
    // can be measured.
    std::string_view failure() const {
        if (overflow_) return kNotValid;
        const bool fault = !faultText_.empty() || stroked_ || fileShort_;
        if (!fault) return vs.current > 3 ? std::string_view() : kNotValid;
        if (!faultText_.empty()) return faultText_;
        if (stroked_) return kStroked;
        return kNotValid;
    }

    std::int32_t barCount() const { return barCount_; }

   private:
    // The next line that is not empty ("" at the end of the file).
    std::string_view next() {
        std::string_view line;
        do line = raw();
        while (line.empty() && end_ == 0);
        return line;
    }
    std::string_view raw() {
        fgetsEOL(buffer_, kLineBufferSize - 1, file_, &end_);
        return {buffer_, std::strlen(buffer_)};
    }

    // At the end of the file: a list that is shorter than its path count is
    // a fault.
    bool ended(std::string_view line) {
        if (!line.empty() || end_ == 0) return false;
        if (count_ >= 0 && pathsDone_ < count_) fileShort_ = true;
        return true;
    }

    // Passes over the point lines of a path that is no bar (and an external
    // box after them); false when the file ended first.
    bool passOver(std::int64_t lines) {
        for (std::int64_t k = 0; k < lines; ++k)
            if (next().empty() && end_ != 0) return false;
        afterPoints();
        return true;
    }

    // One path from its points line on; false when the file ended inside it.
    bool readPath(std::string_view line, std::int64_t pointCount, std::int64_t number) {
        if ((pointCount != 4 && pointCount != 5) || !has(line, "filled")) {
            return passOver(pointCount);
        }
        if (!has(line, "not stroked")) stroked_ = true;
        if (has(line, "Pattern")) vs.isPattern = 1;
        const auto colon1 = line.find(':');
        const auto colon2 = line.find(':', colon1 + 1);
        if (endsSoonAfter(line, colon1) || endsSoonAfter(line, colon2)) {
            faultText_ = kNotFormatted;
            stop_ = true;
            return true;
        }
        std::int64_t cyan = lastCyan_, black = kPatternBlack;
        if (vs.isPattern == 0) {
            std::int64_t cmyk[4] = {};
            std::string_view rest =
                colon2 == std::string_view::npos ? std::string_view() : line.substr(colon2 + 1);
            for (std::int64_t& v : cmyk)
                if (!parseMillionths(rest, v, &rest)) break;
            cyan = lastCyan_ = cmyk[0];
            black = cmyk[3];
        }
        if (black == 0 && cyan == 0) return passOver(pointCount);  // white: no bar
        if (black > kDark || cyan > kDark) {
            const auto at = line.find("opacity:");
            if (at != std::string_view::npos) {
                std::int64_t opacity = 0;
                if (endsSoonAfter(line, at + 7))
                    faultText_ = kNotValidFile;
                else if (parseMillionths(line.substr(at + 8), opacity) && opacity < kDark)
                    faultText_ = kContrast;
            }
        } else if (number >= 0 && number == count_ - 1 && black < kDark) {
            // A light last path (the plug-ins' background) is allowed; it is no bar.
            return passOver(pointCount);
        } else {
            faultText_ = kContrast;
        }

        Millionths p[5];
        for (std::int64_t k = 0; k < pointCount; ++k) {
            const std::string_view pointLine = next();
            if (pointLine.empty() && end_ != 0) return false;
            if (isCurvePoint(pointLine)) {
                // A curve is no bar: its remaining points are passed over.
                return passOver(pointCount - k - 1);
            }
            readPoint(pointLine, p[k]);
        }
        if (afterPoints()) addBar(p, pointCount);
        return true;
    }

    // The line after a path's points: an empty line and a point line begin
    // the external box.  False when that line is a curve point.
    bool afterPoints() {
        const long mark = std::ftell(file_);
        if (!raw().empty() || end_ != 0) {
            std::fseek(file_, mark, SEEK_SET);
            return true;
        }
        const std::string_view line = raw();
        const auto isBoxPoint = [](std::string_view l) {
            return has(l, " ") && !isCurvePoint(l) && l.find(':') == std::string_view::npos;
        };
        if (isBoxPoint(line)) {
            readBox(line);
            return true;
        }
        if (isCurvePoint(line)) return false;
        std::fseek(file_, mark, SEEK_SET);
        return true;
    }

    void readBox(std::string_view first) {
        Millionths q;
        readPoint(first, q);
        vs.eboxl[0] = q.x;
        vs.eboxt[0] = q.y;
        for (int k = 1; k < 5; ++k) {
            const long mark = std::ftell(file_);
            const std::string_view line = raw();
            if (line.empty() || !has(line, " ") || isCurvePoint(line) ||
                line.find(':') != std::string_view::npos) {
                std::fseek(file_, mark, SEEK_SET);
                break;
            }
            readPoint(line, q);
            vs.eboxl[k] = q.x;
            vs.eboxt[k] = q.y;
        }
        vs.ebox = 1;
        count_ = -1;
    }

    void addBar(Millionths (&p)[5], std::int64_t pointCount) {
        if (pointCount == 4) p[4] = p[0];
        std::int64_t width = std::llabs(p[0].x == p[1].x ? p[2].x - p[1].x : p[1].x - p[0].x);
        std::int64_t height = std::llabs(p[0].y == p[1].y ? p[2].y - p[1].y : p[1].y - p[0].y);
        if (width > height) {
            // Bars across the page: the barcode is turned by a quarter turn.
            const Millionths old[5] = {p[0], p[1], p[2], p[3], p[4]};
            const std::int64_t ys[5] = {old[2].x, old[2].x, old[0].x, old[0].x, old[2].x};
            for (int k = 0; k < 5; ++k) p[k] = {old[k].y, ys[k]};
            std::swap(width, height);
        }
        const bool rectangle =
            (p[0].x == p[3].x && p[0].x == p[4].x && p[1].x == p[2].x && p[0].y == p[4].y) ||
            (p[0].x == p[1].x && p[2].x == p[3].x && p[0].x == p[4].x && p[0].y == p[4].y);
        if (!rectangle) return;
        if (vs.current + 4 > static_cast<std::int32_t>(kWidthSlots)) {
            overflow_ = true;
            stop_ = true;
            return;
        }
        const std::int64_t x0 = p[0].x;
        if (vs.current == 0) {
            vs.barWidths[0] = static_cast<std::int64_t>(static_cast<double>(x0) * kMetresPerPoint * 100.0);
            vs.current = 1;
        } else {
            const std::int64_t space =
                x0 > previousLeft_ ? x0 - (previousLeft_ + previousWidth_) : previousLeft_ - (x0 + width);
            vs.barWidths[vs.current++] = wholeMicronUnits(space);
            vs.smlen2 += vs.barWidths[vs.current - 1];
        }
        vs.barWidths[vs.current++] = wholeMicronUnits(width);
        vs.smlen2 += vs.barWidths[vs.current - 1];
        ++barCount_;
        previousLeft_ = x0;
        previousWidth_ = width;
    }

    std::FILE* file_;
    std::int32_t end_ = 0;
    char buffer_[kLineBufferSize] = {};
    std::int64_t count_ = -1;  // N, the path count of line 2 (-1: none)
    std::int64_t pathsDone_ = 0;
    std::int64_t lastCyan_ = 0;
    std::int64_t previousLeft_ = 0;
    std::int64_t previousWidth_ = 0;
    std::int32_t barCount_ = 0;
    std::string_view faultText_;
    bool stroked_ = false;
    bool fileShort_ = false;
    bool overflow_ = false;
    bool stop_ = false;
};

void readPathList(const char* path) {
    vs.pluginmode = 1;
    if (path == nullptr || path[0] == 0) return;
    std::FILE* file = openInputFile(path);
    if (file == nullptr) {
        writeOnlyLine(kNotValidFile);
        return;
    }
    PathListReader reader(file);
    reader.read();
    std::fclose(file);
    if (vs.current >= 0 && vs.current + 1 < static_cast<std::int32_t>(kWidthSlots))
        vs.barWidths[vs.current] = vs.barWidths[vs.current + 1] = 0;
    const std::string_view failure = reader.failure();
    if (failure.empty())
        VerifyPaths(reader.barCount());
    else
        writeOnlyLine(failure);
}

}  // namespace

void extractPathsFromVerFiles(const char* path) {
    verificationFrame([path] { readPathList(path); });
}

}  // namespace ludmark
