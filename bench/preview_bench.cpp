// The wait after a change of a setting while the preview is shown: the
// design stored into the label item, the symbol rebuilt and written as the
// temporary PDF, and that PDF drawn into the preview image the way the
// output window draws it (render/preview_image.h).  Goal: under 16 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/services.h"
#include "platform/folders.h"
#include "render/build_cycle.h"
#include "render/preview_image.h"
#include "shell/output_window.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace {

using namespace ludmark;

// A shown output window that draws each preview as the windows do (at 1 pixel a point).
class PreviewWindow final : public OutputWindow {
   public:
    bool isVisible() const override { return true; }
    void apply(const OutputLayout& layout) override { frame_ = layout.image; }
    void showImage(const std::string& pdfPath) override {
        const platform::RgbaImage image =
            renderPreviewImage(pdfPath, frame_.width, frame_.height, kPreviewOversample);
        pixels = image.width * image.height;
        ++images;
    }
    std::int64_t pixels = 0;
    std::int64_t images = 0;

   private:
    Frame frame_;
};

std::string mixedText(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i % 2 ? 'a' + i % 26 : '0' + i % 10);
    return s;
}

// A support folder of its own for the temporary files.
void useTemporaryDataHome() {
    static bool made = false;
    if (made) return;
    std::string templ = (std::filesystem::temp_directory_path() / "ludmark-bench-XXXXXX").string();
    if (::mkdtemp(templ.data())) ::setenv("XDG_DATA_HOME", templ.c_str(), 1);
    made = true;
}

void runPreview(benchmark::State& state, std::int32_t code, std::int32_t variation, const std::string& data,
                const char* addOn = "", std::int32_t human = -1) {
    useTemporaryDataHome();
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ds.code = code;
    ds.variation1 = variation;
    GetCodeText();
    ds.showDia = 0;
    addNewCode();  // a new item starts from the sample data: the design's own comes after it
    if (human >= 0) ds.human = human;
    copyText(ds.chMainCode, data);
    copyText(ds.chMainCode2, data);
    ds.len1 = ds.len11 = static_cast<std::int64_t>(data.size());
    copyText(ds.chAddCode, addOn);
    ds.len2 = static_cast<std::int64_t>(std::string_view(addOn).size());
    setItemDataSelItems(2);

    PreviewWindow window;
    Services withWindow = installedServices();
    withWindow.outputWindow = &window;
    ScopedServices use(withWindow);
    buildCodes();  // Generate's first preview
    std::int32_t reduction = 0;
    for (auto _ : state) {
        // The change: the bar-width reduction, which every code type draws with.
        reduction = reduction == 0 ? 10 : 0;
        ds.BWidthRed = reduction;
        setItemDataSelItems(0);
        doUpdate();
    }
    if (window.images != state.iterations() + 1 || window.pixels == 0)
        state.SkipWithError("no preview image");
    state.counters["image_pixels"] = static_cast<double>(window.pixels);
    // The symbol built is the one asked for, not the new item's sample data.
    if (ds.len1 != static_cast<std::int64_t>(data.size()))
        state.SkipWithError("the data did not reach the build");
}

void BM_PreviewEan13(benchmark::State& state) {
    runPreview(state, CodeType::kEan13, 0, "501234567890");
}
BENCHMARK(BM_PreviewEan13)->Unit(benchmark::kMillisecond);

// Version 40-H: 1250 bytes (version 39-H holds at most 1219).
void BM_PreviewQrVersion40(benchmark::State& state) {
    runPreview(state, CodeType::kQrCode, 0, mixedText(1250), "H");
}
BENCHMARK(BM_PreviewQrVersion40)->Unit(benchmark::kMillisecond);

// The tallest PDF417 the automatic sizing makes: the rows and columns grow
// together (at most 30 columns, 928 codewords), so 700 characters of mixed
// text give 30 rows of 30 columns; 90 rows would need at most 10 columns.
void BM_PreviewPdf417Largest(benchmark::State& state) {
    runPreview(state, CodeType::kPdf417, 0, mixedText(700));
}
BENCHMARK(BM_PreviewPdf417Largest)->Unit(benchmark::kMillisecond);

// A QR Code under a text line of 2,047 characters, the most the data field
// holds: the line breaks into rows within the symbol's width, so the page and
// the preview image stay the symbol's size.  Goal: under 500 ms.
void BM_PreviewQrLongTextLine(benchmark::State& state) {
    runPreview(state, CodeType::kQrCode, 0, mixedText(2047), "L", 1);
}
BENCHMARK(BM_PreviewQrLongTextLine)->Unit(benchmark::kMillisecond);

}  // namespace
