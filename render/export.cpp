#include "render/export.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/prompter.h"
#include "render/clipboard_text.h"
#include "render/export_pipeline.h"
#include "render/file_names.h"
#include "render/raster_export.h"
#include "render/render_state.h"
#include "render/services.h"
#include "render/sink.h"
#include "render/text_export.h"
#include "render/vector_writer.h"
#include "shell/file_message.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

ExportServices defaultServices;

// A file stands whole under its name: it is the one this export wrote.
// identity: the file's device and inode when the writer knows them ({0, 0}: look them up).
void wrote(std::string path, std::pair<std::uint64_t, std::uint64_t> identity = {0, 0}) {
    ExportRun::noteWritten(path, identity);
    rs.exportedPath = std::move(path);
}

// Why the last export document could not be made or written whole (an errno
// value; 0 when no reason is known).  Set just before it is told.
int exportError = 0;

// Message 33 "Error creating file", with the file and the system's reason.
void tellNotCreated(std::string_view path) {
    MessageAboutFile(33, path, systemReason(exportError));
}

// The device and inode of the file the last closeExportFile() put in place.
std::pair<std::uint64_t, std::uint64_t> closedIdentity{0, 0};

std::string_view glyphString(const GlyphSymbol& symbol) {
    return symbol.glyphs();
}

// The one-line human-readable form: the glyph string ends after its first CR
// (or at its first NUL).
void cutAfterFirstLine(GlyphSymbol& symbol) {
    const std::string_view g = glyphString(symbol);
    std::size_t end = g.find('\r');
    if (end != std::string_view::npos)
        ++end;
    else
        end = std::min(g.find('\0'), g.size());
    symbol.cu_len = static_cast<std::int64_t>(end);
    if (end < kGlyphCapacity) symbol.chNum[end] = 0;
}

bool isRasterKind(std::int32_t tool) {
    return tool == ExportKind::kTiff || tool == ExportKind::kBmp72 || tool == ExportKind::kBmp300 ||
           tool == ExportKind::kPng || tool == ExportKind::kGif;
}

// Raster kind and resolution of each raster export kind.
void rasterOf(std::int32_t tool, std::int32_t& kind, std::int32_t& dpi) {
    switch (tool) {
        case 4:
            kind = 0, dpi = 1200;
            break;
        case 5:
            kind = 2, dpi = 72;
            break;
        case 6:
            kind = 2, dpi = 300;
            break;
        case 10:
            kind = 1, dpi = 600;
            break;
        default:
            kind = 3, dpi = 600;
            break;
    }
}

bool readWhole(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// SetUpFiles with the glyph text of kind 1 given (the export may have converted it).
std::int32_t setUpFilesWith(GlyphSymbol& symbol, std::string_view glyphText) {
    // The scripted "pdf" kind writes a PDF 1.3 file and keeps it.
    const bool scriptedPdf = ds.tool == ExportKind::kScriptedPdf;
    const std::int32_t keepTool = ds.tool, keepIll = ds.ill;
    if (scriptedPdf) ds.tool = ExportKind::kVector, ds.ill = VectorDialect::kPdf;
    struct Restore {
        bool on;
        std::int32_t tool, ill;
        ~Restore() {
            if (on) ds.tool = tool, ds.ill = ill;
        }
    } restore{scriptedPdf, keepTool, keepIll};

    unsigned char name[kNewFileBufferSize] = {};
    // A run's pipeline may take the file of a document kind (not a raster
    // file, which its writer makes itself): NewFile then leaves the numbered
    // name to it.
    rs.deferNaming = !isRasterKind(ds.tool);
    const std::int32_t named = NewFile(name);
    rs.deferNaming = false;
    const bool deferred = named != 0 && rs.namingDeferred;
    rs.namingDeferred = false;
    if (named == 0) return 0;
    const std::string_view extension = exportExtension(ds.tool, ds.ill);
    const std::string_view path = reinterpret_cast<const char*>(name + 1);
    if (createExportFile(name, deferred) != 0) {
        tellNotCreated(path);
        return 0;
    }
    if (isRasterKind(ds.tool)) {
        // The raster writer makes its own file, whole or not at all.
        rs.exportSink.reset();
        rs.filRef = nullptr;
        std::int32_t kind = 0, dpi = 0;
        rasterOf(ds.tool, kind, dpi);
        errno = 0;
        if (!exportServices().sendImageToFile(reinterpret_cast<const char*>(name + 1), kind, dpi)) {
            exportError = errno;
            tellNotCreated(path);
            return 0;
        }
        wrote(reinterpret_cast<const char*>(name + 1));
        return 1;
    }
    int refused = 0;  // a document whose barcode could not be rebuilt
    switch (ds.tool) {
        case ExportKind::kPicture: {
            // The picture kind: PDF is this platform's picture form.  The
            // file keeps the picture kind's name.
            const std::int32_t pictureIll = ds.ill;
            ds.tool = ExportKind::kVector, ds.ill = VectorDialect::kPdf;
            refused = EPSout(rs.filRef, 0, symbol);
            ds.tool = ExportKind::kPicture, ds.ill = pictureIll;
            break;
        }
        case ExportKind::kGlyphText:
            emitRaw(glyphText);
            break;
        case ExportKind::kVector:
        case ExportKind::kVectorPc:
            refused = EPSout(rs.filRef, 0, symbol);
            break;
        default:
            break;  // unknown kinds leave the file empty
    }
    if (refused != 0) {
        // The build said why; a page without its barcode is no file to keep.
        if (rs.filRef == rs.exportSink.get()) rs.filRef = nullptr;
        rs.exportSink.reset();
        return 0;
    }
    if (deferred) {
        if (rs.filRef == rs.exportSink.get()) rs.filRef = nullptr;
        ExportPipeline::current()->submit(std::move(rs.exportSink), std::string(extension));
        rs.exportDeferred = true;
        return 1;
    }
    if (!closeExportFile()) {
        tellNotCreated(path);
        return 0;
    }
    wrote(reinterpret_cast<const char*>(name + 1), closedIdentity);
    return 1;
}

}  // namespace

