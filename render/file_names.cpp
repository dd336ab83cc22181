#include "render/file_names.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "platform/folders.h"
#include "platform/utf8.h"
#include "render/export_pipeline.h"
#include "render/geometry.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "shell/utilities.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::size_t kMaxPath = 1023;
constexpr std::size_t kNameCut = 100;
constexpr char kCompositeJoin = '~';
// The longest file name whose temporary name (render/sink.h) still fits the
// file system's limit on one name.
constexpr std::size_t kFileNameMax = NAME_MAX - kTempNameExtra;

// The data texts that naming may rewrite while it works out a check digit;
// they are put back afterwards, so naming never changes what is exported.
struct SavedData {
    char chMainCode[kMainCodeSize];
    char chMainCode2[kMainCodeSize];
    std::int64_t len1, len11;
    SavedData() {
        std::memcpy(chMainCode, ds.chMainCode, sizeof chMainCode);
        std::memcpy(chMainCode2, ds.chMainCode2, sizeof chMainCode2);
        len1 = ds.len1;
        len11 = ds.len11;
    }
    ~SavedData() {
        std::memcpy(ds.chMainCode, chMainCode, sizeof chMainCode);
        std::memcpy(ds.chMainCode2, chMainCode2, sizeof chMainCode2);
        ds.len1 = len1;
        ds.len11 = len11;
    }
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;
};

std::int64_t clampLen(std::int64_t len, std::size_t textLen) {
    return std::clamp<std::int64_t>(len, 0, static_cast<std::int64_t>(textLen));
}

// text without escapes: a backslash goes together with the byte after it,
// and control bytes go alone, as do the C1 controls, line separators and
// bidirectional controls (a name holding one reads turned around, or on two
// lines, or starts a terminal's control sequence).  Every
// other byte stays (the blank and bytes of 128 and above too: safeFileName
// makes them '-'), so different data never share a name by a dropped character.
std::string withoutEscapes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\\') {
            ++i;  // skip the escaped byte too
            continue;
        }
        if (b < 32 || b == 127) continue;
        if (const std::size_t n = platform::formatCharacterLength(text, i); n > 0) {
            i += n - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

// text without the invisible characters withoutEscapes leaves out (the C1
// controls, line separators, direction controls and zero width characters),
// everything else as it is: a run's title, made from its data, is named as a
// single export of that data is.
std::string withoutFormatCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = platform::formatCharacterLength(text, i); n > 0) {
            i += n;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The code text as shown, without escapes.
std::string shownCodeText() {
    const std::string_view shown = textOf(ds.chMainCode2);
    return withoutEscapes(shown.substr(0, static_cast<std::size_t>(clampLen(ds.len11, shown.size()))));
}

// The DataBar forms whose data is 13 digits and a check digit: they are named
// by those 14 digits whatever was typed (13 digits, or fewer).  Expanded and
// the coupon form are named by their whole data.
bool namedByItsFourteenDigits() {
    return ds.code == CodeType::kDataBar && ds.variation1 <= DataBarVariation::kLimited;
}

// Where an import record's composite part starts in its data: after the first
// '|' that is no "\\|" (npos: none, or the part was split off as make --data
// splits it).
std::size_t compositeBarInData(std::string_view data) {
    if (ds.code != CodeType::kDataBar || ds.variation1 > DataBarVariation::kExpanded || ds.chAddCode2[0] != 0)
        return std::string_view::npos;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\\' && i + 1 < data.size())
            ++i;
        else if (data[i] == '|')
            return i;
    }
    return std::string_view::npos;
}

// The composite part of a DataBar form that takes one (the text after '|'),
// after the character that joins it to the linear data in a name: one that no
// GS1 element string holds, so that the data of one linear symbol never reads
// as another's data and composite part.  Empty without one.
std::string compositeNamePart() {
    if (ds.code != CodeType::kDataBar || ds.variation1 > DataBarVariation::kExpanded) return {};
    std::string_view part = textOf(ds.chAddCode2);
    const std::string_view data = textOf(ds.chMainCode);
    if (const std::size_t bar = compositeBarInData(data); bar != std::string_view::npos)
        part = data.substr(bar + 1);
    const std::string text = withoutEscapes(part);
    return text.empty() ? text : kCompositeJoin + text;
}

