#include "production/import_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "production/serial.h"
#include "shell/string_table.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "shell/utilities.h"

namespace ludmark {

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
        std::clamp<std::int64_t>(scanWholeNumber(textOf({text, kSerialBufferSize})), INT32_MIN, INT32_MAX));
}

// One required field of the import page: its label and its own message.
struct RequiredField {
    std::int32_t item;
    std::string_view label;
    std::int32_t message;  // its entry, shown when it is the only field empty
};

// Reads a required field of the import page through GetAnyField into out;
// false, with the field added to missing, when it is empty.
bool readRequired(const RequiredField& field, char* out, std::vector<const RequiredField*>& missing) {
    if (TEGetLen(field.item) == 0) {
        missing.push_back(&field);
        return false;
    }
    char raw[kSerialBufferSize] = {};
    GetWindowText(field.item, raw, kFieldMax);
    GetAnyField(raw, static_cast<std::int64_t>(std::strlen(raw)), out);
    return true;
}

// The one message for the empty fields: a field alone by its own entry,
// several in one sentence with what Items and Name From take.
std::string missingFieldsText(const std::vector<const RequiredField*>& missing) {
    if (missing.size() == 1) {
        char line[kStringEntrySize] = {};
        StringResourceGetString(line, 136, missing.front()->message);
        return line;
    }
    std::vector<std::string_view> labels;
    std::string note;
    for (const RequiredField* f : missing) {
        labels.push_back(f->label);
        if (f->label == kImportItemsLabel)
            note =
                std::string(kImportItemsLabel) + " takes a template such as <<1>> (field 1 of each record)";
        if (f->label == kImportNameFromLabel)
            note += std::string(note.empty() ? "" : ", and ") + "0 in " + std::string(kImportNameFromLabel) +
                    " names each file by its code";
    }
    return fillInMessage(labels, note);
}

}  // namespace

int GetImportText(ImportText& out, unsigned char* templ, bool tell) {
    if (ds.impoMode != kQuotedImportMode) out.separator = separatorOf(ds.impoMode);
    out.lineEnd = lineEndOf(ds.impoMode);

    if (ps.externalImport.countPlusOne != 0) {
        copyText(out.fileText, textOf(ps.externalImport.path));
        copyText(ps.impoFile, textOf(ps.externalImport.path));
        out.dataLength = ps.externalImport.dataLength;
        out.item = ps.externalImport.item;
        out.startLine = ps.externalImport.startLine;
        out.nameField = ps.externalImport.nameField;
        // The slot holds the count plus one only to mark the record as in use;
        // the run makes as many records as the script asked for.
        out.recordCount = ps.externalImport.countPlusOne - 1;
        return 0;
    }

    // Every field is looked at, so that one message names all that are
    // missing, in the page's order.
    static constexpr RequiredField kFile{255021, kImportFileLabel, 16}, kItems{255024, kImportItemsLabel, 17},
        kStartAt{255025, kImportStartAtLabel, 18}, kLength{255026, kImportLengthLabel, 15},
        kNameFrom{255027, kImportNameFromLabel, 19}, kHowMany{255028, kImportHowManyLabel, 20};
    std::vector<const RequiredField*> missing;
    char length[kSerialBufferSize] = {}, file[kSerialBufferSize] = {}, start[kSerialBufferSize] = {},
         name[kSerialBufferSize] = {}, count[kSerialBufferSize] = {};
    readRequired(kFile, file, missing);
    char items[kSerialBufferSize] = {};
    if (TEGetLen(kItems.item) == 0)
        missing.push_back(&kItems);
    else
        GetWindowText(kItems.item, items, kFieldMax);
    readRequired(kStartAt, start, missing);
    readRequired(kLength, length, missing);
    readRequired(kNameFrom, name, missing);
    readRequired(kHowMany, count, missing);
    if (!missing.empty()) {
        if (tell) platform::prompter().showMessage("Alert", missingFieldsText(missing));
        return 1;
    }
    out.dataLength = fieldInt(length);
    copyText(out.fileText, textOf(file));
    if (templ) pstrSet({templ, kTextSize}, textOf(items));
    out.item = fieldInt(items);
    out.startLine = fieldInt(start);
    out.nameField = fieldInt(name);
    out.recordCount = fieldInt(count);
    return 0;
}