ExportServices& exportServices() {
    ExportServices* installed = renderServices().exportServices;
    return installed ? *installed : defaultServices;
}
void failExportWritesOnCall(std::int64_t call) {
    rs.failWriteCall = call;
}

std::int32_t CreateFile(const unsigned char* path) {
    return createExportFile(path, false);
}

std::int32_t createExportFile(const unsigned char* path, bool later) {
    rs.exportSink.reset();
    rs.filRef = nullptr;
    exportError = 0;
    if (!path || path[1] == 0) return -1;
    const char* const file = reinterpret_cast<const char*>(path + 1);
    if (later) {
        ExportPipeline* const pipeline = ExportPipeline::current();
        rs.exportSink = OutputSink::toFileLater(file, pipeline ? pipeline->spareBuffer() : std::string());
    } else {
        rs.exportSink = OutputSink::toFile(file);
    }
    if (!rs.exportSink->ok()) {
        exportError = rs.exportSink->error();
        rs.exportSink.reset();
        return -1;
    }
    if (rs.failWriteCall > 0) rs.exportSink->failOnWriteCall(rs.failWriteCall);
    rs.filRef = rs.exportSink.get();
    // Kinds 2 and 3 write the same file; a large item is stored as kind 2.
    if (ds.tool == ExportKind::kVectorPc && (ds.itRect[3] > 600 || ds.itRect[2] > 600))
        ds.tool = ExportKind::kVector;
    return 0;
}

bool closeExportFile() {
    if (!rs.exportSink) return false;
    if (rs.filRef == rs.exportSink.get()) rs.filRef = nullptr;
    const bool whole = rs.exportSink->close();
    if (!whole) exportError = rs.exportSink->error();
    closedIdentity = rs.exportSink->fileIdentity();
    rs.exportSink.reset();
    return whole;
}

std::int32_t SetUpFiles(GlyphSymbol& symbol, std::int32_t) {
    return setUpFilesWith(symbol, glyphString(symbol));
}

std::int32_t saveItemToFile(const GlyphSymbol& symbol, void*) {
    const std::string_view g = glyphString(symbol);
    if (ds.Hei >= 5.0) {
        emitRaw(g);
    } else {
        // A code too low for bars: only the letters and digits of its text line.
        const std::size_t cr = g.rfind('\r');
        const std::string_view last = cr == std::string_view::npos ? g : g.substr(cr + 1);
        std::string line;
        for (char c : last)
            if (isAlnum(static_cast<unsigned char>(c))) line += c;
        emitRaw(line);
    }
    emitRaw("\r");
    return 0;
}

