// The make event: arbitrary properties through ConvertDescription and
// SetProperty, then the build and the export of every code it asks for, as
// `ludmark make` runs it, into the private working folder.
//
// Input: one property a line, its first four bytes the key and the rest the
// value ("pnamDATA|ADDON", "bOptbox,Inset=5"); a line shorter than four bytes
// starts the next record of the event.  Where a value names a folder or an
// import file, the harness puts its own in place of the path (after the path
// has been read as the event reads it), so that every file stays inside the
// working folder: the export folder ('bTat', the option Fold) becomes the
// working folder (a path too long to be taken stays) and the import file
// ('bImp') a small record file.
//
// After every event the run must have kept its promises (checkRunOutcome).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "app/make_handler.h"
#include "production/batch_run.h"
#include "production/import_run.h"
#include "production/make_event.h"
#include "production/make_limits.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/fuzz/fuzz_support.h"

using namespace ludmark;

namespace {

constexpr std::string_view kRecords = "5012345678900,Name one,x\r\n4006381333931,Name two\r9780201379624\n";

// The option list with every Fold item's path replaced by folder.
std::string confineOptions(const std::string& list, const std::string& folder) {
    std::string out;
    std::size_t pos = 0;
    forEachOptionItem(list, [&](const unsigned char* item, std::int64_t rawLength) {
        const std::string_view raw = std::string_view(list).substr(pos, static_cast<std::size_t>(rawLength));
        if (classifyOption(pstrView({item, kTextSize})).word == OptionWord::Fold)
            out += std::string(raw.substr(0, 5)) + folder;
        else
            out += raw;
        if (pos + raw.size() < list.size()) out += list[pos + raw.size()];  // the character that ended it
        pos += raw.size() + 1;
    });
    return out;
}

// The import value with its path replaced by path.
std::string confineImport(const std::string& value, const std::string& path) {
    const ImportParts parts = splitImport(value);
    if (parts.prefix.empty() || value.find(',') == std::string::npos) return value;
    const std::size_t at = static_cast<std::size_t>(parts.path.data() - value.data());
    return value.substr(0, at) + path + value.substr(at + parts.path.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::resetForInput();
    const std::string work = fuzz::folders().work.string();
    const std::string records = fuzz::writeInputFile("records.txt", kRecords);

    MakeEvent event;
    event.parameters.emplace_back();
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    while (!input.empty()) {
        const std::string_view line = fuzz::takeUntil(input, '\n');
        if (line.size() < 4) {
            if (!event.parameters.back().empty()) event.parameters.emplace_back();
            continue;
        }
        MakeProperty p{std::string(line.substr(0, 4)), std::string(line.substr(4))};
        // What the command line would say of the value (its checks read every value).
        (void)refusePropertyValue(p.key, p.value);
        if (p.key == "bTat") {
            // A path too long for the folder buffer is refused as it stands; any other is ours.
            if (folderPathOf(p.value).size() < kTextSize) p.value = work;
        } else if (p.key == "bOpt") {
            p.value = confineOptions(p.value, work);
        } else if (p.key == "bImp") {
            p.value = confineImport(p.value, records);
        }
        event.parameters.back().push_back(std::move(p));
    }

    // As `ludmark make --reset` starts.
    GetCodeText();
    RunReport report;
    handleMakeEvent(event, &report);
    fuzz::checkRunOutcome(report);
    return 0;
}
