#include "proofdesk/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "proofdesk/paths.h"

namespace proofdesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAcrobatPlugin = "Verifier.acroplugin";
constexpr std::string_view kIllustratorPlugin = "Checkline.aip";
constexpr std::string_view kIllustratorRow = "Illustrator CC";
constexpr std::string_view kIllustratorFolder = "Adobe Illustrator ";

// Where each PDF host keeps its plug-ins, in shell form. Absolute folders lie under
// the host root; the others under the user's application-data folder.
struct AcrobatRow {
    std::string_view row;
    std::string_view folder;
    bool inApplicationData;
};
constexpr AcrobatRow kAcrobatRows[] = {
    {"Acrobat X", "/Applications/Adobe\\ Acrobat\\ X\\ Pro/Adobe\\ Acrobat\\ Pro.app/Contents/Plug-ins/",
     false},
    {"Acrobat XI", "/Applications/Adobe\\ Acrobat\\ XI\\ Pro/Adobe\\ Acrobat\\ Pro.app/Contents/Plug-ins/",
     false},
    {"Acrobat 2017", "/Adobe/Acrobat/2017/Plug-ins", true},
    {"Acrobat DC", "/Adobe/Acrobat/DC/Plug-ins", true},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsIgnoringCase(std::string_view text, std::string_view phrase) {
    return std::search(text.begin(), text.end(), phrase.begin(), phrase.end(),
                       [](char a, char b) { return lowerAscii(a) == lowerAscii(b); }) != text.end();
}

// A folder's item names in name order (the directory's own order is arbitrary on
// Linux). Empty, with ok false, when the folder cannot be listed.
std::vector<std::string> sortedNames(const fs::path& folder, bool* ok = nullptr) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    if (ok) *ok = !ec;
    std::sort(names.begin(), names.end());
    return names;
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The plug-ins folder of a PDF host's row; none for a row that names no host.
std::optional<fs::path> acrobatDestination(std::string_view row, const InstallerRoots& roots) {
    for (const AcrobatRow& a : kAcrobatRows) {
        if (a.row != row) continue;
        fs::path relative = fs::path(unescapeShellPath(a.folder)).relative_path();
        fs::path p = (a.inApplicationData ? roots.applicationData : roots.hostRoot) / relative;
        if (!p.has_filename()) p = p.parent_path();  // a trailing '/'
        return p;
    }
    return std::nullopt;
}

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

std::string errorText(int error) {
    return std::generic_category().message(error);
}

// Why folder is not there to copy into, for the user, in one go: the whole
// path when it is missing, and the first folder on the way that is missing
// when more than its last one is (so one look says every folder to make); or
// the item on the way that is there but no folder.  Empty when it is a folder.
std::string whyNotThere(const fs::path& folder) {
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        std::error_code ec;
        const fs::file_status st = fs::status(way, ec);
        if (!fs::exists(st)) {
            std::string why = "the folder " + quoted(folder) + " is missing";
            if (way != folder) why += ", from " + quoted(way) + " on";
            return why;
        }
        if (!fs::is_directory(st)) return quoted(way) + " is not a folder";
    }
    return {};
}

// A message with what the user should know added: "Message: why."  The
// message's own full stop gives way to the colon.
std::string withReason(std::string_view message, const std::string& why) {
    if (why.empty()) return std::string(message);
    if (message.ends_with('.')) message.remove_suffix(1);
    return std::string(message) + ": " + why + ".";
}

// Where the newest illustration host keeps its plug-ins: the highest version
// number among the "Adobe Illustrator " folders, the first item of that
// version's folder whose name does not begin with '.' (a language folder),
// then its "Plug-ins".  Where a step finds nothing, what belongs there stands
// in its place ("<version>", "<language>"), so the path names every folder
// still to be made.  anyHost is false when no folder's name says it is a host.
struct IllustratorSearch {
    bool anyHost = false;
    fs::path plugins;
};

IllustratorSearch illustratorFolder(const fs::path& applicationData) {
    const fs::path adobe = applicationData / "Adobe";
    std::int64_t kept = -1;
    if (isFolder(adobe)) {
        for (const std::string& name : sortedNames(adobe)) {
            if (containsIgnoringCase(name, kIllustratorFolder)) kept = std::max(kept, folderNumber(name));
        }
    }
    if (kept == -1)
        return {false, adobe / (std::string(kIllustratorFolder) + "<version>") / "<language>" / "Plug-ins"};

    const fs::path version = adobe / (std::string(kIllustratorFolder) + std::to_string(kept));
    // A version folder of hidden items alone has no language folder yet: a
    // "Plug-ins" made in it would itself be taken for one.
    for (const std::string& name : sortedNames(version)) {
        if (name.front() != '.') return {true, version / name / "Plug-ins"};
    }
    return {true, version / "<language>" / "Plug-ins"};
}

