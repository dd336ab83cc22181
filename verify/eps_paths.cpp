#include "verify/eps_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "verify/number_scan.h"
#include "verify/report.h"
#include "verify/verification_run.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

constexpr std::string_view kNotValid = "Paths are not a valid barcode (FAIL)\r";

struct Point {
    double x = 0.0;
    double y = 0.0;
};

bool has(std::string_view line, char c) {
    return line.find(c) != std::string_view::npos;
}

// The blank-separated tokens of a line.
std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t from = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > from) out.push_back(line.substr(from, at - from));
    }
    return out;
}

// The longest start of text of at most `longest` bytes that ends where a
// character ends (a byte that starts no character counts as one).
std::size_t wholeCharactersWithin(std::string_view text, std::size_t longest) {
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const std::size_t n = std::max<std::size_t>(1, platform::decodeUtf8(text, at, c));
        if (at + n > longest) break;
        at += n;
    }
    return at;
}

// Text of the file as a report quotes it: as the file holds it, in UTF-8,
// its first `longest` bytes at most (never a part of a character), with a
// control byte and a byte that starts no character as \xHH and an
// invisible character as \u{HHHH}; "..." after it when it was cut.
std::string fileText(std::string_view text, std::size_t longest, bool markCut) {
    const std::size_t kept = wholeCharactersWithin(text, longest);
    std::string out = platform::visibleText(text.substr(0, kept));
    if (markCut && kept < text.size()) out += "...";
    return out;
}

// A token as the report quotes it, at most 40 bytes.
std::string quoted(std::string_view token) {
    return "\"" + fileText(token, 40, true) + "\"";
}

class EpsReader {
   public:
    // lineOperator: 'L' in PostScript, 'l' in a PDF content stream, whose
    // numbers follow PDF syntax.
    EpsReader(std::FILE* file, char lineOperator)
        : file_(file), lineOperator_(lineOperator), pdf_(lineOperator == 'l') {}

    // Reads the file to its end or to the end of the first barcode; true
    // when a report was written.
    bool run() {
        while (end_ == 0 && !damaged_) {
            std::string_view line = next();
            while (line.empty() && end_ == 0) line = next();
            if (points_ > 0 && inSection_) {
                if (const auto r = pathLine(line); r != Step::Go) return r == Step::Reported;
            } else {
                outsidePath(line);
            }
        }
        if (damaged_) {
            reportDamage();
            return true;
        }
        return false;
    }

   private:
    enum class Step { Go, Reported, Stop };

    std::string_view next() {
        fgetsEOL(buffer_, kLineBufferSize - 1, file_, &end_);
        return {buffer_, std::strlen(buffer_)};
    }

    // What a line is to a bar's path: no path line (its last token is not the
    // operator), a corner, or a path line that is no corner (a number the
    // file's format does not allow, or not two numbers).
    enum class Corner { NoPathLine, Read, Damaged };
    Corner readCorner(std::string_view line, char op, Point& p) {
        const std::vector<std::string_view> t = tokens(line);
        if (t.empty() || t.back() != std::string_view(&op, 1)) return Corner::NoPathLine;
        const std::size_t corner = op == 'm' ? 1 : static_cast<std::size_t>(points_) + 1;
        const std::string where =
            "Bar " + std::to_string(barCount_ + 1) + ", corner " + std::to_string(corner);
        if (t.size() != 3) {
            damage_ = where + ": \"" + fileText(line, 60, false) + "\" is not two numbers and \"" + op + "\"";
            return Corner::Damaged;
        }
        double v[2];
        for (int k = 0; k < 2; ++k) {
            const std::optional<double> n = pdf_ ? pdfNumber(t[static_cast<std::size_t>(k)])
                                                 : postScriptNumber(t[static_cast<std::size_t>(k)]);
            if (!n) {
                damage_ = where + ": " + quoted(t[static_cast<std::size_t>(k)]) +
                          (pdf_ ? " is not a PDF number" : " is not a PostScript number");
                return Corner::Damaged;
            }
            v[k] = *n;
        }
        p = {v[0], v[1]};
        return Corner::Read;
    }

