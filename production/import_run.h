// Import runs: the delimited record file (ImportFile) and the template with
// <<n>> field references (ImportTemplate) from which each code is built, the
// import page's fields, and the import settings a make event gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "production/production_state.h"
#include "symbology/core/design_state.h"

namespace ludmark {

inline constexpr std::int32_t kImportFieldsRead = 19;  // fields a record takes from the file
inline constexpr std::int64_t kImportBuiltMax = 255;   // the expanded template
// The bytes one record may take in the file (its line end not counted): a
// whole record of 19 full fields is far shorter, so a file that runs past this
// without a record end is not a record file (or never ends).
inline constexpr std::int64_t kImportRecordMax = 65536;

// The import page's field labels as the windows show them: the messages name
// the fields so.
inline constexpr std::string_view kImportFormatLabel = "Format";
inline constexpr std::string_view kImportFileLabel = "File";
inline constexpr std::string_view kImportItemsLabel = "Items";
inline constexpr std::string_view kImportStartAtLabel = "Start At";
inline constexpr std::string_view kImportLengthLabel = "Length";
inline constexpr std::string_view kImportNameFromLabel = "Name From";
inline constexpr std::string_view kImportHowManyLabel = "How Many";

// The import run's own state (impoFile, importItems, vimportRef, vimpoRef2,
// externalImport) is in ps, production/production_state.h.

// What GetImportText reads: the outputs keep the caller's values after a message.
struct ImportText {
    std::int64_t dataLength = 0;
    char fileText[kPathSize] = {};
    char separator = ',';
    char lineEnd = 13;
    std::int32_t item = 0;
    std::int32_t startLine = 0;
    std::int32_t nameField = 0;
    std::int32_t recordCount = 0;
};

// Why a field slot does not hold its field whole.
enum class FieldFault : std::uint8_t {
    none,
    tooLong,         // longer than 255 bytes: the slot holds the first 255
    nulByte,         // held a NUL byte, which a slot cannot carry: the slot holds the rest
    openQuote,       // quoted layout: a quote its line does not close (the record's fields are unknown)
    textAfterQuote,  // quoted layout: text between the closing quote and the separator
};

// The quoted layout (impoMode 4) reads a field that starts with a quote up to
// its closing quote: separators inside belong to the field and "" is one
// quote, as in CSV.  A quote anywhere else is data.  The other layouts honour
// no quotes: every quote is data.
inline constexpr std::int32_t kQuotedImportMode = 4;

// What one run knows of its reading of vimportRef, beside importItems.
struct ImportReading {
    std::int64_t line = 1;                    // the line of the file the next record starts on
    std::int64_t recordLine = 1;              // the line the record read last started on
    FieldFault fault[kImportSlots + 1] = {};  // per slot, kept with the slot's text
    std::int32_t fieldsRead = 0;              // slots the record read last filled (the rest keep older text)
    // The fields on the line the record read last: past kImportFieldsRead the
    // rest of the line was passed over, never read as another record.
    std::int32_t fieldsInLine = 0;
    bool leftOutHeld = false;  // a field passed over held more than blanks
    bool overrun = false;      // a record ran past kImportRecordMax bytes: the file is not read on
    bool readError = false;    // a read failed (or UTF-16 broke) before the record ended
};

// The import file opened for a run (openImportSource).
struct ImportSource {
    enum class Outcome { opened, empty, refused };
    Outcome outcome = Outcome::refused;
    std::FILE* file = nullptr;  // opened: reads the records' bytes (UTF-16 comes out as UTF-8)
    std::string encoding;       // "UTF-16BE" or "UTF-16LE" when converted, else ""
    std::string problem;        // refused: why, naming the file
};

// Reads the import page (or externalImport when a make event set it) into out
// and the template (a PString, kTextSize bytes) into templ.  0: read; 1: a
// field is empty, and (with tell) one message named every empty field (one
// alone by its entry, 15 to 20); out and templ are then as they were.
int GetImportText(ImportText& out, unsigned char* templ, bool tell = true);
// Reads one field of file into field (kImportFieldSize bytes; longer fields
// are cut), honouring quotes in the quoted layout only.  Returns fieldNumber +
// 1; status 0 separator, 1 line end, 2 end of file.  A line ends at CR, LF or
// CR LF whatever the layout, also inside quotes; lineEnd, the layout's own
// line end, is one of them.
std::int32_t GetNextItemFromFile(std::FILE* file, char separator, char lineEnd, char* field,
                                 std::int32_t fieldNumber, std::int32_t* status);
// Reads the next record of vimportRef into importItems (and with ds.sepImp 1
// the next line of vimpoRef2 into ds.sepText).  A record is one line: its
// first kImportFieldsRead fields fill the slots and the rest of the line is
// passed over.  1 at the end of the file, else 0.
int GetImportItems();
// The same, keeping the line count and each slot's fault in reading.  1 also
// when the record overran kImportRecordMax bytes or a read failed
// (reading.overrun, reading.readError).
int readImportItems(ImportReading& reading);
// Skips one line of vimportRef (and with ds.sepImp 1 one line of vimpoRef2).
// 1 at the end of the file, on an overrun or a failed read, else 0.
int skipImportLine(ImportReading& reading);
// The template a run uses for the Items text: a field number alone (blanks
// around it allowed), 1 to kImportSlots, stands for that field, "<<N>>"; any
// other text is the template as it stands.  Every code of a run made from a
// bare number would otherwise be that number.
std::string importTemplateFor(std::string_view items);
// The first field number past kImportFieldsRead that the template's <<n>>
// references name (read as the expansion reads them), or 0 when they name
// none: such a field is never filled from a record.
std::int32_t importTemplateFieldPast(std::string_view templ);
// The lines of the import file at path (as openImportSource reads it; a last
// line without its end counts), counted up to upTo: the records a run reads.
std::int64_t countImportLines(const char* path, std::int64_t upTo);
// Expands the template (a PString) with importItems into out (outCapacity
// bytes).  Returns false, with out cut, when the text does not fit in
// kImportBuiltMax bytes.
bool GetImportBuilt(char* out, std::size_t outCapacity, const unsigned char* templ);
// The same, setting bit n of slotsUsed for every slot n the template refers to.
bool buildImportText(char* out, std::size_t outCapacity, const unsigned char* templ,
                     std::uint32_t* slotsUsed);
// One line of at most size bytes without its line end (CR, LF or CR LF), into
// buffer (size + 1 bytes).
char* fgetsCR(char* buffer, std::int32_t size, std::FILE* file);
// Opens path for reading when it is a regular file (a FIFO or a device could
// block a run or never end); nullptr with problem set otherwise.
std::FILE* openRegularFile(const char* path, std::string& problem);
// Opens the import file: skips a UTF-8 byte-order mark, converts UTF-16 with
// its mark to UTF-8, and refuses what it cannot read, saying why.  FF FE 00 00
// is UTF-16LE starting with U+0000 unless what follows reads as UTF-32LE.
ImportSource openImportSource(const char* path);
// Runs the open panel for one file and keeps it in impoFile when readable.
void openImportFile();
// Lets the user choose the import file; the file's name goes into field
// 255021 when one was chosen, and the field is emptied when the choice was
// cancelled (impoFile is then empty: the field never names a file that will
// not be read).
void GetImportFilename();
// Empties path (capacity bytes) and puts the chosen existing file into it.
char* SelectExistingFile(char* path, std::int32_t ignored, std::size_t capacity = kPathSize);

}  // namespace ludmark