namespace {

// What readField found.
struct FieldRead {
    std::int32_t status = 0;  // 0 separator, 1 line end, 2 end of file, 3 the byte budget ran out
    FieldFault fault = FieldFault::none;
    std::int64_t bytes = 0;  // bytes taken from the file, terminators not counted
};

// Reads one field of file into field (kImportFieldSize bytes).  A line ends at
// CR, LF or CR LF in every layout, inside quotes too; bytes past the slot's
// 255 and NUL bytes are not kept, and the field says so.  With quotes (the
// quoted layout) a field that starts with a quote runs to its closing quote
// and "" in it is one quote; otherwise a quote is data.  Stops after budget bytes.
FieldRead readField(std::FILE* file, char separator, bool quotes, char* field, std::int64_t budget) {
    FieldRead r;
    std::size_t n = 0;
    enum class Quote { none, open, closed } quote = Quote::none;
    bool started = false;  // a byte of the field has been taken
    auto fault = [&r](FieldFault f) {
        if (r.fault == FieldFault::none) r.fault = f;
    };
    auto keep = [&](int c) {
        if (c == 0) {
            fault(FieldFault::nulByte);
        } else if (n < kImportFieldSize - 1) {
            field[n++] = static_cast<char>(c);
        } else {
            fault(FieldFault::tooLong);
        }
    };
    for (;;) {
        const int c = file ? getc_unlocked(file) : EOF;
        if (c == EOF || c == '\r' || c == '\n') {
            if (c == '\r') {
                const int next = getc_unlocked(file);
                if (next != '\n' && next != EOF) std::ungetc(next, file);
            }
            // A record is one line: a quote its line leaves open hid the
            // field ends after it, which outweighs any other fault.
            if (quote == Quote::open) r.fault = FieldFault::openQuote;
            r.status = c == EOF ? 2 : 1;
            break;
        }
        if (c == static_cast<unsigned char>(separator) && quote != Quote::open) break;
        if (++r.bytes > budget) {
            r.status = 3;
            break;
        }
        const bool first = !started;
        started = true;
        if (quotes && c == '"') {
            if (first) {
                quote = Quote::open;
                continue;
            }
            if (quote == Quote::open) {
                const int next = getc_unlocked(file);
                if (next == '"') {
                    if (++r.bytes > budget) {
                        r.status = 3;
                        break;
                    }
                    keep('"');
                } else {
                    if (next != EOF) std::ungetc(next, file);
                    quote = Quote::closed;
                }
                continue;
            }
        }
        if (quote == Quote::closed) fault(FieldFault::textAfterQuote);
        keep(c);
    }
    field[n] = 0;
    return r;
}

// The tab and semicolon layouts are what spreadsheets write, with a field that
// holds its separator (or a comma, or a quote) in quotes: they read quotes as
// the quoted layout does.  The comma layouts take every quote as data.
bool quotesHonoured() {
    return ds.impoMode == kQuotedImportMode || ds.impoMode == 1 || ds.impoMode == 2;
}

void readSeparateLine() {
    if (ds.sepImp == 1 && ps.vimpoRef2 != nullptr) fgetsCR(ds.sepText, kFieldMax, ps.vimpoRef2);
}

}  // namespace

std::int32_t GetNextItemFromFile(std::FILE* file, char separator, char, char* field, std::int32_t fieldNumber,
                                 std::int32_t* status) {
    const FieldRead r = readField(file, separator, quotesHonoured(), field, kImportRecordMax);
    if (status) *status = r.status == 3 ? 2 : r.status;
    return fieldNumber + 1;
}

int GetImportItems() {
    ImportReading reading;
    return readImportItems(reading);
}