    // The report of a damaged path: where, and the failure line.
    Step reportDamage() {
        writeOnlyLine(damage_ + "\r" + std::string(kNotValid));
        return Step::Reported;
    }

    // A line of a path being read.
    Step pathLine(std::string_view line) {
        if (!line.empty() && line[0] == 'u') {
            points_ = 0;
            return Step::Go;
        }
        if (points_ < 5) {
            switch (readCorner(line, lineOperator_, path_[points_])) {
                case Corner::Read:
                    ++points_;
                    break;
                case Corner::Damaged:
                    return reportDamage();
                case Corner::NoPathLine:
                    // A bar's path goes on to its five corners: anything else
                    // in their place is damage.
                    damage_ = "Bar " + std::to_string(barCount_ + 1) + ", corner " +
                              std::to_string(points_ + 1) + ": \"" + fileText(line, 60, false) +
                              "\" is not a corner";
                    return reportDamage();
            }
            return Step::Go;
        }
        points_ = 0;
        if (const std::vector<std::string_view> t = tokens(line); t.size() != 1 || t[0] != "f") {
            damage_ = "Bar " + std::to_string(barCount_ + 1) + ": \"" + fileText(line, 60, false) +
                      "\" in place of the fill";
            return reportDamage();
        }
        if (!isRectangle()) {
            damage_ = "Bar " + std::to_string(barCount_ + 1) + " is not a rectangle";
            return reportDamage();
        }
        if (!appendBar()) {
            writeOnlyLine(kNotValid);
            return Step::Reported;
        }
        if (end_ != 0) return Step::Stop;
        // The next rectangle follows at once, or the barcode has ended.
        line = next();
        switch (readCorner(line, 'm', path_[0])) {
            case Corner::Read:
                points_ = 1;
                return Step::Go;
            case Corner::Damaged:
                return reportDamage();
            case Corner::NoPathLine:
                break;
        }
        vs.barWidths[vs.current] = 0;
        vs.barWidths[vs.current + 1] = 0;
        if (vs.current > 3)
            VerifyPaths(barCount_);
        else
            writeOnlyLine(kNotValid);
        return Step::Reported;
    }

    // A line outside a path: the markers, and the compound path form "*U".
    void outsidePath(std::string_view line) {
        if (!line.empty() && line[0] == '%') {
            if (line == "%%Barcode: Background") {
                next();  // the background colour
            } else if (line == "%%Barcode: Barcode") {
                inSection_ = true;
                line = next();
                startPath(line);
            } else if (line == "%%Barcode: End Data") {
                inSection_ = false;
            }
            return;
        }
        if (line.size() < 2 || line[0] != '*' || line[1] != 'U' || !inSection_) return;
        line = next();
        if (!has(line, 'k')) return;  // the fill colour
        line = next();
        if (end_ != 0) return;
        if (has(line, 'w')) {
            // A stroked outline comes first: pass over it.
            for (int k = 0; k < 7; ++k) line = next();
            if (line.starts_with("1 O")) line = next();
            if (has(line, 'k')) line = next();
            if (has(line, 'k')) line = next();
        }
        if (!has(line, 'm')) line = next();
        startPath(line);
    }

    // A first corner begins a bar; a damaged one is remembered for the report.
    void startPath(std::string_view line) {
        if (readCorner(line, 'm', path_[0]) == Corner::Read)
            points_ = 1;
        else if (!damage_.empty())
            damaged_ = true;
    }

    // Four corners joined by edges along the axes, the fifth the first again.
    bool isRectangle() const {
        const Point* p = path_;
        const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
        const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
        return (across || down) && p[4].x == p[0].x && p[4].y == p[0].y;
    }