// The check digit of UPC-E data typed in its short form: expanded to UPC-A,
// then to 13 digits, then the GS1 mod-10 digit.  The texts are put back by the caller.
std::string upcEShortCheck() {
    if (std::strlen(ds.chMainCode) == 13) return std::string(1, ds.chMainCode[12]);
    ds.len1 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
    UPRecon();
    AddLeadZero();
    calcheck();
    if (ds.len1 == 13) return std::string(1, ds.chMainCode[12]);
    return {};
}

// The data part of the name (only when no title stem is set).
std::string dataPart() {
    const std::string composite = compositeNamePart();
    const SavedData keep;
    if (namedByItsFourteenDigits()) {
        // The first 13 digits and their check digit.
        ds.chMainCode[std::min<std::size_t>(13, std::strlen(ds.chMainCode))] = 0;
        ds.len1 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
        calcheck();
        copyText(ds.chMainCode2, textOf(ds.chMainCode));
        ds.len11 = ds.len1;
    }
    std::string text = shownCodeText();
    if (const std::size_t bar = compositeBarInData(text); bar != std::string_view::npos) text.resize(bar);
    if (ds.code == CodeType::kUpcE && ds.variation1 == UpcEVariation::kFromUpcA) {
        const std::string_view entered = textOf(ds.chMainCode4);
        if (entered.size() == 8) return std::string(entered);
        return std::string(entered.substr(0, 7)) + upcEShortCheck();
    }
    std::string out = text;
    const std::size_t dataLen = std::strlen(ds.chMainCode);
    if (ds.nCheck == 0 && ds.proMode == 0 && ds.len11 < static_cast<std::int64_t>(dataLen) && dataLen > 0)
        out += ds.chMainCode[dataLen - 1];  // the check character the build added
    return out + composite;
}

bool isBookOrRetail(std::int32_t code) {
    return isOneOf(code,
                   {CodeType::kEan13, CodeType::kBook, CodeType::kIssn, CodeType::kEan8, CodeType::kUpcA});
}

// No ".." may stand in a name, and a name may not be "." alone.
void breakDotRuns(std::string& name) {
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == '.' && name[i + 1] == '.') name[i] = '-';
    if (name == ".") name = "-";
}

// Every byte that starts no well-formed UTF-8 character becomes '-'.
std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = platform::decodeUtf8(text, i, c);
        if (n == 0) {
            out += '-';
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// stem cut (never inside a UTF-8 character) so that stem and tail together
// fit one file name.
std::string fitName(std::string stem, std::string_view tail) {
    const std::size_t room = tail.size() < kFileNameMax ? kFileNameMax - tail.size() : 0;
    stem.resize(platform::utf8PrefixLength(stem, room));
    return stem;
}

// A matrix name keeps its code text's blanks and characters beyond ASCII; the
// characters every name turns into '-' still do: separators and control
// bytes (so that it stays one file in its folder), '|' (it ends the path a
// verification is asked for), and ':' and '#', as in every other name (a
// folder on a FAT or SMB volume takes no ':').
std::string confineName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        const std::size_t format = platform::formatCharacterLength(text, i);
        if (c == '/' || c == '\\' || c == '|' || c == ':' || c == '#' || b < 32 || b == 127 || format > 0) {
            out += '-';  // a line separator or bidirectional control as a control byte
            if (format > 0) i += format - 1;
            continue;
        }
        out += c;
    }
    breakDotRuns(out);
    return out;
}

// The code text of the label item (code text, VT, prefix, VT, suffix) without
// its last two bytes, for matrix names; the shown code text when there is no item.
// The invisible characters go first, so that the two bytes are cut from what
// the name keeps, as from the same text typed without them.
std::string itemCodeText() {
    if (ds.labelParts[0] == nullptr) return std::string(textOf(ds.chMainCode2));
    const std::string text = withoutFormatCharacters(textOf(ds.labelParts[0]->codeText));
    return text.substr(0, text.size() >= 2 ? text.size() - 2 : 0);
}