int readImportItems(ImportReading& reading) {
    const char separator = separatorOf(ds.impoMode);
    reading.recordLine = reading.line;
    std::int32_t status = ps.vimportRef != nullptr ? 0 : 2;
    std::int32_t field = 1;
    std::int64_t budget = kImportRecordMax;
    while (status == 0 && field <= kImportFieldsRead) {
        const FieldRead r =
            readField(ps.vimportRef, separator, quotesHonoured(), ps.importItems[field], budget);
        reading.fault[field] = r.fault;
        budget -= r.bytes;
        status = r.status;
        ++field;
    }
    reading.fieldsRead = field - 1;
    reading.fieldsInLine = reading.fieldsRead;
    reading.leftOutHeld = false;
    // A line of more fields is still one record: what follows field 19 is
    // counted and passed over, so it never becomes a code of its own.
    char scratch[kImportFieldSize];
    while (status == 0) {
        const FieldRead r = readField(ps.vimportRef, separator, quotesHonoured(), scratch, budget);
        budget -= r.bytes;
        status = r.status;
        ++reading.fieldsInLine;
        if (!onlySpace(scratch) && scratch[0] != 0) reading.leftOutHeld = true;
        if (r.fault != FieldFault::none) reading.leftOutHeld = true;
    }
    if (status == 1) ++reading.line;
    if (status == 3) reading.overrun = true;
    if (status == 2 && ps.vimportRef != nullptr && std::ferror(ps.vimportRef)) reading.readError = true;
    readSeparateLine();
    if (status >= 2) {
        for (std::int32_t i = field; i <= kImportSlots; ++i) {
            ps.importItems[i][0] = 0;
            reading.fault[i] = FieldFault::none;
        }
        return 1;
    }
    return 0;
}

int skipImportLine(ImportReading& reading) {
    char scratch[kImportFieldSize];
    // The line end is never a separator: the whole line is one field.
    const FieldRead r = readField(ps.vimportRef, '\n', false, scratch, kImportRecordMax);
    readSeparateLine();
    if (r.status == 1) ++reading.line;
    if (r.status == 3) reading.overrun = true;
    if (r.status == 2 && ps.vimportRef != nullptr && std::ferror(ps.vimportRef)) reading.readError = true;
    return r.status >= 2 ? 1 : 0;
}

std::string importTemplateFor(std::string_view items) {
    const auto first = items.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string(items);
    const std::string_view number = items.substr(first, items.find_last_not_of(" \t") + 1 - first);
    if (number.size() > 2 || number.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(items);
    const int n = number.size() == 1 ? number[0] - '0' : (number[0] - '0') * 10 + (number[1] - '0');
    if (n < 1 || n > kImportSlots) return std::string(items);
    return "<<" + std::to_string(n) + ">>";
}

std::int32_t importTemplateFieldPast(std::string_view t) {
    for (std::string_view::size_type pos = 0;;) {
        const auto open = t.find("<<", pos);
        if (open == std::string_view::npos) return 0;
        const auto close = t.find(">>", open + 2);
        const std::string_view ref =
            t.substr(open + 2, close == std::string_view::npos ? std::string_view::npos : close - open - 2);
        const std::int64_t n = scanWholeNumber(ref);
        if (n > kImportFieldsRead) return static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX));
        if (close == std::string_view::npos) return 0;
        pos = close + 2;
    }
}

std::int64_t countImportLines(const char* path, std::int64_t upTo) {
    const ImportSource source = openImportSource(path);
    if (source.file == nullptr) return 0;
    std::int64_t lines = 0;
    bool open = false;  // a line has begun that has not ended
    for (int c = 0; lines < upTo && (c = getc_unlocked(source.file)) != EOF;) {
        if (c == '\r' || c == '\n') {
            if (c == '\r') {
                const int next = getc_unlocked(source.file);
                if (next != '\n' && next != EOF) std::ungetc(next, source.file);
            }
            ++lines;
            open = false;
        } else {
            open = true;
        }
    }
    if (open && lines < upTo) ++lines;
    std::fclose(source.file);
    return lines;
}

bool GetImportBuilt(char* out, std::size_t outCapacity, const unsigned char* templ) {
    return buildImportText(out, outCapacity, templ, nullptr);
}

