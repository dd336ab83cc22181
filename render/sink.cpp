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
    static std::uint64_t state = 0;
    if (state == 0)
        state = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<std::uint64_t>(::getpid()) << 32) ^ 0x9E3779B97F4A7C15ULL;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::uint64_t bits = state;
    for (int i = 0; i < 6; ++i, bits /= 62) at[i] = kChars[bits % 62];
}

// Creates the temporary file "<dir>.<name>.part-XXXXXX" beside finalPath.
// Mode 0666 through the umask: the permissions any new file of the user gets.
int createTemp(const std::string& finalPath, std::string& tempPath) {
    const std::size_t slash = finalPath.rfind('/');
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    std::string templ = finalPath.substr(0, cut) + "." + finalPath.substr(cut) + ".part-XXXXXX";
    static_assert(sizeof(".part-XXXXXX") - 1 + 1 == kTempNameExtra);
    char* const suffix = templ.data() + templ.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fillTempSuffix(suffix);
        const int fd = ::open(templ.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = std::move(templ);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::unique_ptr<OutputSink> OutputSink::memory() {
    return std::unique_ptr<OutputSink>(new OutputSink());
}

std::unique_ptr<OutputSink> OutputSink::toFile(std::string finalPath) {
    std::unique_ptr<OutputSink> s(new OutputSink());
    s->isFile_ = true;
    s->finalPath_ = std::move(finalPath);
    // The temporary file sits in the destination folder, so the rename at
    // close() stays on one file system and is atomic.
    const int fd = createTemp(s->finalPath_, s->tempPath_);
    if (fd < 0) {
        s->fail(errno ? errno : EIO);
        return s;
    }
    s->fd_ = fd;
    s->pending_.reserve(kFirstReserve);
    return s;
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
    if (!isFile_) {
        buffer_.append(static_cast<const char*>(bytes), n);
    } else {
        pending_.append(static_cast<const char*>(bytes), n);
        if (pending_.size() >= kFlushSize) {
            flushPending();
            if (error_ != 0) return false;
        }
    }
    position_ += static_cast<std::int64_t>(n);
    return true;
}

bool OutputSink::close() {
    if (closed_) return ok();
    closed_ = true;
    if (!isFile_) return ok();
    std::pair<std::uint64_t, std::uint64_t> identity{0, 0};
    if (fd_ >= 0) {
        if (error_ == 0) flushPending();
        struct stat st {};
        if (error_ == 0 && ::fstat(fd_, &st) == 0)
            identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        if (::close(fd_) != 0) fail(errno);
        fd_ = -1;
    }
    pending_ = std::string();
    if (tempPath_.empty()) return ok();
    if (error_ == 0 && std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) fail(errno);
    if (error_ != 0) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    // The renamed file is the one written: the same device and inode.
    if (error_ == 0) identity_ = identity;
    return ok();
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