    // Appends the space before the rectangle (or, for the first, its
    // position) and its width.  False when the element list is full.
    bool appendBar() {
        if (vs.current + 4 > static_cast<std::int32_t>(kWidthSlots)) return false;
        const double x0 = path_[0].x;
        const double x1 = path_[1].x;
        std::int64_t first;
        if (vs.current == 0)
            first = pointsToUnits(x0);
        else
            first = pointsToUnits(x1 > x0 ? x0 - previous_[1].x : previous_[1].x - x0);
        vs.barWidths[vs.current++] = first;
        const std::int64_t bar = pointsToUnits(std::fabs(x1 - x0));
        vs.barWidths[vs.current++] = bar;
        vs.smlen2 += first + bar;
        ++barCount_;
        std::memcpy(previous_, path_, sizeof path_);
        return true;
    }

    std::FILE* file_;
    char lineOperator_;
    std::int32_t end_ = 0;
    char buffer_[kLineBufferSize] = {};
    Point path_[5];
    Point previous_[5];
    int points_ = 0;
    bool inSection_ = false;
    std::int32_t barCount_ = 0;
    bool pdf_ = false;
    std::string damage_;  // where a path is damaged, for the report
    bool damaged_ = false;
};

// The options comment's size:"..." value that starts at line[from]: a plain
// decimal number, as every export writes it, above 0 and no larger than any
// drawing takes, into vs.declaredSize (kSizeRead); anything else is no size
// to measure against (kSizeNotRead), and its text is kept for the report.
void readDeclaredSize(std::string_view line, std::size_t from) {
    constexpr double kLargest = 10000.0;  // the drawing's own bound (render/geometry.cpp)
    const std::size_t end = line.find('"', from);
    const std::string_view text = line.substr(std::min(from, line.size()), end - std::min(end, from));
    double size = 0.0;
    const bool plain = end != std::string_view::npos && !text.empty() &&
                       std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
    if (plain) {
        const auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || at != text.data() + text.size() || !std::isfinite(size)) size = 0.0;
    }
    if (size > 0.0 && size <= kLargest) {
        vs.declaredSize = size;
        vs.sizeNamed = kSizeRead;
        return;
    }
    vs.sizeNamed = kSizeNotRead;
    // As the report quotes it, a long one cut.  An escape takes at most four
    // characters a byte, so the text and its "..." always fit.
    constexpr std::size_t kLongest = 24;
    static_assert(4 * kLongest + 3 < sizeof vs.declaredSizeText);
    std::string shown = fileText(text, kLongest, false);
    if (wholeCharactersWithin(text, kLongest) < text.size() || end == std::string_view::npos) shown += "...";
    if (!copyText(vs.declaredSizeText, shown)) copyText(vs.declaredSizeText, "...");
}

// The code type and data the options comment of the export names
// ("%%Options: {type:"...",size:...,data:"...",colour:...}", in the header
// before the symbol; in a PDF file on its first line): the type's name into
// vs.declaredType, the data into vs.declaredData with vs.declared kDataHeld.
// A comment whose data is missing, has no end or does not fit (no export
// writes more than the design holds) leaves vs.declared kDataNotHeld: the
// file names data the verifier cannot tell the symbol by.  No comment at all
// leaves kNoDataNamed.  The file is rewound.
void readDeclaredData(std::FILE* file) {
    constexpr std::string_view kOptions = "%%Options: {";
    constexpr std::string_view kType = "{type:\"";
    constexpr std::string_view kAfterType = "\",size:\"";
    constexpr std::string_view kData = "data:\"";
    constexpr std::string_view kAfterData = "\",colour:\"";
    // The comment comes before the symbol, within the header's first lines.
    constexpr std::size_t kHeaderLines = 64;
    // Longer than any line an export writes (its data at most the design's
    // kMainCodeSize bytes): a longer one was not written so.
    constexpr std::size_t kLongestLine = 8192;
    std::string line;
    bool cut = false;  // the line went on past kLongestLine
    std::size_t lines = 0;
    const auto take = [&] {
        const std::size_t at = line.find(kOptions);
        if (at == std::string::npos) return false;
        const std::size_t type = at + kOptions.size() - 1;
        const std::size_t typeEnd = line.find(kAfterType, type);
        if (line.compare(type, kType.size(), kType) == 0 && typeEnd != std::string::npos &&
            !copyText(vs.declaredType,
                      std::string_view(line).substr(type + kType.size(), typeEnd - type - kType.size())))
            vs.declaredType[0] = 0;
        if (typeEnd != std::string::npos) readDeclaredSize(line, typeEnd + kAfterType.size());
        vs.declared = kDataNotHeld;
        const std::size_t from = line.find(kData, at);
        const std::size_t to = line.rfind(kAfterData);
        if (cut || from == std::string::npos || to == std::string::npos || to < from + kData.size())
            return true;
        const std::string_view data =
            std::string_view(line).substr(from + kData.size(), to - from - kData.size());
        if (copyText(vs.declaredData, data))
            vs.declared = kDataHeld;
        else
            vs.declaredData[0] = 0;
        return true;
    };
    for (int c = std::fgetc(file); c != EOF && lines < kHeaderLines; c = std::fgetc(file)) {
        if (c != '\r' && c != '\n') {
            if (line.size() < kLongestLine)
                line += static_cast<char>(c);
            else
                cut = true;
            continue;
        }
        if (take() || line == "%%Barcode: Start") break;
        line.clear();
        cut = false;
        ++lines;
    }
    if (lines < kHeaderLines && !line.empty()) take();
    std::rewind(file);
}