bool buildImportText(char* out, std::size_t outCapacity, const unsigned char* templ,
                     std::uint32_t* slotsUsed) {
    if (slotsUsed) *slotsUsed = 0;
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
        std::int64_t n = scanWholeNumber(ref);
        if (n == 0) n = 1;
        // Numbers outside the record's slots add nothing.
        if (n >= 1 && n <= kImportSlots) {
            if (slotsUsed) *slotsUsed |= std::uint32_t{1} << n;
            if (!onlySpace(ps.importItems[n])) add(textOf(ps.importItems[n]));
        }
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
            if (c == '\r' || c == '\n') {
                // CR LF is one line end.
                if (c == '\r') {
                    const int next = getc_unlocked(file);
                    if (next != '\n' && next != EOF) std::ungetc(next, file);
                }
                break;
            }
        }
    }
    if (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n')) --n;
    buffer[n] = 0;
    return buffer;
}

std::FILE* openRegularFile(const char* path, std::string& problem) {
    const std::string name = path ? path : "";
    // Not blocking: opening a FIFO that no one writes would wait for ever.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = "The import file " + name + " cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "The import file " + name + " is not a regular file";
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        problem = "The import file " + name + " cannot be opened: " + std::strerror(errno);
        ::close(fd);
    }
    return f;
}

namespace {

// UTF-16 read through a stdio stream that gives UTF-8: the records are then
// read as any other file.  A broken surrogate pair or an odd last byte is a
// read error (EILSEQ) from that point on.
struct Utf16Reader {
    std::FILE* file = nullptr;
    bool bigEndian = false;
    bool failed = false;
    char pending[4] = {};
    std::size_t pendingSize = 0, pendingPos = 0;