// The item's code text for a matrix name: each of its parts without escapes,
// as in every other name, and the VT between the parts kept (it becomes '-').
std::string itemNameText() {
    const std::string text = itemCodeText();
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t vt = text.find('\v', start);
        out +=
            withoutEscapes(std::string_view(text).substr(start, vt == std::string::npos ? vt : vt - start));
        if (vt == std::string::npos) return out;
        out += '\v';
        start = vt + 1;
    }
}

void putPath(unsigned char* buffer, std::string_view path) {
    if (path.size() > kMaxPath) path = {};  // never a shortened path that names another file
    buffer[0] = static_cast<unsigned char>(std::min<std::size_t>(path.size(), 255));
    std::memcpy(buffer + 1, path.data(), path.size());
    buffer[1 + path.size()] = 0;
}

std::string inFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

ExportRun* currentRun = nullptr;

// The home folder: $HOME, or the account's own when it is not set.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return {};
}

}  // namespace

std::string barcodesFolder() {
    const std::string home = homeFolder();
    return home.empty() ? std::string("Barcodes") : inFolder(home, "Barcodes");
}

namespace {}  // namespace

struct ExportRun::Files {
    std::set<std::pair<dev_t, ino_t>> written;       // the files of this run, by identity
    std::map<std::string, std::int64_t> nextNumber;  // the next number to try, by the name asked for
};

ExportRun::ExportRun() : files_(std::make_unique<Files>()), previous_(currentRun) {
    currentRun = this;
}

ExportRun::~ExportRun() {
    currentRun = previous_;
}

void ExportRun::noteWritten(const std::string& path) {
    noteWritten(path, {0, 0});
}

void ExportRun::noteWritten(const std::string& path, std::pair<std::uint64_t, std::uint64_t> identity) {
    if (currentRun == nullptr) return;
    if (identity.first == 0 && identity.second == 0) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return;
        identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }
    currentRun->files_->written.insert(
        {static_cast<dev_t>(identity.first), static_cast<ino_t>(identity.second)});
}

bool ExportRun::holds(const std::string& path) const {
    // By identity, not by spelling: "out/a" and "out//a", or two names that a
    // case-blind file system takes for one, are the same file.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && files_->written.count({st.st_dev, st.st_ino}) != 0;
}

std::string ExportRun::distinctPath(const std::string& path, std::string_view extension) {
    if (!holds(path)) return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = path.substr(0, cut);
    std::string stem = path.substr(cut);
    if (!extension.empty() && stem.size() > extension.size() && stem.ends_with(extension))
        stem.resize(stem.size() - extension.size());
    else
        extension = {};
    std::int64_t& n = files_->nextNumber[path];
    for (n = std::max<std::int64_t>(n, 2);; ++n) {
        const std::string tail = "-" + formatInt(n) + std::string(extension);
        std::string candidate = folder + fitName(stem, tail) + tail;
        if (!holds(candidate)) {
            ++n;
            return candidate;
        }
    }
}

ExportRun* ExportRun::current() {
    return currentRun;
}

std::string_view exportExtension(std::int32_t tool, std::int32_t ill) {
    switch (tool) {
        case 0:
            return ".PIC";
        case 1:
            return ".TXT";
        case 2:
        case 3:
            return ill == VectorDialect::kPdf ? ".PDF" : ".EPS";
        case 4:
            return ".TIF";
        case 5:
        case 6:
            return ".BMP";
        case 8:
            return ".PDF";  // the scripted "pdf" kind writes a PDF
        case 10:
            return ".PNG";
        case 11:
            return ".GIF";
        default:
            return "";
    }
}

std::string safeFileName(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (c == ' ' || c == '/' || c == '#' || c == ':' || c == '\\' || c == '|' || b < 32 || b >= 127)
            c = '-';
    }
    breakDotRuns(out);
    return out;
}

