// Import runs: a record file in every layout (commas, tabs, ';', commas with
// LF line ends, quoted fields; UTF-8 or UTF-16 with its mark) and a template
// with <<n>> field references, run to the end as Generate runs them, each
// code exported into the private working folder.
//
// Input: six setting bytes, the template, a line feed, then the file's bytes.
//   0 layout (0 commas, 1 tabs, 2 ';', 3 commas with LF, 4 quoted commas),
//     bit 3: the separate text file read beside the records
//   1 start line   2 name field   3 records to make   4 data length
//   5 code type (a row of the code-type names) and export kind
#include <cstdint>
#include <string>
#include <string_view>

#include "production/batch_run.h"
#include "production/import_run.h"
#include "production/make_event.h"
#include "production/production_state.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/fuzz/fuzz_support.h"

using namespace ludmark;

namespace {

constexpr std::size_t kSettingBytes = 6;
// The kinds a run writes as files: the glyph text (quick), EPS, PDF.
constexpr std::string_view kKinds[] = {"textfile", "textfileascii", "eps", "pdf"};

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
    const std::string_view templ = fuzz::takeUntil(rest, '\n');
    const std::string path = fuzz::writeInputFile("records", rest);

    GetCodeText();
    const auto types = scriptCodeTypes();
    if (const char* name = types[(s[5] >> 2) % types.size()].names[0]) parseCodeType(name);
    parseFileType(kKinds[s[5] & 3]);

    // The import settings as a make event or the import page gives them.
    ds.background = 2;
    ds.impoMode = (s[0] & 7) % 5;
    ds.sepImp = (s[0] >> 3) & 1;
    ExternalImport record;
    copyText(record.path, path);
    record.dataLength = s[4] % 64;
    record.startLine = s[1] % 16;
    record.nameField = s[2] % 24 - 1;
    record.countPlusOne = s[3] % 40 + 2;
    ps.externalImport = record;
    pstrSet({reinterpret_cast<unsigned char*>(ds.serPos), kTextSize}, templ.substr(0, kTextSize - 2));

    // As the make event starts its run.
    ds.showDia = 1;
    ds.mode = 10;
    addNewCode();
    setItemData(0, 4);
    RunReport report;
    processBarcodes(&report);
    ps.externalImport.countPlusOne = 0;
    fuzz::checkRunOutcome(report);
    return 0;
}
