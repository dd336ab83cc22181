#include "render/sink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ludmark {

OutputSink* filRef = nullptr;

std::unique_ptr<OutputSink> OutputSink::memory() {
    return std::unique_ptr<OutputSink>(new OutputSink());
}

std::unique_ptr<OutputSink> OutputSink::toFile(std::string finalPath) {
    std::unique_ptr<OutputSink> s(new OutputSink());
    s->isFile_ = true;
    s->finalPath_ = std::move(finalPath);
    // The temporary file sits in the destination folder, so the rename at
    // close() stays on one file system and is atomic.
    const std::size_t slash = s->finalPath_.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : s->finalPath_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? s->finalPath_ : s->finalPath_.substr(slash + 1);
    std::string templ = dir + "." + base + ".part-XXXXXX";
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) {
        s->fail(errno ? errno : EIO);
        return s;
    }
    s->tempPath_ = templ;
    // mkstemp makes the file private (0600); an export should get the
    // permissions any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    s->file_ = ::fdopen(fd, "wb");
    if (!s->file_) {
        s->fail(errno ? errno : EIO);
        ::close(fd);
        ::unlink(s->tempPath_.c_str());
        s->tempPath_.clear();
    }
    return s;
}

OutputSink::~OutputSink() {
    if (closed_) return;
    // Never closed: the document is incomplete, so nothing may appear under
    // the final name.
    if (file_) std::fclose(file_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void OutputSink::fail(int err) {
    if (error_ == 0) error_ = err ? err : EIO;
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
    } else if (std::fwrite(bytes, 1, n, file_) != n) {
        fail(errno ? errno : EIO);
        return false;
    }
    position_ += static_cast<std::int64_t>(n);
    return true;
}

bool OutputSink::close() {
    if (closed_) return ok();
    closed_ = true;
    if (!isFile_) return ok();
    if (file_) {
        if (std::fflush(file_) != 0) fail(errno);
        if (std::fclose(file_) != 0) fail(errno);
        file_ = nullptr;
    }
    if (tempPath_.empty()) return ok();
    if (error_ == 0 && std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) fail(errno);
    if (error_ != 0) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return ok();
}

void TEInsert2(const void* bytes, std::int32_t n) {
    if (!filRef || !bytes || n <= 0) return;
    // A NUL inside PostScript or PDF text would end it for some readers; the
    // writer has always put "0" in its place.
    std::string staged(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
    for (char& c : staged)
        if (c == '\0') c = '0';
    filRef->write(staged);
}

void emit(std::string_view text) {
    if (text.size() > 0x7fffffffu) text = text.substr(0, 0x7fffffffu);
    TEInsert2(text.data(), static_cast<std::int32_t>(text.size()));
}

void emitRaw(std::string_view bytes) {
    if (filRef) filRef->write(bytes);
}

}  // namespace ludmark