std::string exportFileName() {
    const std::string title = withoutFormatCharacters(textOf(ds.title));
    std::string name;
    if (!title.empty())
        name += title;
    else if (ds.appID == 0) {
        name += textOf(ds.TeF);
        name += ' ';
    }
    if (title.empty()) name += dataPart();
    if (isBookOrRetail(ds.code) && ds.chAddCode2[0] != 0) {
        const std::string_view addOn = textOf(ds.chAddCode2);
        name += '-';
        name += withoutFormatCharacters(
            addOn.substr(0, static_cast<std::size_t>(clampLen(ds.len22, addOn.size()))));
    }
    if (name.size() > kNameCut) name.resize(kNameCut);
    std::replace(name.begin(), name.end(), '\0', ' ');
    if (!name.empty() && name.back() == ' ') name.pop_back();
    name = safeFileName(name);

    if (isMatrixCode(ds.code) && ds.human == 1) {
        // Matrix codes with text keep their code text (blanks and UTF-8 too).
        std::string matrix;
        if (ds.appID == 0) {
            matrix += title.empty() ? textOf(ds.TeF) : title;
            matrix += '-';
        }
        matrix += itemNameText();
        name = validUtf8(confineName(matrix));
    }
    const std::string_view extension = exportExtension(ds.tool, ds.ill);
    return fitName(std::move(name), extension) + std::string(extension);
}

char* SelectExistingFolder(char* buffer, std::int32_t, std::size_t capacity) {
    if (!buffer || capacity == 0) return buffer;
    buffer[0] = 0;
    char chosen[kPathBufferSize] = {};
    OpenFileDialog("Which folder do you want to use?", 0, 0, chosen, 1, sizeof chosen);
    // A path that does not fit is not chosen: a cut path would be another folder.
    if (std::strlen(chosen) < capacity) copyText({buffer, capacity}, chosen);
    return buffer;
}

std::int32_t NewFile(unsigned char* name, void*, void*) {
    if (!name) return 0;
    const std::string file = exportFileName();
    std::string path;
    const bool fixedPlace = ds.fileDia != 0 || ds.outToFile == 3;
    if (!fixedPlace) {
        if (ds.showDia == 0) {
            char chosen[kPathBufferSize] = {};
            SaveFileDialog("", file.c_str(), 0, chosen, sizeof chosen);
            if (chosen[0] == 0) return 0;
            path = chosen;
        } else {
            if (ds.gfoldername[0] == 0) SelectExistingFolder(ds.gfoldername, 0, sizeof ds.gfoldername);
            // Without a folder the bare name is used, relative to the working folder.
            path = ds.gfoldername[0] != 0 ? inFolder(ds.gfoldername, file) : file;
        }
    } else {
        switch (ds.fileDia) {
            // The fixed places stay inside the user's folders: the folder this
            // export was given (globFolS) or the working folder, never the root.
            case 1: {
                const std::string folder = barcodesFolder();
                platform::ensureFolder(folder);  // a folder that cannot be made fails as the file
                path = inFolder(folder, file);
                break;
            }
            case 2:
                path = ds.globFolS[0] != 0 ? inFolder(ds.globFolS, "DefaultBarcode") : "DefaultBarcode";
                break;
            case 3: {
                // No folder chosen yet: ask, and never fall back to the root folder.
                if (ds.globFolS[0] == 0) SelectExistingFolder(ds.globFolS, 0, sizeof ds.globFolS);
                if (ds.globFolS[0] == 0) return 0;
                const std::string_view folder = textOf(ds.globFolS);
                if (folder.back() != '/') appendText(ds.globFolS, "/");
                path = inFolder(ds.globFolS, file);
                break;
            }
            default:
                break;  // no destination: creating the file fails and says so
        }
    }
    // A file this run has already written keeps its contents: a later code
    // whose name is the same gets a numbered name beside it.
    // Under a run's export pipeline the file is named when it is written,
    // after every earlier file of the run, by the same rule.
    rs.namingDeferred = false;
    if (ExportRun* run = ExportRun::current(); run != nullptr && !path.empty()) {
        ExportPipeline* const pipeline = ExportPipeline::current();
        if (pipeline != nullptr && rs.deferNaming && pipeline->takesFolderOf(path)) {
            rs.namingDeferred = true;
        } else {
            if (pipeline != nullptr) pipeline->drain();
            path = run->distinctPath(path, exportExtension(ds.tool, ds.ill));
        }
    }
    putPath(name, path);
    return 1;
}

}  // namespace ludmark
