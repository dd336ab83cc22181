// The build and preview cycle: every build (createBarcodeImage) runs the
// dispatcher, sizes the symbol and writes it as a PDF 1.3 document into a
// temporary file of the support folder, which the preview shows; doUpdate
// rebuilds the preview after a change of a setting.  Generate, which reads the
// fields and hands the run over through BuildActions, is app/generate.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/preview_files.h"  // kTempPreviewName, HideOutput
#include "symbology/core/symbol.h"

namespace ludmark {

class OutputWindow;

// The temporary build files in the support folder.
inline constexpr const char* kPreviewFileName = kTempPreviewName;  // ".tlsyng.xpf"
inline constexpr const char* kRasterFileName = "tempBarcode.xpf";
inline constexpr const char* kDragFileName = "testcode.PDF";
inline constexpr const char* kSupportFolderName = "com.Tidewell-Group.ludmark";

// The symbol of the design's last build, which the build cycle owns: the
// preview, the exports of that build (outer2), the glyph text and the drag-out
// read it.  Empty until the first build.
GlyphSymbol& designSymbol();
// Forgets it (the process state's reset).
void resetDesignSymbol();

// One build of the design's symbol into the file at path (NUL-terminated UTF-8) in kind tool and
// dialect ill, shown in the output window when show is 1 and showDia 0.
// 0: built; 1: the dispatcher refused the data (nothing written or shown).
std::int32_t createBarcodeImage(const char* path, std::int32_t epsMode, std::int32_t tool, std::int32_t ill,
                                std::int32_t show);
// What the last createBarcodeImage refused, if anything.  A design refusal
// is one no datum of the code type would escape (a height, bar-width
// reduction or text size the symbol cannot be drawn at): the message is the
// same whatever the data, so a run tells it once and stops.  A data refusal
// is the code's own (a character, a length, a check digit, a symbol too
// large for its data): a run tells it for that code and goes on.
enum class BuildRefusal { kNone, kData, kDesign };
BuildRefusal lastBuildRefusal();

// The limits a refusal names (a size, a height, a text size that builds the
// design) are searched by building the design at the values tried.  Each
// such build is one trial, and the trials of one build's refusal are
// counted and bounded: once the bound is spent a trial is not run and
// counts as one that fails, so every search ends and one still going finds
// no limit; the refusal then says that its search stopped.  The bound is
// far above what a refusal's searches take (tens to a thousand trials).
inline constexpr std::int64_t kLimitTrials = 10000;
class LimitTrials {
   public:
    // A bound for the searches run while it lives; an inner one counts
    // against the outer one's (the refusal's) bound.
    explicit LimitTrials(std::int64_t bound = kLimitTrials);
    ~LimitTrials();
    LimitTrials(const LimitTrials&) = delete;
    LimitTrials& operator=(const LimitTrials&) = delete;
    // Takes a trial: whether it may run (false once the bound is spent).
    // Unbounded where no LimitTrials lives.
    static bool take();
    // Whether a trial was refused for the bound.
    static bool spent();
    // The trials taken so far.
    static std::int64_t taken();

   private:
    bool outer_;
};
// The largest text size under `asked` at which `builds` holds, 0 where none
// is found: the sizes just under it one by one, then halved down to one
// that builds and the span above it halved.  Each call of `builds` is a
// trial (LimitTrials).
std::int32_t largestTextSizeBelow(std::int32_t asked, const std::function<bool(std::int32_t)>& builds);

// Rebuilds the preview when the output window is visible.
void doUpdate();
// The same while the user types a value key by key: a size or height the
// symbol cannot be built at (an unfinished value, such as the first digit of
// "55") leaves the last picture in place without a message, so no window
// takes the keys that follow.  Generate and Export refuse it with the message.
void doUpdateWhileTyping();
// Builds into the preview file with show 1.  The arguments are not used.
void buildCodes(const char* ignored1 = nullptr, const char* ignored2 = nullptr);
// Loads the preview file into the window's image view, then removes the file.
void draweps(void* ignored, OutputWindow& window);
// Removes the preview file (making the support folder first).
void killTempFile();
// buffer (at least 1024 bytes) = the user data folder, "/", folder.  Creates nothing.  Returns buffer.
char* getappsupportfolderf(char* buffer, const char* folder);
// Creates the folder with its missing parents.  0: made or present; 1: failed.
std::int32_t CreateDirectory(const char* path);
// The path of a temporary build file in the support folder.
std::string supportFilePath(const char* name);

// What Generate hands over to the batch and serial/import services.  The
// application installs its own; the default makes the single code of the
// Barcode Data page (preview, or export at once with showDia 1).
class BuildActions {
   public:
    virtual ~BuildActions() = default;
    // The batch run of the page's mode.  Returns 0.
    virtual std::int32_t ProcessBarcodes();
    // Reads a text field (prefix 255016, suffix 255017) into buffer (capacity bytes).
    virtual void GetAnyField(std::int32_t item, char* buffer, std::size_t capacity);
    // Reads the serial page; returns the length of the current code.
    virtual std::int64_t GetSerialText(char* start, char* finish, char* increment, char* current);
    // Reads the import page into itemText; returns the length of the code.
    virtual std::int64_t GetImportText(char* itemText);
    // The import file's open panel (a click into the import file field).
    virtual void GetImportFilename() {}
    // The GS1 DataBar coupon form (a click into the code field of the coupon variant).
    virtual void DataBarCouponDialog() {}
};
// The actions installed (RenderServices::buildActions, render/services.h), else the default.
BuildActions& buildActions();

}  // namespace ludmark
