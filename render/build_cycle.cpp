#include "render/build_cycle.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "app/toolbox.h"
#include "app/utilities.h"
#include "platform/folders.h"
#include "render/export.h"
#include "render/geometry.h"
#include "render/output_setup.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/dispatcher.h"
#include "symbology/core/label_store.h"
#include "symbology/core/text_buffer.h"

namespace ludmark {

namespace {

BuildActions defaultActions;
BuildActions* installedActions = nullptr;

// The fields read by Generate hold at most this many bytes each.
constexpr std::int32_t kFieldMax = 2540;

// Writes the current symbol into path; a file that cannot be made is skipped
// without a message (the preview then shows no image).
void writeBuildFile(const char* path) {
    ::unlink(path);
    std::unique_ptr<OutputSink> sink = OutputSink::toFile(path);
    if (!sink->ok()) return;
    OutputSink* const previous = filRef;
    filRef = sink.get();
    EPSout(sink.get(), 0);
    filRef = previous;
    sink->close();
}

}  // namespace

std::string supportFilePath(const char* name) { return (platform::supportFolder() / name).string(); }

char* getappsupportfolderf(char* buffer, const char* folder) {
    if (!buffer) return buffer;
    const std::string path = (platform::supportFolder().parent_path() / (folder ? folder : "")).string();
    // A path that does not fit is left empty rather than cut into another folder.
    if (path.size() < kPathSize) copyText({buffer, kPathSize}, path);
    else buffer[0] = 0;
    return buffer;
}

std::int32_t CreateDirectory(const char* path) {
    if (!path || !*path) return 1;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec) ? 0 : 1;
}

void killTempFile() {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    ::unlink(supportFilePath(kPreviewFileName).c_str());
}

void HideOutput() {
    OutputWindow& window = outputWindow();
    if (window.isVisible()) window.close();
}

void draweps(void*, OutputWindow& window) {
    window.showImage(supportFilePath(kPreviewFileName));
    killTempFile();
}

std::int32_t createBarcodeImage(const char* path, std::int32_t epsMode, std::int32_t tool, std::int32_t ill,
                                std::int32_t show) {
    (void)epsMode;  // the single-code document has one form
    const std::int64_t keepLen1 = ds.len1;
    const std::int32_t keepTool = ds.tool, keepIll = ds.ill;
    const std::int64_t end = std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1);
    ds.chMainCode[end] = 0;
    char data[kMainCodeSize];
    std::memcpy(data, ds.chMainCode, sizeof data);

    ds.BW = 0;  // the drawing knows only step-0 glyph strings
    boundDrawingInputs();
    const int built = LUDmark();
    if (built != 0) return built;

    const SymbolBoxes boxes = measureSymbolBoxes();
    // The item rectangle has 16 bits: a larger symbol saturates it rather than wrap.
    const auto to16 = [](std::int64_t v) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
    };
    ds.itRect[3] = to16(ds.itRect[1] + boxes.point.width());
    ds.itRect[2] = to16(ds.itRect[0] + boxes.point.height());

    ds.tool = tool;
    ds.ill = ill;
    // The writer reloads the design from the label item; the extent just
    // measured stays the item rectangle of this build.
    std::int16_t measured[4];
    std::memcpy(measured, ds.itRect, sizeof measured);
    if (path && *path) writeBuildFile(path);
    std::memcpy(ds.itRect, measured, sizeof measured);
    ds.tool = keepTool;
    ds.ill = keepIll;

    if (show == 1 && ds.showDia == 0) {
        setupOutputWindow();
        draweps(nullptr, outputWindow());
    }
    std::memcpy(ds.chMainCode, data, sizeof data);
    std::memcpy(ds.chMainCode2, data, sizeof data);
    std::memcpy(ds.chMainCode3, data, sizeof data);
    ds.len1 = keepLen1;
    return 0;
}

void buildCodes(const char*, const char*) {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    createBarcodeImage(supportFilePath(kPreviewFileName).c_str(), 0, 2, 1115, 1);
}

void doUpdate() {
    if (outputWindow().isVisible()) buildCodes();
}

void getTextData() {
    // One byte more than a field may give, for the NUL.
    auto code = std::make_unique<char[]>(kFieldMax + 1);
    auto addOn = std::make_unique<char[]>(kFieldMax + 1);
    code[0] = addOn[0] = 0;
    GetWindowText(255002, code.get(), kFieldMax);
    GetWindowText(255001, addOn.get(), kFieldMax);
    Gettw(code.get(), static_cast<std::int64_t>(std::strlen(code.get())), addOn.get(),
          static_cast<std::int64_t>(std::strlen(addOn.get())));
    BuildActions& actions = buildActions();
    switch (ds.background) {
        case 0:
            ds.serPos[0] = 0;
            ds.proMode = 0;
            break;
        case 1: {
            actions.GetAnyField(255016, ds.chPrefix, sizeof ds.chPrefix);
            actions.GetAnyField(255017, ds.chSuffix, sizeof ds.chSuffix);
            char start[kTextSize];
            std::memcpy(start, ds.serPos, sizeof start);
            ds.len1 = actions.GetSerialText(start, ds.serEnd, ds.incAmount, ds.serPos);
            ds.proMode = 1;
            break;
        }
        case 2:
            ds.proMode = 2;
            ds.len1 = actions.GetImportText(ds.serPos);
            break;
        case 5:
            ds.serPos[0] = 0;
            ds.proMode = 3;
            break;
        default:
            break;
    }
}

std::int32_t doOKButton() {
    if (ds.background == 0) {
        if (ds.code == 0 && ds.variation1 == 11) {
            LibAnswerS("Enter text for above?", ds.chHeadCode, "", "", 1000, 0);
            ds.len3 = static_cast<std::int64_t>(std::strlen(ds.chHeadCode));
        }
        TESetText("", 0, 255010);
        TESetText("", 0, 255011);
        TESetText("", 0, 255012);
    }
    if (ds.background == 1) TESetText("", 0, 255002);
    if (ds.background != 0) sameFile = 0;
    getTextData();
    const std::int64_t keep = ds.len1;
    addNewCode();
    ds.len11 = keep;
    ds.len1 = keep;
    setItemDataSelItems(2);
    buildActions().ProcessBarcodes();
    return 0;
}

bool entryFieldClicked(std::int32_t item) {
    if (item == 255021) {
        buildActions().GetImportFilename();
        return true;
    }
    if (item == 255002 && ds.code == 37 && ds.variation1 == 7) {
        buildActions().DataBarCouponDialog();
        return true;
    }
    return false;
}

bool entryFieldKey(int key) {
    if (key != 13) return false;
    doOKButton();
    return true;
}

BuildActions& buildActions() { return installedActions ? *installedActions : defaultActions; }
void setBuildActions(BuildActions* actions) { installedActions = actions; }

std::int32_t BuildActions::ProcessBarcodes() {
    char folder[kPathSize];
    getappsupportfolderf(folder, kSupportFolderName);
    CreateDirectory(folder);
    if (createBarcodeImage(supportFilePath(kPreviewFileName).c_str(), 0, 2, 1115, 1) == 0 && ds.showDia == 1)
        outer2();
    return 0;
}

void BuildActions::GetAnyField(std::int32_t item, char* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return;
    GetWindowText(item, buffer, static_cast<std::int32_t>(capacity - 1));
}

std::int64_t BuildActions::GetSerialText(char*, char*, char*, char*) { return ds.len1; }
std::int64_t BuildActions::GetImportText(char*) { return ds.len1; }

}  // namespace ludmark