std::int32_t SaveTextToFile(const GlyphSymbol& symbol, std::int32_t) {
    // The run's text file is read and written here and now.
    ExportPipeline::drainCurrent();
    if (rs.sameFile == 1) {
        // The run's file again: its old lines and the new one, written as a
        // whole new file, so a failure never leaves a part of a line.  A
        // failure is told, as for a new file.
        std::string old;
        errno = 0;
        if (!readWhole(rs.theFileName2, old)) {
            exportError = errno;
            tellNotCreated(rs.theFileName2);
            return 0;
        }
        std::unique_ptr<OutputSink> sink = OutputSink::toFile(rs.theFileName2);
        if (rs.failWriteCall > 0) sink->failOnWriteCall(rs.failWriteCall);
        OutputSink* const previous = rs.filRef;
        if (sink->ok()) {
            rs.filRef = sink.get();
            emitRaw(old);
            saveItemToFile(symbol);
            rs.filRef = previous;
        }
        if (!sink->close()) {
            exportError = sink->error();
            tellNotCreated(rs.theFileName2);
            return 0;
        }
        wrote(rs.theFileName2, sink->fileIdentity());
        return 0;
    }
    unsigned char name[kNewFileBufferSize] = {};
    if (NewFile(name) == 0) return 0;
    if (CreateFile(name) != 0) {
        tellNotCreated(reinterpret_cast<const char*>(name + 1));
        return 0;
    }
    const std::string_view path = reinterpret_cast<const char*>(name + 1);
    saveItemToFile(symbol);
    if (!closeExportFile()) {
        tellNotCreated(path);
        return 0;
    }
    // The later codes of a serial or import run go into this file; only a
    // file that exists is taken, so a cancelled panel never sends them elsewhere.
    copyText(rs.theFileName2, path.substr(0, kPathSize - 1));
    wrote(std::string(path), closedIdentity);
    if (ds.background != 0) rs.sameFile = 1;
    return 1;
}

const std::string& lastExportedPath() {
    return rs.exportedPath;
}
bool lastExportUndelivered() {
    return rs.undelivered;
}
bool lastExportDeferred() {
    return rs.exportDeferred;
}

bool ExportServices::sendImageToFile(const char* path, std::int32_t rasterKind, std::int32_t dpi) {
    return path && writeRasterFile(path, rasterKind, dpi);
}

bool ExportServices::TECopy2(std::string_view bytes) {
    return copyGlyphText(bytes);
}

std::int32_t outer2(GlyphSymbol& symbol) {
    rs.exportedPath.clear();
    rs.undelivered = false;
    rs.exportDeferred = false;
    std::string glyphText;
    if (ds.tool == ExportKind::kGlyphText) {
        if (ds.human == 4) cutAfterFirstLine(symbol);
        // The Unicode form can be twice as long as the glyph buffer: it is
        // made in its own buffer and never cut.
        glyphText =
            ds.ill == GlyphTextEncoding::kUtf16Be
                ? macRomanToUtf16BE({reinterpret_cast<const unsigned char*>(glyphString(symbol).data()),
                                     glyphString(symbol).size()})
                : std::string(glyphString(symbol));
        if (ds.outToFile == 0) {
            // The clipboard takes the glyph text itself: it becomes Unicode
            // text there, whatever the file encoding is.
            if (!exportServices().TECopy2(glyphString(symbol))) {
                rs.undelivered = true;
                platform::prompter().showMessage("Alert", kNoClipboardMessage);
            } else if (ds.showDia == 0) {
                Message(41);
            }
        }
    }
    if ((ds.tool == ExportKind::kPicture || ds.tool == ExportKind::kVector ||
         ds.tool == ExportKind::kVectorPc) &&
        ds.outToFile == 0 && ds.showDia == 0)
        Message(42);
    if (ds.tool == ExportKind::kTextSingleFile)
        SaveTextToFile(symbol, 0);
    else if ((ds.outToFile >= 1 && ds.outToFile <= 3) || ds.tool == ExportKind::kTiff ||
             ds.tool == ExportKind::kBmp72 || ds.tool == ExportKind::kBmp300)
        setUpFilesWith(symbol,
                       ds.tool == ExportKind::kGlyphText ? std::string_view(glyphText) : glyphString(symbol));
    symbol.cu_len = 0;
    searchItemTypes(ds.curIteTyp);
    return 0;
}

}  // namespace ludmark