// A free name beside target for the new content: O_EXCL makes it ours alone.
// make answers 0 or the error it met; error holds the last one met.
template <typename Make>
std::optional<fs::path> makeBeside(const fs::path& target, int& error, Make make) {
    const std::string stem = "." + target.filename().string() + ".part-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path temporary = target.parent_path() / (stem + std::to_string(attempt));
        error = make(temporary);
        if (error == 0) return temporary;
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool copyBytes(int in, int out) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(out, buffer, static_cast<size_t>(n))) return false;
    }
}

// What went wrong first in a copy, for the user; later failures add nothing.
struct CopyTrouble {
    std::string why;
    bool failed(std::string what) {
        if (why.empty()) why = std::move(what);
        return false;
    }
};

// Replaces target with a copy of the regular file source as a whole: the bytes go
// to a new file beside it, which is then renamed over target. A link named target
// is replaced, never written through; a folder named target stays and fails the copy.
bool replaceFile(const fs::path& source, const fs::path& target, CopyTrouble& trouble) {
    const auto cannotWrite = [&](int error) {
        return trouble.failed("the file " + quoted(target) + " could not be written (" + errorText(error) +
                              ")");
    };
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return trouble.failed(quoted(source) + " could not be read (" + errorText(errno) + ")");
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return trouble.failed(quoted(source) + " is not a regular file");
    }
    int out = -1;
    int error = 0;
    std::optional<fs::path> temporary = makeBeside(target, error, [&](const fs::path& p) {
        out = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
        return out >= 0 ? 0 : errno;
    });
    if (!temporary) {
        ::close(in);
        return cannotWrite(error);
    }
    bool ok = copyBytes(in, out);
    if (ok && ::fsync(out) != 0) ok = false;
    error = ok ? 0 : errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    ::close(in);
    if (ok && ::rename(temporary->c_str(), target.c_str()) == 0) return true;
    if (ok) error = errno;
    ::unlink(temporary->c_str());
    return cannotWrite(error);
}

// Makes target a symbolic link with the same text as the link source.
bool replaceLink(const fs::path& source, const fs::path& target, CopyTrouble& trouble) {
    std::error_code ec;
    const fs::path linkText = fs::read_symlink(source, ec);
    if (ec) return trouble.failed(quoted(source) + " could not be read (" + ec.message() + ")");
    int error = 0;
    std::optional<fs::path> temporary = makeBeside(target, error, [&](const fs::path& p) {
        std::error_code made;
        fs::create_symlink(linkText, p, made);
        return made ? made.value() : 0;
    });
    if (temporary && ::rename(temporary->c_str(), target.c_str()) == 0) return true;
    if (temporary) {
        error = errno;
        ::unlink(temporary->c_str());
    }
    return trouble.failed("the link " + quoted(target) + " could not be made (" + errorText(error) + ")");
}

bool copyItem(const fs::path& source, fs::file_status kind, const fs::path& destination,
              CopyTrouble& trouble) {
    const fs::path target = destination / source.filename();
    std::error_code ec;
    if (fs::is_directory(kind)) {
        fs::file_status there = fs::symlink_status(target, ec);
        if (!fs::exists(there)) {
            // create_directory, not create_directories: a missing destination stays missing.
            if (!fs::create_directory(target, ec))
                return trouble.failed("the folder " + quoted(target) + " could not be made (" +
                                      (ec ? ec.message() : std::string("it appeared meanwhile")) + ")");
        } else if (fs::is_symlink(there)) {
            return trouble.failed(quoted(target) + " is a link, which the copy does not write through");
        } else if (!fs::is_directory(there)) {
            return trouble.failed(quoted(target) + " is in the way: it is not a folder");  // left as it is
        }
        bool listed = false;
        bool whole = true;
        for (const std::string& name : sortedNames(source, &listed)) {
            const fs::path item = source / name;
            whole = copyItem(item, fs::symlink_status(item, ec), target, trouble) && whole;
        }
        if (!listed) return trouble.failed("the folder " + quoted(source) + " could not be read");
        return whole;
    }
    if (fs::is_symlink(kind)) return replaceLink(source, target, trouble);
    if (fs::is_regular_file(kind)) return replaceFile(source, target, trouble);
    return trouble.failed(quoted(source) + " is not a file, a folder or a link");
}

}  // namespace

