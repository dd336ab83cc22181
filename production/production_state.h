// What the serial and import runs keep from one call to the next, in one
// record, so that one reset puts all of it back.  The fields keep the names the
// runs have always used (impoFile, importItems, vimportRef ...); there is
// exactly one instance, `ps`, beside the design `ds`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "symbology/core/design_state.h"

namespace ludmark {

inline constexpr std::int32_t kImportSlots = 20;      // field slots of a record
inline constexpr std::size_t kImportFieldSize = 256;  // 255 bytes and a NUL

// The import settings of a make event ('bImp'): the file path, then data
// length, item number, start line, name-field number and the record count
// plus one; a count slot of 0 means the record is not in use.
struct ExternalImport {
    char path[kPathSize] = {};
    std::int32_t dataLength = 0;
    std::int32_t item = 0;
    std::int32_t startLine = 0;
    std::int32_t nameField = 0;
    std::int32_t countPlusOne = 0;
};

struct ProductionState {
    // --- The import run (production/import_run.h) ---
    char impoFile[kPathSize] = {};
    char importItems[kImportSlots + 1][kImportFieldSize] = {};  // slot 1 first; slot 0 unused
    std::FILE* vimportRef = nullptr;                            // the record file being read, or null
    std::FILE* vimpoRef2 = nullptr;                             // the template file being read, or null
    ExternalImport externalImport;

    // --- Serial numbers (production/serial.h) ---
    // Byte count of the last GetAnyField call.
    std::int32_t globlen = 0;
};

// The runs' one state record.
extern ProductionState ps;

// Puts every field back to its start value; a file still open is closed.
void resetProductionState();

}  // namespace ludmark
