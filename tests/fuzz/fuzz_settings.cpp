// The settings file reader, in both layouts (text fields ended by "<end>\n",
// and the older binary one): the input is the file "ludmark6e.def".
//
// What must hold, beyond "no crash":
//  - a record that parses whole holds only values within their ranges (a
//    check replaces nothing);
//  - bytes that do not parse whole are never applied: the design stays as
//    it was;
//  - the design a whole record gives, as the saved "Default" or as a custom
//    code type, builds (or refuses with a message) and draws;
//  - saving that design keeps its magnification and heights to the
//    hundredth, and reading the saved file back and saving it again gives the
//    same file: nothing drifts from one save to the next (a code type that the
//    catalogue turns into another as it is read settles after one save).
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "platform/folders.h"
#include "production/settings_file.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/fuzz/fuzz_support.h"

using namespace ludmark;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Puts bytes in place as the settings file.
void writeSettings(const std::string& path, std::string_view bytes) {
    if (!platform::ensureFolder(platform::supportFolder())) fuzz::fail("no support folder");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fuzz::fail("cannot write the settings file");
}

// Loads bytes as the saved "Default", saves the design and returns the file.
std::string saveReadBack(const std::string& path, const std::string& bytes) {
    fuzz::resetForInput();
    writeSettings(path, bytes);
    if (!loadDefaultSettings()) fuzz::fail("a saved record could not be read back");
    if (!saveDefaultSettings()) fuzz::fail("the design read back could not be saved");
    return readAll(path);
}

void buildAndDraw() {
    static GlyphSymbol symbol;  // one build's symbol, as a caller of the build owns it
    const int result = LUDmark(symbol);
    if (result != 0 && result != 1) fuzz::fail("LUDmark returned neither 0 nor 1");
    if (result != 0) return;
    if (symbol.cu_len <= 0 || symbol.cu_len > static_cast<std::int64_t>(kGlyphCapacity))
        fuzz::fail("a build reported as made left no glyph string, or one past its buffer");
    if (ds.tool != 2 && ds.tool != 3) ds.tool = 2, ds.ill = 95;
    addNewCode();
    setItemData(0, 4);
    auto sink = OutputSink::memory();
    rs.filRef = sink.get();
    EPSout(sink.get(), 0, symbol);
    rs.filRef = nullptr;
    if (!sink->close() || sink->bytes().empty()) fuzz::fail("the loaded design drew no document");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::resetForInput();
    const std::string_view file(reinterpret_cast<const char*>(bytes), size);

    SettingsRecord record;
    SettingsLayout layout = SettingsLayout::Text;
    const bool whole = parseSettings(file, record, layout);
    if (whole) {
        SettingsRecord checked = record;
        if (checkSettingsRanges(checked) != 0) fuzz::fail("a whole record held a value out of range");
    }

    const std::string path = settingsFilePath();
    writeSettings(path, file);

    // As a custom code type, and as a file of the older layout whatever it holds.
    char name[kTextSize] = {};
    GetTheDefault(path.c_str(), name, kReadNameOnly, sizeof name);
    if (GetTheDefault(path.c_str(), name, 1, sizeof name) == 1) buildAndDraw();
    fuzz::resetForInput();
    writeSettings(path, file);
    if (GetTheDefaultOlder(path.c_str(), name, 1, sizeof name) == 1) buildAndDraw();

    // As the saved "Default": loaded, saved, loaded and saved again.
    fuzz::resetForInput();
    writeSettings(path, file);
    const std::string designBefore = settingsText(recordFromDesign("Before", ds.chMainCode, ds.chAddCode));
    if (loadDefaultSettings() != whole) fuzz::fail("the saved design was applied other than it parses");
    if (!whole) {
        if (settingsText(recordFromDesign("Before", ds.chMainCode, ds.chAddCode)) != designBefore)
            fuzz::fail("a record that is not whole changed the design");
        return 0;
    }
    if (!saveDefaultSettings()) fuzz::fail("the design read could not be saved");
    const std::string first = readAll(path);
    SettingsRecord saved;
    if (!parseSettings(first, saved, layout)) fuzz::fail("a saved record does not parse");
    // Magnification and heights are kept to the hundredth.
    const auto same = [](std::int32_t w1, std::int32_t h1, std::int32_t w2, std::int32_t h2) {
        return std::int64_t{w1} * 100 + h1 == std::int64_t{w2} * 100 + h2;
    };
    const auto text = [](const SettingsRecord& r) {
        return std::to_string(r.sizWhole) + "." + std::to_string(r.sizHundredths) + " % " +
               std::to_string(r.heiWhole) + "." + std::to_string(r.heiHundredths) + " mm " +
               std::to_string(r.cuHeiWhole) + "." + std::to_string(r.cuHeiHundredths) + " mm";
    };
    if (!same(record.sizWhole, record.sizHundredths, saved.sizWhole, saved.sizHundredths) ||
        !same(record.heiWhole, record.heiHundredths, saved.heiWhole, saved.heiHundredths) ||
        !same(record.cuHeiWhole, record.cuHeiHundredths, saved.cuHeiWhole, saved.cuHeiHundredths))
        fuzz::fail("a magnification or height read was saved as another value",
                   "read " + text(record) + ", saved " + text(saved));
    buildAndDraw();

    // Read back and saved again, the file stays as it is; where the catalogue
    // gave the code type another variation as it was read (a form that stands
    // for another), from the next save on.
    std::string before = first;
    std::string after = saveReadBack(path, first);
    if (saved.code != record.code || saved.variation1 != record.variation1)
        before = after, after = saveReadBack(path, after);
    if (before != after) {
        // Name the first field that changed.
        std::size_t a = 0, b = 0;
        for (int field = 1;; ++field) {
            const std::size_t ea = before.find(kFieldEnd, a), eb = after.find(kFieldEnd, b);
            const std::string fa = before.substr(a, ea - a), fb = after.substr(b, eb - b);
            if (fa != fb || ea == std::string::npos || eb == std::string::npos)
                fuzz::fail("saving what was read changed the settings",
                           "field " + std::to_string(field) + ": " + fa + " became " + fb);
            a = ea + kFieldEnd.size(), b = eb + kFieldEnd.size();
        }
    }
    return 0;
}
