#include "app/verify_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "app/services.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "production/settings_file.h"
#include "shell/file_message.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "verify/eps_paths.h"
#include "verify/path_list.h"
#include "verify/verifier_log.h"

namespace ludmark {

namespace {

constexpr int kExitPass = 0;
constexpr int kExitFail = 1;
constexpr int kExitUnreadable = 2;

constexpr std::string_view kPassLine = "Within readable specification - PASS\r\r";

// The first line of the file (up to its CR or LF), at most kLineBufferSize bytes.
std::string firstLine(const std::string& path) {
    std::FILE* file = openInputFile(path.c_str());
    if (file == nullptr) return {};
    std::int32_t end = 0;
    char line[kLineBufferSize] = {};
    fgetsEOL(line, kLineBufferSize - 1, file, &end);
    std::fclose(file);
    return line;
}

// An EPS or PostScript file ("%!"), PJL-wrapped PostScript (ESC "%-12345X")
// or a PDF file ("%PDF"): whatever this program exports as a vector file.
bool isVectorExport(std::string_view first) {
    if (first == kVerificationDataHeader) return false;
    return first.starts_with("%") || first.starts_with("\x1b%-12345X");
}

// Every symbol this program exports, in every vector dialect (the PDF
// content stream included), opens with this comment line of its own.
constexpr std::string_view kExportMarker = "%%Barcode: Start";

// How every export of this program begins: EPS and PostScript, PostScript
// wrapped in PJL, PDF.
bool beginsAsExport(std::string_view first) {
    return first.starts_with("%!PS-Adobe-") || first.starts_with("\x1b%-12345X") ||
           first.starts_with("%PDF-");
}

// The kind of picture a file's first bytes make it (PNG, TIFF, GIF, BMP,
// JPEG: the pictures the windows export, and photographs), or "" for none.
// verify reads bars drawn as paths, which no picture holds.
std::string_view pictureKind(std::FILE* file) {
    unsigned char head[18] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    const std::string_view bytes(reinterpret_cast<const char*>(head), n);
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "PNG";
    if (bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4)))
        return "TIFF";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "GIF";
    if (bytes.starts_with("\xFF\xD8\xFF")) return "JPEG";
    // "BM" alone begins many texts: a bitmap's header also gives the size of
    // its second header, one of the sizes its versions have.
    if (n == sizeof head && bytes.starts_with("BM")) {
        const std::uint32_t info = head[14] | head[15] << 8 | static_cast<std::uint32_t>(head[16]) << 16 |
                                   static_cast<std::uint32_t>(head[17]) << 24;
        for (const std::uint32_t size : {12u, 40u, 52u, 56u, 64u, 108u, 124u})
            if (info == size) return "BMP";
    }
    return {};
}

// Larger than any export (a sheet holds at most a hundred labels, and the
// largest symbol the program draws takes a few megabytes) or path list.
constexpr std::uintmax_t kLargestExport = std::uintmax_t{1} << 30;

// A path (or any text of an alert) as make's alerts show it: a control
// byte as \xHH, a C1 control, line or paragraph separator, bidirectional
// control or invisible format character as \u{HHHH} (platform::visibleText),
// and a byte that starts no UTF-8 character as \xHH; so the alert stays one
// line of valid UTF-8 that reads left to right, whatever the path holds.
std::string shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (const std::size_t n = platform::decodeUtf8(text, i, c); n > 0) {
            i += n;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        out += platform::visibleText(text.substr(from, i - from));
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
        from = ++i;
    }
    return out + platform::visibleText(text.substr(from));
}

// " (the system's reason)", or nothing for none.
std::string because(int error) {
    return error != 0 ? " (" + systemReason(error) + ")" : std::string();
}

// Where the report goes when the environment names no folder for it: the
// support folders then fall back to the temporary folder, which every user
// shares (platform::verifierFolder).
bool reportFolderIsNamed() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return (xdg != nullptr && xdg[0] == '/') || (home != nullptr && home[0] != 0);
}

constexpr std::string_view kVerifyHelp =
    "usage: ludmark verify [--reset] PATH\n"
    "       ludmark verify --help\n"
    "\n"
    "verify reads the bars of a file this program exported (EPS, PostScript, PJL or PDF), or\n"
    "of a plug-in's path list, measures them against the ideal symbol and prints the report,\n"
    "which it also writes to $XDG_DATA_HOME/TidewellVerifier/NewVerifierLog (with CR line\n"
    "ends).  The report depends on the file alone: the saved \"Default\" design (left unread\n"
    "with --reset) changes nothing of what is read, measured or graded, and verify never\n"
    "changes it.  A picture (PNG, TIFF, GIF, BMP, JPEG) holds no bars to measure: export\n"
    "the code as EPS, PostScript, PJL or PDF to verify it.\n"
    "\n"
    "Only the symbology the file was exported as is read (its type named in the file): a\n"
    "symbol that reads as another (an EAN-13 cut short that reads as a UPC-E), or an ITF\n"
    "symbol (ITF 14, DUN 16 ...) that reads fewer digits than its file names, is \"not\n"
    "recognised\".  The data line shows FNC1 as <FNC1>, a control byte as \\xHH and a\n"
    "byte of 160 and more as its ISO 8859-1 character.  A QR Code, Data Matrix or other\n"
    "two-dimensional export reports \"Paths are not a valid barcode (FAIL)\".\n"
    "\n"
    "Exit status: 0 PASS; 1 FAIL or not a barcode; 2 the file cannot be read, is not a file\n"
    "this program exported (nor a path list), is larger than any export or cut short, its\n"
    "path holds '|' or is 1,024 bytes or longer (give a shorter path to it), neither\n"
    "XDG_DATA_HOME nor HOME names a folder for the report, or the report cannot be written\n"
    "(the system's reason is given).  With status 2 only the alert is printed, and the\n"
    "report of the last run stays as it was.\n";

}  // namespace

