#include "production/import_run.h"

#include <algorithm>
#include <cstring>

#include "app/toolbox.h"
#include "app/utilities.h"
#include "production/serial.h"
#include "symbology/core/text_buffer.h"

namespace ludmark {

char impoFile[kPathSize] = {};
char importItems[kImportSlots + 1][kImportFieldSize] = {};
std::FILE* vimportRef = nullptr;
std::FILE* vimpoRef2 = nullptr;
ExternalImport externalImport;

namespace {

constexpr std::int32_t kFieldMax = 254;

char separatorOf(std::int32_t mode) {
    return mode == 1 ? '\t' : mode == 2 ? ';' : ',';
}
char lineEndOf(std::int32_t mode) {
    return mode == 3 ? '\n' : '\r';
}

bool onlySpace(const char* text) {
    if (text[0] == 0) return false;
    for (const char* p = text; *p; ++p)
        if (!isSpace(static_cast<unsigned char>(*p))) return false;
    return true;
}

std::int32_t fieldInt(const char* text) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(scanIntI(textOf({text, kSerialBufferSize})), INT32_MIN, INT32_MAX));
}

// Reads a required field of the import page through GetAnyField; false after its message.
bool readRequired(std::int32_t item, std::int32_t message, char* out) {
    if (TEGetLen(item) == 0) {
        Message(message);
        return false;
    }
    char raw[kSerialBufferSize] = {};
    GetWindowText(item, raw, kFieldMax);
    GetAnyField(raw, static_cast<std::int64_t>(std::strlen(raw)), out);
    return true;
}

}  // namespace

int GetImportText(ImportText& out, unsigned char* templ) {
    if (ds.impoMode != 4) out.separator = separatorOf(ds.impoMode);
    out.lineEnd = lineEndOf(ds.impoMode);

    if (externalImport.countPlusOne != 0) {
        copyText(out.fileText, textOf(externalImport.path));
        copyText(impoFile, textOf(externalImport.path));
        out.dataLength = externalImport.dataLength;
        out.item = externalImport.item;
        out.startLine = externalImport.startLine;
        out.nameField = externalImport.nameField;
        // The slot holds the count plus one only to mark the record as in use;
        // the run makes as many records as the script asked for.
        out.recordCount = externalImport.countPlusOne - 1;
        return 0;
    }

    char text[kSerialBufferSize] = {};
    if (!readRequired(255026, 15, text)) return 1;
    out.dataLength = fieldInt(text);
    if (!readRequired(255021, 16, text)) return 1;
    copyText(out.fileText, textOf(text));
    if (TEGetLen(255024) == 0) return Message(17), 1;
    char raw[kSerialBufferSize] = {};
    GetWindowText(255024, raw, kFieldMax);
    if (templ) pstrSet({templ, kTextSize}, textOf(raw));
    out.item = fieldInt(raw);
    if (!readRequired(255025, 18, text)) return 1;
    out.startLine = fieldInt(text);
    if (!readRequired(255027, 19, text)) return 1;
    out.nameField = fieldInt(text);
    if (!readRequired(255028, 20, text)) return 1;
    out.recordCount = fieldInt(text);
    return 0;
}

std::int32_t GetNextItemFromFile(std::FILE* file, char separator, char lineEnd, char* field,
                                 std::int32_t fieldNumber, std::int32_t* status) {
    std::size_t n = 0;
    bool quoted = false;
    std::int32_t result = 0;
    for (;;) {
        const int c = getc_unlocked(file);
        if (c == EOF) {
            result = 2;
            break;
        }
        if (c == '\n' && lineEnd != '\n' && ds.impoMode != 3) continue;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == static_cast<unsigned char>(lineEnd)) {
            result = 1;
            break;
        }
        if (c == static_cast<unsigned char>(separator) && !(ds.impoMode == 4 && quoted)) break;
        // A field holds at most 255 bytes; the rest of a longer one is dropped.
        if (n < kImportFieldSize - 1) field[n++] = static_cast<char>(c);
    }
    field[n] = 0;
    if (status) *status = result;
    return fieldNumber + 1;
}

int GetImportItems() {
    const char separator = separatorOf(ds.impoMode);
    const char lineEnd = lineEndOf(ds.impoMode);
    std::int32_t status = 0;
    std::int32_t field = 1;
    if (vimportRef != nullptr) {
        while (status == 0 && field <= kImportFieldsRead)
            field = GetNextItemFromFile(vimportRef, separator, lineEnd, importItems[field], field, &status);
    } else {
        status = 2;
    }
    if (ds.sepImp == 1 && vimpoRef2 != nullptr) fgetsCR(ds.sepText, kFieldMax, vimpoRef2);
    if (status == 2) {
        for (std::int32_t i = field; i <= kImportSlots; ++i) importItems[i][0] = 0;
        return 1;
    }
    return 0;
}

bool GetImportBuilt(char* out, std::size_t outCapacity, const unsigned char* templ) {
    if (!out || outCapacity == 0) return false;
    out[0] = 0;
    if (!templ) return true;
    const std::string_view t(reinterpret_cast<const char*>(templ + 1), templ[0]);
    const std::size_t limit = std::min<std::size_t>(outCapacity, kImportBuiltMax + 1);
    std::string_view::size_type pos = 0;
    bool fits = true;
    auto add = [&](std::string_view piece) {
        if (!appendText({out, limit}, piece)) fits = false;
    };
    for (;;) {
        const auto open = t.find("<<", pos);
        add(t.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos));
        if (open == std::string_view::npos) break;
        const auto close = t.find(">>", open + 2);
        const std::string_view ref =
            t.substr(open + 2, close == std::string_view::npos ? std::string_view::npos : close - open - 2);
        pos = close == std::string_view::npos ? t.size() : close + 2;
        std::int64_t n = scanIntI(ref);
        if (n == 0) n = 1;
        // Numbers outside the record's slots add nothing.
        if (n >= 1 && n <= kImportSlots && !onlySpace(importItems[n])) add(textOf(importItems[n]));
        if (pos >= t.size()) break;
    }
    return fits;
}

char* fgetsCR(char* buffer, std::int32_t size, std::FILE* file) {
    std::int32_t n = 0;
    if (file != nullptr) {
        while (n < size) {
            const int c = getc_unlocked(file);
            if (c == EOF) break;
            buffer[n++] = static_cast<char>(c);
            if (c == '\r' || c == '\n') break;
        }
    }
    if (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n')) --n;
    buffer[n] = 0;
    return buffer;
}

char* SelectExistingFile(char* path, std::int32_t, std::size_t capacity) {
    if (!path || capacity == 0) return path;
    path[0] = 0;
    char chosen[kPathBufferSize] = {};
    OpenFileDialog("Which file do you want to import?", 0, 0, chosen, 0, sizeof chosen);
    if (std::strlen(chosen) < capacity) copyText({path, capacity}, chosen);
    return path;
}

void GetImportFilename() {
    SelectExistingFile(impoFile, 0);
    if (impoFile[0] != 0) TESetText("Set", 3, 255021);
}

void openImportFile() {
    char chosen[kPathBufferSize] = {};
    OpenFileDialog("Which file do you want to import?", 0, 0, chosen, 0, sizeof chosen);
    if (chosen[0] == 0) return;
    if (std::FILE* f = std::fopen(chosen, "rb")) {
        std::fclose(f);
        copyText(impoFile, chosen);
    }
}

}  // namespace ludmark
