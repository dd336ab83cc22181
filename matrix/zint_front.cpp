#include "matrix/zint_front.h"

#include <zint.h>

#include <climits>
#include <string>
#include <string_view>

#include "matrix/eci_text.h"
#include "matrix/nibble_rows.h"
#include "platform/diagnostics.h"
#include "platform/lazy_library.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

constexpr unsigned char kFnc1 = 134;  // FNC1 as the escape pass leaves it

// zint 2.11 keeps each grid row bit-packed, least significant bit first.
bool moduleSet(const zint_symbol* symbol, int row, int column) {
    if (row < 0 || row >= symbol->rows || row >= 200 || column < 0 || column >= symbol->width ||
        column >= 144 * 8)
        return false;
    return ((symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

// libzint's functions, looked up when one of its three code types is first
// built (every other encoder is ours, so a run without them never maps it);
// all null when the library cannot be loaded, said once on the diagnostics
// stream.  The structure is zint.h's, from the same package as the library.
struct ZintLibrary {
    decltype(&ZBarcode_Create) create = nullptr;
    decltype(&ZBarcode_Encode) encode = nullptr;
    decltype(&ZBarcode_Delete) destroy = nullptr;
};

const ZintLibrary& zintLibrary() {
    static const ZintLibrary library = [] {
        ZintLibrary z;
        std::string error;
        void* handle = platform::systemLibrary(LUDMARK_ZINT_SONAME, &error);
        bool complete = platform::bindSymbol(handle, "ZBarcode_Create", z.create);
        complete &= platform::bindSymbol(handle, "ZBarcode_Encode", z.encode);
        complete &= platform::bindSymbol(handle, "ZBarcode_Delete", z.destroy);
        if (!complete) {
            platform::diagnostic(std::string(LUDMARK_ZINT_SONAME) + " cannot be used: " +
                                 (error.empty() ? std::string("a function is missing") : error));
            z = ZintLibrary{};
        }
        return z;
    }();
    return library;
}

struct ZintJob {
    std::string_view name;  // shown in front of zint's error text
    int symbology;
    int option1;
    int inputMode;
    int eci = 0;  // an ECI in front of the data, 0 none
};

// zint's error text as a reason of ours: without its "Error NNN: " and
// ending in a full stop, its control bytes (a character it quotes) as \xHH.
std::string zintReason(std::string_view text) {
    if (text.starts_with("Error ")) {
        const auto colon = text.find(": ");
        if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
    std::string reason = platform::oneLine(text);
    if (reason.empty()) reason = "the data cannot be encoded";
    if (reason.back() != '.') reason += '.';
    return reason;
}

// Runs one zint encode and converts its grid.  A refusal tells zint's own
// error text and answers 1, so no empty symbol counts as built.
int runZint(GlyphWriter& out, BuildResult& built, const ZintJob& job, const unsigned char* data,
            std::int64_t length) {
    if (length <= 0 || length > INT_MAX)
        return built.refuse(typeNameAsChosen(job.name) + ": there is no data to encode.");
    const ZintLibrary& zint = zintLibrary();
    if (zint.create == nullptr)
        return built.refuse(typeNameAsChosen(job.name) +
                            ": the zint library (" LUDMARK_ZINT_SONAME
                            ") could not be loaded, so this code type cannot be made.");
    zint_symbol* symbol = zint.create();
    if (symbol == nullptr) return built.refuse(typeNameAsChosen(job.name) + ": out of memory.");
    symbol->symbology = job.symbology;
    symbol->option_1 = job.option1;  // ZBarcode_Create leaves -1 here
    symbol->option_2 = 0;            // size or version chosen by zint
    symbol->output_options = 0;      // no reader initialisation
    symbol->input_mode = job.inputMode;
    symbol->eci = job.eci;

    const int err = zint.encode(symbol, data, static_cast<int>(length));
    GlyphSymbol& s = out.symbol();
    s.chNum[0] = 0;
    s.cu_len = 0;
    int result = 0;
    // Data longer than the largest symbol holds is told in this program's
    // words, and its caller tells how much of it fits (a rune's number, 0 to
    // 255, is no length).
    if (err == ZINT_ERROR_TOO_LONG && job.symbology != BARCODE_AZRUNE) {
        built.tooLong = true;
        result = built.refuse(typeNameAsChosen(job.name) + " data is too long for its largest symbol.");
    } else if (err >= ZINT_ERROR) {
        result = built.refuse(typeNameAsChosen(job.name) + ": " + zintReason(symbol->errtxt));
    } else if (symbol->rows <= 0 || symbol->width <= 0)
        result = built.refuse(typeNameAsChosen(job.name) + ": no symbol was made.");
    else if (debugMatrixAztec(out, symbol, symbol->width, symbol->rows) != 0)
        result = built.refuse(typeNameAsChosen(job.name) + ": the symbol is too large.");
    zint.destroy(symbol);
    if (result != 0) {
        s.cu_len = 0;
        s.chNum[0] = 0;
    }
    return result;
}

int runPlain(GlyphWriter& out, BuildResult& built, const ZintJob& job, const char* text,
             std::int64_t length) {
    return runZint(out, built, job, reinterpret_cast<const unsigned char*>(text), length);
}

// Text in the character set a reader assumes: ISO 8859-1 behind ECI 3 where
// it fits, else UTF-8 behind ECI 26 (zint writes the bytes as they are in
// DATA_MODE, behind the ECI given).
int runText(GlyphWriter& out, BuildResult& built, ZintJob job, const char* text, std::int64_t length) {
    if (length <= 0) return runPlain(out, built, job, text, length);
    const EciText converted = eciText({text, static_cast<std::size_t>(length)});
    job.eci = converted.eci;
    return runZint(out, built, job, reinterpret_cast<const unsigned char*>(converted.bytes.data()),
                   static_cast<std::int64_t>(converted.bytes.size()));
}

// GS1 data goes through zint's GS1 input mode, which puts FNC1 where the
// symbology's standard wants it (ISO/IEC 24778 FLG(0) for Aztec).
int runGs1(GlyphWriter& out, BuildResult& built, ZintJob job, const char* text, std::int64_t length) {
    std::string elements;
    if (!gs1ElementString(text, length, elements))
        return built.refuse(
            typeNameAsChosen(job.name) +
            ": GS1 data must be typed with its application identifiers in brackets, such as (01).");
    job.inputMode = GS1_MODE | GS1PARENS_MODE;
    return runZint(out, built, job, reinterpret_cast<const unsigned char*>(elements.data()),
                   static_cast<std::int64_t>(elements.size()));
}

}  // namespace

int debugMatrixAztec(GlyphWriter& out, const zint_symbol* symbol, int width, int rows) {
    return writeNibbleRows(out, width, rows, [symbol](int x, int y) { return moduleSet(symbol, y, x); }) ? 0
                                                                                                         : 1;
}

bool gs1ElementString(const char* text, std::int64_t length, std::string& out) {
    out.clear();
    std::string data;  // the encoder's data without its FNC1 bytes
    for (std::int64_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) != kFnc1) data.push_back(text[i]);

    const std::string_view display = textOf(ds.chMainCode2);
    std::string elements;
    for (std::size_t i = 0; i < display.size(); ++i) {
        if (display[i] == '\\' && i + 1 < display.size() && display[i + 1] == '1') {
            ++i;  // an FNC1 escape: the brackets already delimit the elements
            continue;
        }
        elements.push_back(display[i]);
    }
    std::string bare;
    for (char c : elements)
        if (c != '(' && c != ')') bare.push_back(c);
    if (elements.empty() || elements[0] != '(' || bare != data) return false;
    out = std::move(elements);
    return true;
}

int MakeAztec(GlyphWriter& out, BuildResult& result, const char* text, std::int64_t length, int kind) {
    if (kind == 2) return runPlain(out, result, {"Aztec Rune", BARCODE_AZRUNE, 3, DATA_MODE}, text, length);
    const ZintJob job{"Aztec", BARCODE_AZTEC, 3, DATA_MODE};  // level 3: 36 % + 3 check words
    if (ds.code == CodeType::kAztec && ds.variation1 == AztecVariation::kGs1)
        return runGs1(out, result, job, text, length);
    return runText(out, result, job, text, length);
}

int MakeCodeOne(GlyphWriter& out, BuildResult& result, const char* text, std::int64_t length, int /*kind*/) {
    const ZintJob job{"Code One", BARCODE_CODEONE, 0, DATA_MODE};
    if (ds.code == CodeType::kCodeOne && ds.variation1 == kGs1MatrixVariation)
        return runGs1(out, result, job, text, length);
    return runText(out, result, job, text, length);
}

int MakeMicroQR(GlyphWriter& out, BuildResult& result, const char* text, std::int64_t length, int /*kind*/) {
    return runPlain(out, result, {"Micro QR", BARCODE_MICROQR, 1, DATA_MODE}, text, length);  // level L
}

}  // namespace ludmark
