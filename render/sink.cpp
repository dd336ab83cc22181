#include "render/sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "render/render_state.h"

namespace ludmark {

namespace {

// Staged bytes of a file sink are written once they reach this size.
constexpr std::size_t kFlushSize = 1 << 20;
// A first reservation that holds a usual single-symbol document whole.
constexpr std::size_t kFirstReserve = 1 << 17;

// Six name characters for a temporary file, as mkstemp makes them.
void fillTempSuffix(char* at) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Only uniqueness matters (O_EXCL guards against a clash); no secrecy.
    // One sequence a thread: files may be finished on more than one.
    thread_local std::uint64_t state = 0;
    if (state == 0)
        state = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<std::uint64_t>(::getpid()) << 32) ^ 0x9E3779B97F4A7C15ULL ^
                reinterpret_cast<std::uintptr_t>(&state);
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::uint64_t bits = state;
    for (int i = 0; i < 6; ++i, bits /= 62) at[i] = kChars[bits % 62];
}

// The name "<dir>.<name>.part-XXXXXX" beside finalPath (the X's to be filled).
std::string tempTemplate(const std::string& finalPath) {
    const std::size_t slash = finalPath.rfind('/');
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    static_assert(sizeof(".part-XXXXXX") - 1 + 1 == kTempNameExtra);
    return finalPath.substr(0, cut) + "." + finalPath.substr(cut) + ".part-XXXXXX";
}