std::int64_t folderNumber(std::string_view name) {
    size_t blank = name.rfind(' ');
    std::string_view word = blank == std::string_view::npos ? name : name.substr(blank + 1);

    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    std::string digits;  // the mantissa's digits, the point left out
    size_t wholeDigits = 0;
    while (i < word.size() && isDigit(word[i])) digits += word[i++];
    wholeDigits = digits.size();
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && isDigit(word[i])) digits += word[i++];
    }
    if (digits.empty()) return 0;
    long exponent = 0;
    if (i + 1 < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        size_t j = i + 1;
        bool exponentNegative = false;
        if (word[j] == '+' || word[j] == '-') exponentNegative = word[j++] == '-';
        while (j < word.size() && isDigit(word[j]))
            exponent = std::min(exponent * 10 + (word[j++] - '0'), 100000L);
        if (exponentNegative) exponent = -exponent;
    }

    // The whole part: the digits before the point once the exponent has moved it.
    // Worked in unsigned digits, so no value outside the 64-bit range is ever made.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const long point = static_cast<long>(wholeDigits) + exponent;
    std::uint64_t value = 0;
    bool overflow = false;
    for (long k = 0; k < point && !overflow; ++k) {
        unsigned d = static_cast<size_t>(k) < digits.size() ? static_cast<unsigned>(digits[k] - '0') : 0u;
        if (value > (kMax - d) / 10) {
            overflow = true;
        } else {
            value = value * 10 + d;
        }
    }
    constexpr std::uint64_t kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (overflow || value > kLargest) return std::numeric_limits<std::int64_t>::min();
        return -static_cast<std::int64_t>(value);
    }
    if (overflow || value > kLargest) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

bool CopyFileOrFolder(const fs::path& source, const fs::path& destination, std::string* why) {
    std::error_code ec;
    CopyTrouble trouble;
    // The bundle itself may be reached through a link; what lies inside it is copied as it is.
    const bool whole = copyItem(source, fs::status(source, ec), destination, trouble);
    if (why) *why = trouble.why;
    return whole;
}

std::string installPlugin(std::string_view row, const InstallerRoots& roots) {
    try {
        if (row == kChooseRow) return std::string(kMsgChoose);
        fs::path source;
        fs::path destination;
        std::string_view success;
        std::string_view missing;  // the message a missing folder goes with
        if (row == kIllustratorRow) {
            source = roots.resources / kIllustratorPlugin;
            const IllustratorSearch search = illustratorFolder(roots.applicationData);
            // The search comes first: no host at all is said whatever else is missing.
            if (!search.anyHost) return withReason(kMsgNoIllustrator, whyNotThere(search.plugins));
            destination = search.plugins;
            success = kMsgIllustratorDone;
            missing = kMsgNoIllustrator;
        } else {
            source = roots.resources / kAcrobatPlugin;
            const std::optional<fs::path> folder = acrobatDestination(row, roots);
            if (!folder)
                return withReason(kMsgUnable, quoted(fs::path(row)) + " names no product to install");
            destination = *folder;
            success = kMsgAcrobatDone;
            missing = kMsgUnable;
        }
        std::error_code ec;
        if (!fs::exists(source, ec))
            return withReason(kMsgUnable, "the plug-in " + quoted(source) + " is missing");
        // No folder is made for the host: a missing one is named, the whole of
        // it at once, and is no matter of access.
        if (const std::string why = whyNotThere(destination); !why.empty()) return withReason(missing, why);

        std::string why;
        const bool whole = CopyFileOrFolder(source, destination, &why);
        const bool present = fs::exists(fs::symlink_status(destination / source.filename(), ec));
        // A copy that failed anywhere is not reported as installed, even when an
        // older plug-in of that name is there.
        if (whole && present) return std::string(success);
        return withReason(kMsgCopyError, why);
    } catch (const std::exception& e) {
        return withReason(kMsgUnable, std::string("something went wrong (") + e.what() + ")");
    } catch (...) {
        return withReason(kMsgUnable, "something went wrong");
    }
}

}  // namespace proofdesk