    // The next 16-bit unit; -1 at the end, -2 after an odd last byte.
    long unit() {
        const int a = getc_unlocked(file);
        if (a == EOF) return -1;
        const int b = getc_unlocked(file);
        if (b == EOF) return -2;
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    }
    // Decodes one character into pending; false at the end or on an error.
    bool decode() {
        const long u = unit();
        if (u == -1) return false;
        long cp = u;
        if (u == -2 || (u >= 0xDC00 && u <= 0xDFFF)) {
            failed = true;
            return false;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            const long low = unit();
            if (low < 0xDC00 || low > 0xDFFF) {
                failed = true;
                return false;
            }
            cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
        pendingPos = 0;
        if (cp < 0x80) {
            pending[0] = static_cast<char>(cp);
            pendingSize = 1;
        } else if (cp < 0x800) {
            pending[0] = static_cast<char>(0xC0 | (cp >> 6));
            pending[1] = static_cast<char>(0x80 | (cp & 0x3F));
            pendingSize = 2;
        } else if (cp < 0x10000) {
            pending[0] = static_cast<char>(0xE0 | (cp >> 12));
            pending[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            pending[2] = static_cast<char>(0x80 | (cp & 0x3F));
            pendingSize = 3;
        } else {
            pending[0] = static_cast<char>(0xF0 | (cp >> 18));
            pending[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            pending[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            pending[3] = static_cast<char>(0x80 | (cp & 0x3F));
            pendingSize = 4;
        }
        return true;
    }

    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto& r = *static_cast<Utf16Reader*>(cookie);
        std::size_t n = 0;
        while (n < size) {
            if (r.pendingPos < r.pendingSize) {
                buffer[n++] = r.pending[r.pendingPos++];
                continue;
            }
            if (r.failed || !r.decode()) break;
        }
        if (n == 0 && (r.failed || std::ferror(r.file))) {
            errno = r.failed ? EILSEQ : EIO;
            return -1;
        }
        return static_cast<ssize_t>(n);
    }
    static int close(void* cookie) {
        auto* r = static_cast<Utf16Reader*>(cookie);
        const int result = std::fclose(r->file);
        delete r;
        return result;
    }
};

std::FILE* utf16Stream(std::FILE* file, bool bigEndian) {
    auto* reader = new Utf16Reader;
    reader->file = file;
    reader->bigEndian = bigEndian;
    cookie_io_functions_t io{};
    io.read = &Utf16Reader::read;
    io.close = &Utf16Reader::close;
    std::FILE* stream = ::fopencookie(reader, "rb", io);
    if (stream == nullptr) delete reader;
    return stream;
}

// The bytes of the file's start its encoding is decided from.
constexpr std::size_t kEncodingHead = 4096;

// A file that starts FF FE 00 00 is UTF-32LE (its byte-order mark) or UTF-16LE
// whose first character is U+0000 (FF FE, then 00 00).  It is UTF-32LE when
// its length is a whole number of 4-byte units and the units of head after
// the mark are all characters (at most U+10FFFF, no surrogate) with at least
// one ASCII among them, as a line end or separator is: UTF-16LE text taken as
// 4-byte units gives neither.  A file of the mark alone is taken as UTF-32LE.
bool isUtf32le(std::span<const unsigned char> head, std::uint64_t size) {
    if (size % 4 != 0) return false;
    const std::size_t units = head.size() / 4;
    if (units <= 1) return true;
    bool ascii = false;
    for (std::size_t i = 1; i < units; ++i) {
        const unsigned char* u = &head[i * 4];
        const std::uint32_t cp =
            u[0] | (std::uint32_t{u[1]} << 8) | (std::uint32_t{u[2]} << 16) | (std::uint32_t{u[3]} << 24);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x80) ascii = true;
    }
    return ascii;
}

}  // namespace

ImportSource openImportSource(const char* path) {
    ImportSource source;
    const std::string name = path ? path : "";
    std::FILE* file = openRegularFile(name.c_str(), source.problem);
    if (file == nullptr) return source;
    unsigned char head[kEncodingHead] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        return got >= mark.size() && std::equal(mark.begin(), mark.end(), head);
    };
    struct stat st {};
    const bool sized = ::fstat(::fileno(file), &st) == 0;
    const std::uint64_t size = sized ? static_cast<std::uint64_t>(st.st_size) : got;
    long skip = 0;
    bool utf16 = false, bigEndian = false;
    if ((starts({0xFF, 0xFE, 0x00, 0x00}) && isUtf32le({head, got}, size)) ||
        starts({0x00, 0x00, 0xFE, 0xFF})) {
        std::fclose(file);
        source.problem = "The import file " + name + " is UTF-32 (" + (head[0] == 0 ? "big" : "little") +
                         "-endian), which cannot be imported; save it as UTF-8 or UTF-16";
        return source;
    }
    if (starts({0xEF, 0xBB, 0xBF})) {
        skip = 3;
    } else if (starts({0xFE, 0xFF}) || starts({0xFF, 0xFE})) {
        skip = 2, utf16 = true, bigEndian = head[0] == 0xFE;
    }
    // Any other first bytes (a lone EF, FE or FF too) are text as they stand.
    if (std::ferror(file) || std::fseek(file, skip, SEEK_SET) != 0) {
        source.problem = "The import file " + name + " cannot be read: " + std::strerror(errno);
        std::fclose(file);
        return source;
    }
    if (got <= static_cast<std::size_t>(skip)) {
        std::fclose(file);
        source.outcome = ImportSource::Outcome::empty;
        source.problem = "The import file " + name + " holds no records";
        return source;
    }
    if (utf16) {
        std::FILE* stream = utf16Stream(file, bigEndian);
        if (stream == nullptr) {
            std::fclose(file);
            source.problem = "The import file " + name + " cannot be read: " + std::strerror(errno);
            return source;
        }
        file = stream;
        source.encoding = bigEndian ? "UTF-16BE" : "UTF-16LE";
    }
    source.file = file;
    source.outcome = ImportSource::Outcome::opened;
    return source;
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
    SelectExistingFile(ps.impoFile, 0);
    const std::string_view path = textOf(ps.impoFile);
    const std::string_view name = path.substr(path.rfind('/') + 1);
    TESetText(name.data(), static_cast<std::int64_t>(name.size()), 255021);
}

void openImportFile() {
    char chosen[kPathBufferSize] = {};
    OpenFileDialog("Which file do you want to import?", 0, 0, chosen, 0, sizeof chosen);
    if (chosen[0] == 0) return;
    std::string problem;
    if (std::FILE* f = openRegularFile(chosen, problem)) {
        std::fclose(f);
        copyText(ps.impoFile, chosen);
    }
}

}  // namespace ludmark