// Gives the file at tempPath a fresh temporary name beside finalPath through
// make(name), which answers 0 or -1 with errno; EEXIST tries another name.
template <typename Make>
int withTempName(const std::string& finalPath, std::string& tempPath, Make make) {
    std::string templ = tempTemplate(finalPath);
    char* const suffix = templ.data() + templ.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fillTempSuffix(suffix);
        const int result = make(templ.c_str());
        if (result >= 0) {
            tempPath = std::move(templ);
            return result;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Creates the temporary file "<dir>.<name>.part-XXXXXX" beside finalPath.
// Mode 0666 through the umask: the permissions any new file of the user gets.
int createTemp(const std::string& finalPath, std::string& tempPath) {
    return withTempName(finalPath, tempPath, [](const char* name) {
        return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

// A file without a name in finalPath's folder (O_TMPFILE), same mode, open for
// reading too (its bytes may have to be copied out); -1 where
// the file system or the kernel cannot make one.
int createAnonymous(const std::string& finalPath) {
    const std::size_t slash = finalPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : finalPath.substr(0, slash);
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

// The link to an open file that linkat can follow to give the file a name.
std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

OutputSink::Naming naming = OutputSink::Naming::Anonymous;

}  // namespace

std::unique_ptr<OutputSink> OutputSink::memory() {
    return std::unique_ptr<OutputSink>(new OutputSink());
}

std::unique_ptr<OutputSink> OutputSink::discarding() {
    std::unique_ptr<OutputSink> s(new OutputSink());
    s->discard_ = true;
    return s;
}

std::unique_ptr<OutputSink> OutputSink::toFile(std::string finalPath) {
    std::unique_ptr<OutputSink> s = toFileLater(std::move(finalPath));
    s->openFile();
    return s;
}

std::unique_ptr<OutputSink> OutputSink::toFileLater(std::string finalPath, std::string buffer) {
    std::unique_ptr<OutputSink> s(new OutputSink());
    s->isFile_ = true;
    s->later_ = true;
    s->finalPath_ = std::move(finalPath);
    s->pending_ = std::move(buffer);
    s->pending_.clear();
    if (s->pending_.capacity() < kFirstReserve) s->pending_.reserve(kFirstReserve);
    return s;
}

std::string OutputSink::takeBuffer() {
    std::string buffer = std::exchange(pending_, std::string());
    buffer.clear();
    return buffer;
}

bool OutputSink::openFile() {
    if (!isFile_ || closed_) return ok();
    if (later_) {
        later_ = false;
        // The file is made without a name in the destination folder and
        // linked under its final name at close(): nothing of a file that is
        // never finished ever shows, not even a temporary name.  Where that
        // cannot be done, a temporary file in the destination folder is
        // renamed at close(), which stays on one file system and is atomic
        // as well.
        int fd = -1;
        if (naming != Naming::Named) {
            fd = createAnonymous(finalPath_);
            anonymous_ = fd >= 0;
        }
        if (fd < 0) fd = createTemp(finalPath_, tempPath_);
        if (fd < 0) {
            fail(errno ? errno : EIO);
            return false;
        }
        fd_ = fd;
    }
    if (fd_ >= 0 && error_ == 0 && !pending_.empty() && hole_ == kNoHole) flushPending();
    return ok();
}

OutputSink::~OutputSink() {
    if (closed_) return;
    // Never closed: the document is incomplete, so nothing may appear under
    // the final name.
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void OutputSink::fail(int err) {
    if (error_ == 0) error_ = err ? err : EIO;
}

void OutputSink::flushPending() {
    const char* at = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        } else if (n == 0) {
            fail(EIO);
        } else {
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    pending_.clear();
}

bool OutputSink::write(const void* bytes, std::size_t n) {
    ++calls_;
    if (error_ != 0 || closed_) return false;
    if (failCall_ > 0 && calls_ == failCall_) {
        fail(ENOSPC);
        return false;
    }
    if (n == 0) return true;
    if (discard_) {
        // kept nowhere
    } else if (!isFile_) {
        buffer_.append(static_cast<const char*>(bytes), n);
    } else {
        pending_.append(static_cast<const char*>(bytes), n);
        if (pending_.size() >= kFlushSize && hole_ == kNoHole && !openFile()) return false;
    }
    position_ += static_cast<std::int64_t>(n);
    return true;
}

void OutputSink::openHole() {
    if (closed_ || error_ != 0) return;
    hole_ = isFile_ ? pending_.size() : buffer_.size();
}

void OutputSink::fillHole(std::string_view text) {
    if (hole_ == kNoHole) return;
    const std::size_t at = hole_;
    hole_ = kNoHole;
    if (closed_ || error_ != 0) return;
    (isFile_ ? pending_ : buffer_).insert(at, text);
    position_ += static_cast<std::int64_t>(text.size());
    if (isFile_ && pending_.size() >= kFlushSize) openFile();
}

bool OutputSink::close() {
    if (closed_) return ok();
    // A hole never filled holds nothing.
    hole_ = kNoHole;
    // The file is made now if it waited, and the staged bytes go into it.
    if (isFile_ && error_ == 0) openFile();
    closed_ = true;
    if (!isFile_) return ok();
    std::pair<std::uint64_t, std::uint64_t> identity{0, 0};
    if (fd_ >= 0) {
        struct stat st {};
        if (error_ == 0 && ::fstat(fd_, &st) == 0)
            identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        const bool linked = error_ == 0 && anonymous_ && nameAnonymousFile(identity);
        if (::close(fd_) != 0) {
            fail(errno);
            // Linked before the close reported a lost write: it was new, so
            // it goes again and nothing stands there, as before.
            if (linked) ::unlink(finalPath_.c_str());
        }
        fd_ = -1;
        if (linked) {
            pending_.clear();
            if (error_ == 0) identity_ = identity;
            return ok();
        }
    }
    pending_.clear();
    if (tempPath_.empty()) return ok();
    if (error_ == 0 && chooser_) finalPath_ = chooser_(finalPath_);
    if (error_ == 0 && std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) fail(errno);
    if (error_ != 0) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    // The renamed file is the one written: the same device and inode.
    if (error_ == 0) identity_ = identity;
    return ok();
}

bool OutputSink::nameAnonymousFile(std::pair<std::uint64_t, std::uint64_t>& identity) {
    const std::string self = descriptorPath(fd_);
    if (naming == Naming::Anonymous) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, finalPath_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST && chooser_) {
            // A file stands there: the chooser says whether ours replaces it
            // or takes another name.  It is asked once; the rename in close()
            // replaces whatever stands under the name it gives.
            std::string chosen = chooser_(finalPath_);
            chooser_ = nullptr;
            if (chosen != finalPath_) {
                finalPath_ = std::move(chosen);
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, finalPath_.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    return true;
            } else {
                errno = EEXIST;
            }
        }
        if (errno == EEXIST) {
            // A file stands there: ours takes a temporary name and replaces
            // it by the rename in close(), as a named sink's file does.
            if (withTempName(finalPath_, tempPath_, [&](const char* name) {
                    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
                }) == 0)
                return false;
        }
    }
    // The file cannot be named through its descriptor (no /proc): its bytes
    // go into a temporary file that close() renames.
    const int out = createTemp(finalPath_, tempPath_);
    if (out < 0) {
        fail(errno);
        return false;
    }
    char block[1 << 16];
    off_t at = 0;
    while (error_ == 0) {
        const ssize_t n = ::pread(fd_, block, sizeof block, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n && error_ == 0;) {
            const ssize_t w = ::write(out, block + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                fail(w < 0 ? errno : EIO);
                break;
            }
            done += w;
        }
        at += n;
    }
    struct stat st {};
    if (error_ == 0 && ::fstat(out, &st) == 0)
        identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    if (::close(out) != 0) fail(errno);
    return false;
}

void OutputSink::setNaming(Naming how) {
    naming = how;
}

OutputSink::Naming OutputSink::currentNaming() {
    return naming;
}

void TEInsert2(const void* bytes, std::int32_t n) {
    if (!rs.filRef || !bytes || n <= 0) return;
    const auto* text = static_cast<const char*>(bytes);
    const auto size = static_cast<std::size_t>(n);
    if (std::memchr(text, '\0', size) == nullptr) {
        rs.filRef->write(text, size);
        return;
    }
    // A NUL inside PostScript or PDF text would end it for some readers; the
    // writer has always put "0" in its place.
    std::string staged(text, size);
    for (char& c : staged)
        if (c == '\0') c = '0';
    rs.filRef->write(staged);
}

void emit(std::string_view text) {
    if (text.size() > 0x7fffffffu) text = text.substr(0, 0x7fffffffu);
    TEInsert2(text.data(), static_cast<std::int32_t>(text.size()));
}

void emitText(std::string_view text) {
    if (rs.filRef && !text.empty()) rs.filRef->write(text.data(), text.size());
}

void emitRaw(std::string_view bytes) {
    if (rs.filRef) rs.filRef->write(bytes);
}

}  // namespace ludmark
