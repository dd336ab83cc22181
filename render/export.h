// Export of the built code in the kind the user chose (ExportVariant: ds.tool,
// ds.ill, ds.purePost, ds.outToFile): the glyph text to the clipboard, or one
// file named (file_names.h), created and written by the writer of the kind.
//
// Every file goes through the one sink (render/sink.h): it is written under a
// temporary name beside the final one and renamed only when every write
// succeeded, so an export is whole or absent.  A file that cannot be made or
// written gives message 33 "Error creating file", followed by the file's path
// and the system's reason ("Error creating file: /out/A.EPS (Permission
// denied)").  The picture kind (tool 0)
// writes the symbol as PDF, the picture form of this platform, under its
// ".PIC" name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/design_state.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// The run's text file of kind 7 (rs.sameFile, rs.theFileName2) is in
// render/render_state.h.

// Exports the design's built symbol (designSymbol, render/build_cycle.h) by
// the export kind, then empties its glyph string.  Returns 0.
std::int32_t outer2(GlyphSymbol& symbol);
// The file the last outer2 wrote whole (the run's text file for kind 7);
// empty when it wrote none.  For callers that list what was written.
const std::string& lastExportedPath();
// True when the last outer2 handed its file to the run's export pipeline
// (render/export_pipeline.h), which tells the run of it later, in order.
bool lastExportDeferred();
// Names, creates and writes one export file of symbol.  1: written; 0: not (cancelled or failed).
std::int32_t SetUpFiles(GlyphSymbol& symbol, std::int32_t epsMode);
// Opens a new document for path (a PString: length byte, NUL-terminated text)
// as filRef; kind 3 of an item beyond 600 points becomes kind 2.  0: open; -1: not.
std::int32_t CreateFile(const unsigned char* path);
// CreateFile, with the file made later (OutputSink::toFileLater) when later is true.
std::int32_t createExportFile(const unsigned char* path, bool later);
// Finishes the document CreateFile opened: renames it into place.  True when whole.
bool closeExportFile();
// Kind 7: the code as one line of the run's text file.  1 when it made the file, else 0.
std::int32_t SaveTextToFile(const GlyphSymbol& symbol, std::int32_t ignored);
// Writes the code line of kind 7 into the open document: the glyph string, or
// (bar height below 5 mm) the letters and digits of its last line; then CR.  Returns 0.
std::int32_t saveItemToFile(const GlyphSymbol& symbol, void* ignored = nullptr);

// Test hook: the export documents opened from now on fail on their write
// call number `call` (1 = the first), as a full disk would; 0 switches it off.
void failExportWritesOnCall(std::int64_t call);

// True when the last outer2 could not deliver the code where its kind sends
// it (the clipboard kind with no clipboard); the user was told.
bool lastExportUndelivered();

// What the export needs of the raster and clipboard services.  The defaults
// are the real ones (render/raster_export.h, render/clipboard_text.h); tests
// install their own.
class ExportServices {
   public:
    virtual ~ExportServices() = default;
    // Writes the current design as a raster file (kind 0 TIFF, 1 PNG, 2 BMP,
    // 3 GIF) at dpi to path.  True when the file was written whole.
    virtual bool sendImageToFile(const char* path, std::int32_t rasterKind, std::int32_t dpi);
    // Puts the glyph text (Mac Roman bytes) on the clipboard.  False when
    // there is no clipboard to put it on.
    virtual bool TECopy2(std::string_view bytes);
};
// The services installed (RenderServices::exportServices, render/services.h), else the default.
ExportServices& exportServices();

}  // namespace ludmark