// Whether the file's first line opens a PDF document.
bool isPdf(std::FILE* file) {
    char head[5] = {};
    const std::size_t n = std::fread(head, 1, 4, file);
    std::rewind(file);
    return n == 4 && std::string_view(head, 4) == "%PDF";
}

void readEps(const char* path) {
    vs.pluginmode = 0;
    if (path == nullptr || path[0] == 0) return;
    std::FILE* file = openInputFile(path);
    // A file cut short may still hold whole bars: it is no export to measure.
    if (file == nullptr || !hasEndMarker(file)) {
        if (file != nullptr) std::fclose(file);
        writeOnlyLine(kNotValid);
        return;
    }
    readDeclaredData(file);
    verifierServices().showVerificationResults();
    EpsReader reader(file, isPdf(file) ? 'l' : 'L');
    const bool reported = reader.run();
    std::fclose(file);
    // No complete barcode: say so rather than leave an older report standing.
    if (!reported) writeOnlyLine(kNotValid);
}

}  // namespace

std::FILE* openInputFile(const char* path) {
    if (path == nullptr || std::strlen(path) >= kPathSize) return nullptr;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
}

bool hasLine(std::FILE* file, std::string_view wanted) {
    std::string line;
    bool found = false;
    char chunk[65536];
    std::size_t n = 0;
    while (!found && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        for (std::size_t i = 0; i < n && !found; ++i) {
            const char c = chunk[i];
            if (c == '\r' || c == '\n') {
                found = line == wanted;
                line.clear();
            } else if (line.size() <= wanted.size()) {
                line += c;  // a longer line is not the one wanted: no need to keep it whole
            }
        }
    }
    found = found || line == wanted;
    std::rewind(file);
    return found;
}

bool hasEndMarker(std::FILE* file) {
    return hasLine(file, "%%EOF");
}

bool hasEndMarker(const char* path) {
    std::FILE* file = openInputFile(path);
    if (file == nullptr) return false;
    const bool found = hasEndMarker(file);
    std::fclose(file);
    return found;
}

char* fgetsEOL(char* buffer, std::int32_t size, std::FILE* file, std::int32_t* endFlag) {
    std::int32_t kept = 0;
    for (std::int32_t n = 0; n < size; ++n) {
        const int c = std::fgetc(file);
        if (c == EOF || c == 0xFF) {
            if (c == 0xFF) std::fseek(file, 0, SEEK_END);  // the rest is not read
            if (kept == 0) *endFlag = 1;
            break;
        }
        if (c == '\n') continue;
        if (c == '\r') break;
        buffer[kept++] = static_cast<char>(c);
    }
    buffer[kept] = 0;
    return buffer;
}

void extractPathsFromEPS(const char* path) {
    verificationFrame([path] { readEps(path); });
}

}  // namespace ludmark