std::string_view verifyHelpText() {
    return kVerifyHelp;
}

std::string verificationRefusal(const std::string& path) {
    if (path.empty()) return "verify needs the path of a file";
    if (path.size() >= kPathSize) return "The path is too long: " + shown(path);
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        return "Cannot read " + shown(path) + because(error);
    }
    if (!S_ISREG(st.st_mode)) return "Only a file can be verified: " + shown(path);
    if (static_cast<std::uintmax_t>(st.st_size) > kLargestExport)
        return "The file is larger than any export of this program: " + shown(path);
    errno = 0;
    std::FILE* file = openInputFile(path.c_str());
    if (file == nullptr) {
        const int error = errno;
        return "Cannot read " + shown(path) + because(error);
    }
    // Only the first line and, for a vector file, its marker lines are read:
    // a file of another kind is refused at once.
    std::string refusal;
    std::int32_t end = 0;
    char first[kLineBufferSize] = {};
    fgetsEOL(first, kLineBufferSize - 1, file, &end);
    std::rewind(file);
    const std::string_view line(first);
    if (line == kVerificationDataHeader) {
        // A host plug-in's path list: whatever it holds, its reader reports on it.
    } else if (const std::string_view picture = pictureKind(file); !picture.empty()) {
        refusal =
            "The file is a " + std::string(picture) +
            " picture; verify reads this program's EPS, PostScript, PJL and PDF exports, not pictures: " +
            shown(path);
    } else if (!beginsAsExport(line) || !hasLine(file, kExportMarker)) {
        refusal = "The file is not one this program exported: " + shown(path);
    } else if (!hasEndMarker(file)) {
        refusal = "The file is incomplete: it ends before its end marker \"%%EOF\": " + shown(path);
    }
    std::fclose(file);
    return refusal;
}

std::string reportNotWrittenAlert() {
    return "The report could not be written: " + shown(verifierLogPath()) + because(lastReportError());
}

bool isVerifiableFile(const std::string& path) {
    return verificationRefusal(path).empty();
}

void verifyFile(const std::string& path) {
    if (isVectorExport(firstLine(path)))
        extractPathsFromEPS(path.c_str());
    else
        extractPathsFromVerFiles(path.c_str());
}

std::string handleVerifyEvent(const std::optional<std::string>& directObject) {
    std::string reply = "/NewVerifierLog";
    if (!directObject || directObject->size() > kVerifyObjectMax) {
        reply = "error";
    } else if (const auto bar = directObject->find('|'); bar == std::string::npos) {
        reply = "error";
    } else {
        ds.inVer = 1;
        verifyFile(directObject->substr(0, bar));
    }
    ds.inVer = 1;
    return reply;
}

int runVerify(const std::string& path, std::ostream& out, std::ostream& err, bool reset) {
    if (path.empty()) {
        err << "Alert: verify needs the path of a file\n";
        return kExitUnreadable;
    }
    // The event's direct object ends the path at its first '|'.
    if (path.find('|') != std::string::npos) {
        err << "Alert: A path holding '|' cannot be verified: " << shown(path) << '\n';
        return kExitUnreadable;
    }
    if (path.size() >= kVerifyObjectMax) {
        err << "Alert: The path is too long: " << shown(path) << '\n';
        return kExitUnreadable;
    }
    if (!reportFolderIsNamed()) {
        err << "Alert: The verifier's report has no folder: neither XDG_DATA_HOME nor HOME is set\n";
        return kExitUnreadable;
    }
    // A file that is not there, a FIFO, a device, a folder, a file of another
    // program or one cut short is no verification: it is refused before any
    // reading, and the last report stays as it was.
    if (const std::string refusal = verificationRefusal(path); !refusal.empty()) {
        err << "Alert: " << refusal << '\n';
        return kExitUnreadable;
    }

    platform::HeadlessPrompter prompter(err);
    Services services = installedServices();
    services.prompter = &prompter;
    ScopedServices useServices(services);
    // The built-in defaults, then the saved "Default" design unless --reset.
    // The run itself starts from the built-in design whatever is loaded here:
    // the report depends on the file alone.
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    GetCodeText();
    if (!reset) loadDefaultSettings();

    clearLastReport();
    handleVerifyEvent(path + "|");

    // What an earlier run left in the log is never shown as this run's result.
    if (lastReportFate() != ReportFate::kWritten) {
        err << "Alert: " << reportNotWrittenAlert() << '\n';
        return kExitUnreadable;
    }
    const std::string& report = lastReportText();
    std::string shown = report;
    for (char& c : shown)
        if (c == '\r') c = '\n';
    if (shown.empty() || shown.back() != '\n') shown += '\n';
    out << shown;
    out.flush();
    return report.find(kPassLine) != std::string::npos ? kExitPass : kExitFail;
}

}  // namespace ludmark
