// Names and places of export files: the name is made from the code type and
// the code text (or the stem in ds.title), made safe as one file name, given
// the extension of the export kind, and put into the folder that ds.fileDia
// selects (save panel, a folder asked for once, or a fixed place).
//
// A name made from data never leaves its folder: '/', '\', control bytes and
// ".." are replaced, whatever the data, prefix, import record or title holds.
// Within one run (ExportRun) no file is written over another of the same run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ludmark {

// The name buffer NewFile fills: a length byte, then the path (at most 1023 bytes) and a NUL.
inline constexpr std::size_t kNewFileBufferSize = 1040;

// Composes the export file name and its path into name (kNewFileBufferSize
// bytes: a length byte, then the NUL-terminated path; the length byte is the
// path length cut to 255).  1: a path is there (it may be empty when no
// destination applies); 0: the user cancelled the save panel or the folder choice.
// The fixed places: fileDia 1 the folder "Barcodes" of the home folder
// (barcodesFolder(), made when missing), fileDia 2 the file "DefaultBarcode"
// in the chosen folder (ds.globFolS) or, without one, in the working folder.
std::int32_t NewFile(unsigned char* name, void* ignored1 = nullptr, void* ignored2 = nullptr);

// "Barcodes" in the home folder ($HOME, else the account's home folder), where
// "Save to the Barcodes Folder" puts every file.
std::string barcodesFolder();

// Empties buffer (capacity bytes), asks for one folder ("Which folder do you
// want to use?") and copies the chosen path into it.  Returns buffer.
char* SelectExistingFolder(char* buffer, std::int32_t ignored, std::size_t capacity = 1024);

// The file name alone (no folder), as NewFile proposes it for the current
// design.  It is valid UTF-8 (a byte of the data that starts no character
// becomes '-') and at most NAME_MAX minus kTempNameExtra bytes long, cut
// before the extension and never inside a character.
std::string exportFileName();

// One production run (a Generate, a make event): while it lives, NewFile
// never hands out a path that holds a file written during the run.  The
// later code gets the name with "-2", "-3" ... before its extension (at the
// end when it has none), its stem cut to keep the name within the length
// limit.  A file that stood there before the run is replaced, as outside a
// run, so that the same run made again replaces its own files.  Runs
// nest; the innermost is the current one.
class ExportRun {
   public:
    ExportRun();
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // The run in progress, or nullptr.
    static ExportRun* current();
    // Tells the current run (if any) that the file at path now stands whole.
    static void noteWritten(const std::string& path);
    // The same for a file whose device and inode the writer knows already
    // (OutputSink::fileIdentity); {0, 0} looks it up by path.
    static void noteWritten(const std::string& path, std::pair<std::uint64_t, std::uint64_t> identity);
    // True when path names a file this run has written.
    bool holds(const std::string& path) const;
    // path, or the first numbered path beside it that holds no file of this
    // run; extension is the one the name was given (it stays last).
    std::string distinctPath(const std::string& path, std::string_view extension);

   private:
    struct Files;
    std::unique_ptr<Files> files_;
    ExportRun* previous_;
};
// The extension of the export kind (tool, ill): ".EPS", ".PDF", ".TXT" ...; "" for none.
std::string_view exportExtension(std::int32_t tool, std::int32_t ill);
// Makes text safe as one file name: '/', '\', ':', '#', blanks, control bytes
// and bytes of 127 and above become '-', and so does '|' (a path that holds
// one cannot be verified); no ".." is left.
std::string safeFileName(std::string_view text);

}  // namespace ludmark
