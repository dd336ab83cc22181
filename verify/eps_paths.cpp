#include "verify/eps_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "verify/number_scan.h"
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

// The first two numbers of a line, as "x y" (what "%lf %lf" reads).
bool readPoint(std::string_view line, Point& p) {
    double v[2];
    if (scanNumbers(line, v, 2) != 2) return false;
    p = {v[0], v[1]};
    return true;
}

class EpsReader {
   public:
    // lineOperator: 'L' in PostScript, 'l' in a PDF content stream.
    EpsReader(std::FILE* file, char lineOperator) : file_(file), lineOperator_(lineOperator) {}

    // Reads the file to its end or to the end of the first barcode; true
    // when a report was written.
    bool run() {
        while (end_ == 0) {
            std::string_view line = next();
            while (line.empty() && end_ == 0) line = next();
            if (points_ > 0 && inSection_) {
                if (const auto r = pathLine(line); r != Step::Go) return r == Step::Reported;
            } else {
                outsidePath(line);
            }
        }
        return false;
    }

   private:
    enum class Step { Go, Reported, Stop };

    std::string_view next() {
        fgetsEOL(buffer_, kLineBufferSize - 1, file_, &end_);
        return {buffer_, std::strlen(buffer_)};
    }

    // A line of a path being read.
    Step pathLine(std::string_view line) {
        if (!line.empty() && line[0] == 'u') {
            points_ = 0;
            return Step::Go;
        }
        if (points_ < 5) {
            if (has(line, lineOperator_) && readPoint(line, path_[points_]))
                ++points_;
            else
                points_ = 0;
            return Step::Go;
        }
        points_ = 0;
        if (line.empty() || line[0] != 'f' || !isRectangle()) return Step::Go;
        if (!appendBar()) {
            writeOnlyLine(kNotValid);
            return Step::Reported;
        }
        if (end_ != 0) return Step::Stop;
        // The next rectangle follows at once, or the barcode has ended.
        line = next();
        if (has(line, 'm') && readPoint(line, path_[0])) {
            points_ = 1;
            return Step::Go;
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
                if (has(line, 'm') && readPoint(line, path_[0])) points_ = 1;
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
        if (has(line, 'm') && readPoint(line, path_[0])) points_ = 1;
    }

    bool isRectangle() const {
        const Point* p = path_;
        return p[0].x == p[3].x && p[0].x == p[4].x && p[1].x == p[2].x && p[0].y == p[4].y;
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
};

// The code type and data the options comment of the export names
// ("%%Options: {type:"...",size:...,data:"...",colour:...}", in the header
// before the symbol; in a PDF file on its first line): the type's name into
// vs.declaredType, the data into vs.declaredData with vs.declared 1; nothing
// of either when the file has no such comment or it does not fit.  The file
// is rewound.
void readDeclaredData(std::FILE* file) {
    constexpr std::string_view kOptions = "%%Options: {";
    constexpr std::string_view kType = "{type:\"";
    constexpr std::string_view kAfterType = "\",size:\"";
    constexpr std::string_view kData = "data:\"";
    constexpr std::string_view kAfterData = "\",colour:\"";
    // The comment comes before the symbol, within the header's first lines.
    constexpr std::size_t kHeaderLines = 64;
    constexpr std::size_t kLongestLine = 8192;
    std::string line;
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
        const std::size_t from = line.find(kData, at);
        const std::size_t to = line.rfind(kAfterData);
        if (from == std::string::npos || to == std::string::npos || to < from + kData.size()) return true;
        const std::string_view data =
            std::string_view(line).substr(from + kData.size(), to - from - kData.size());
        if (copyText(vs.declaredData, data))
            vs.declared = 1;
        else
            vs.declaredData[0] = 0;
        return true;
    };
    for (int c = std::fgetc(file); c != EOF && lines < kHeaderLines; c = std::fgetc(file)) {
        if (c != '\r' && c != '\n') {
            if (line.size() < kLongestLine) line += static_cast<char>(c);
            continue;
        }
        if (take() || line == "%%Barcode: Start") break;
        line.clear();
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
