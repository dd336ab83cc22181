// The one output sink of the vector writer.  Every byte of an exported
// document goes through an OutputSink: into a memory buffer (tests, the
// clipboard) or into a file in the destination folder that has no name (or a
// temporary one where the system cannot make a nameless file) until every
// write has succeeded, and only then takes the final name, so an export is
// whole or absent.  The sink keeps its first error; writes after it are
// dropped and close() reports it.  A file sink gathers its bytes and writes
// them in large blocks (a whole document at close, as a rule), so a document
// costs a few system calls, not one per line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ludmark {

// What the temporary name of a file sink adds to the final file name: a "."
// before it and ".part-XXXXXX" after it.  A final name may hold at most
// NAME_MAX minus this many bytes, so that its temporary name fits too.
inline constexpr std::size_t kTempNameExtra = 13;

class OutputSink {
   public:
    // A sink that collects the bytes in memory.
    static std::unique_ptr<OutputSink> memory();
    // A sink that keeps nothing: a drawing made only for its measures.
    static std::unique_ptr<OutputSink> discarding();
    // A sink that writes finalPath through a temporary file beside it.  When
    // the temporary file cannot be made, the sink starts failed (ok() false).
    static std::unique_ptr<OutputSink> toFile(std::string finalPath);
    // The same sink with its file made later: by openFile(), by close(), or
    // as soon as its bytes outgrow the staging buffer.  Until then nothing of
    // it is on disk, and it starts ok().
    // buffer: a staging buffer to reuse (its bytes are dropped).
    static std::unique_ptr<OutputSink> toFileLater(std::string finalPath, std::string buffer = {});

    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    // Appends the bytes as they are.  False once any write has failed.
    bool write(const void* bytes, std::size_t n);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Bytes written so far (the file offset of the next byte).
    std::int64_t position() const { return position_; }
    // True while no write has failed.
    bool ok() const { return error_ == 0; }
    // The first error (an errno value), 0 when none.
    int error() const { return error_; }
    // Makes the file of a sink made by toFileLater and writes the bytes
    // staged so far into it (nothing more when the file is there).  False,
    // with the error kept, when it cannot be made or written.
    bool openFile();
    // A place in the document whose text is known only later (the page of a
    // vector document, which its drawing decides): the bytes written after
    // it are held in memory, never written out, until fillHole() puts the
    // text in its place.  One hole at a time; position() counts the text
    // from fillHole() on.
    void openHole();
    // Puts `text` where the hole was opened and closes it.  Does nothing
    // without an open hole.
    void fillHole(std::string_view text);
    bool holeOpen() const { return hole_ != kNoHole; }
    // Who decides the final name when it is taken at close: told the final
    // path, answers the path to use (the same one: replace what stands
    // there).  Asked only when a file stands under the final name as the
    // nameless file is linked, and before a temporary file is renamed.
    void setNameChooser(std::function<std::string(const std::string&)> choose) {
        chooser_ = std::move(choose);
    }
    // Ends the document.  A file sink flushes, closes and renames its
    // temporary file to the final name; on any error it removes the temporary
    // file and leaves whatever stood under the final name untouched.  Returns
    // ok().  Further calls do nothing and return the same answer.
    bool close();
    // The collected bytes of a memory sink (empty for a file sink).
    const std::string& bytes() const { return buffer_; }
    // The staging buffer of a closed file sink, emptied, for another sink to reuse.
    std::string takeBuffer();
    // The final path of a file sink (the chooser's, once close() asked it).
    const std::string& path() const { return finalPath_; }
    // The device and inode of the file a file sink wrote, known once close()
    // has put it under its final name (a rename keeps them); {0, 0} before,
    // after a failure and for a memory sink.
    std::pair<std::uint64_t, std::uint64_t> fileIdentity() const { return identity_; }

    // Test hook: the write that would bring the total of write calls to
    // `call` fails with ENOSPC (1 = the first call); 0 switches it off.
    void failOnWriteCall(std::int64_t call) { failCall_ = call; }

    // How file sinks made from now on come by their name: a file made without
    // a name and linked at close (the rule, where the system can), a named
    // temporary file renamed at close, or (test hook) a file made without a
    // name whose bytes are copied into a named temporary file, as where the
    // link cannot be made.  The result is the same file.
    enum class Naming { Anonymous, Named, AnonymousCopied };
    static void setNaming(Naming how);
    static Naming currentNaming();

   private:
    OutputSink() = default;
    void fail(int err);
    // Gives the nameless file its final name (true), or a temporary name for
    // close() to rename (false; false with the error kept when neither works).
    // identity becomes the copy's when the bytes had to be copied.
    bool nameAnonymousFile(std::pair<std::uint64_t, std::uint64_t>& identity);

    // Writes the staged bytes of a file sink to its file.
    void flushPending();

    int fd_ = -1;
    std::string finalPath_;
    std::string tempPath_;
    std::string buffer_;   // a memory sink's bytes
    std::string pending_;  // a file sink's bytes not yet written (written in large blocks)
    bool isFile_ = false;
    bool anonymous_ = false;  // a file made without a name, linked at close
    bool closed_ = false;
    int error_ = 0;
    std::int64_t position_ = 0;
    std::int64_t calls_ = 0;
    std::int64_t failCall_ = 0;
    std::pair<std::uint64_t, std::uint64_t> identity_{0, 0};
    bool later_ = false;  // toFileLater: the file is not made yet
    bool discard_ = false;
    std::function<std::string(const std::string&)> chooser_;
    static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);
    std::size_t hole_ = kNoHole;  // where in buffer_ (memory) or pending_ (file)
};

// The document being written is rs.filRef (render/render_state.h): set by
// whoever opens the sink, for the length of one EPSout call; null otherwise.

// Appends n bytes to filRef, each NUL written as "0" (48).  One write per
// call.  Does nothing without an open document or for n <= 0.
void TEInsert2(const void* bytes, std::int32_t n);
// The same for a text (the form every writer of the drawing uses).
void emit(std::string_view text);
// emit() for text that holds no NUL by construction (numbers and operator
// names): the same one write, without looking for NULs.
void emitText(std::string_view text);
// Writes bytes to filRef unchanged (the prolog texts and the options line).
void emitRaw(std::string_view bytes);

}  // namespace ludmark
