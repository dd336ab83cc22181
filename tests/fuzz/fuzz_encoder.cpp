// Every encoder through the build dispatcher LUDmark, and, for some inputs,
// the vector document drawn from what it built.
//
// Input: eight setting bytes, then the code data, a NUL, the add-on text.
//   0 code type (0..45)          1 variation (0..31, 226..257)
//   2 check digit, text line, character space, drawn or not
//   3 ratio, extra-text stripping, small first character, application id, flush bars
//   4 sub-variant, size mode, spec
//   5 magnification and bar height   6 bar-width reduction and colour mode
//   7 export dialect, pure PostScript
// Every value stays within what the settings file admits for it: a design
// the program can load is a design it must build or refuse with a message.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/fuzz/fuzz_support.h"

using namespace ludmark;

namespace {

constexpr std::size_t kSettingBytes = 8;

constexpr double kSizes[] = {100.0, 10.0, 80.0, 263.0, 1000.0, 10000.0, 37.5, 200.0};
constexpr double kHeights[] = {26.26, 0.0, 0.01, 1.0, 5.0, 200.0, 5000.0, 12.5};
constexpr std::int32_t kReductions[] = {0, 1, -1, 20, -20, 1000, -1000, 333};
// The vector dialects (ds.ill) of the export kinds 2 and 3.
constexpr std::int32_t kDialects[] = {95, 1, 88, 93, 1115, 25, 2, 0};

void setText(char* buffer, std::size_t capacity, std::int64_t& length, std::string_view text) {
    text = text.substr(0, capacity - 1);
    copyText({buffer, capacity}, text);
    length = static_cast<std::int64_t>(std::strlen(buffer));
}

// Draws the built design as one vector document into memory, as an export
// of the label item does.
void drawDocument(GlyphSymbol& symbol, std::uint8_t how) {
    ds.tool = (how & 0x80) != 0 ? 3 : 2;
    ds.ill = kDialects[how & 7];
    ds.purePost = (how >> 3) % 3;
    addNewCode();
    setItemData(0, 4);
    auto sink = OutputSink::memory();
    rs.filRef = sink.get();
    EPSout(sink.get(), 0, symbol);
    rs.filRef = nullptr;
    if (!sink->close()) fuzz::fail("a memory document failed");
    if (sink->bytes().empty()) fuzz::fail("an empty document");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < kSettingBytes) return -1;
    fuzz::resetForInput();
    const std::uint8_t* s = bytes;
    std::string_view rest(reinterpret_cast<const char*>(bytes + kSettingBytes), size - kSettingBytes);
    const std::string_view data = fuzz::takeUntil(rest, '\0');
    const std::string_view addOn = fuzz::takeUntil(rest, '\0');

    // The code type as the user chooses it: the catalogue's presets first.
    ds.code = s[0] % 46;
    ds.variation1 = s[1] < 224 ? s[1] % 32 : 226 + (s[1] - 224);
    GetCodeText();

    ds.nCheck = s[2] & 1;
    ds.human = (s[2] >> 1) % 5;
    ds.chSpace = (s[2] >> 4) & 1;
    ds.non_drawn = (s[2] >> 5) & 1;
    ds.ratio = s[3] % 7 - 1;
    ds.strip_extra = (s[3] >> 3) % 3;
    ds.smallFirstChar = (s[3] >> 5) & 1;
    ds.appID = (s[3] >> 6) & 1;
    ds.flushBars = (s[3] >> 7) & 1;
    ds.variation = s[4] & 3;
    ds.lMode = (s[4] >> 2) & 7;
    ds.spec = (s[4] >> 5) & 3;
    ds.Siz = kSizes[s[5] & 7];
    ds.Hei = ds.cuHei = kHeights[(s[5] >> 3) & 7];
    ds.cLength = (s[5] >> 6) * 40;
    ds.BWidthRed = kReductions[s[6] & 7];
    ds.BW = (s[6] >> 3) % 6;

    setText(ds.chMainCode, kMainCodeSize, ds.len1, data);
    setText(ds.chMainCode2, kMainCodeSize, ds.len11, data);
    setText(ds.chAddCode, kAddCodeSize - 1, ds.len2, addOn);
    setText(ds.chAddCode2, kAddCodeSize - 1, ds.len22, addOn);

    static GlyphSymbol symbol;  // one build's symbol, as a caller of the build owns it
    const int result = LUDmark(symbol);
    if (result != 0 && result != 1) fuzz::fail("LUDmark returned neither 0 nor 1");
    if (result == 0 && (symbol.cu_len <= 0 || symbol.cu_len > static_cast<std::int64_t>(kGlyphCapacity)))
        fuzz::fail("a build reported as made left no glyph string, or one past its buffer");
    if (result == 0 && (s[6] & 0x40) != 0) drawDocument(symbol, s[7]);
    return 0;
}
