/*
 * Builds one comment line from the design state and writes it to the open document. Building it is
 * not a pure read: the data field is trimmed in place first, and the composite part is then worked
 * out from the trimmed data.
 */
#include "render/options_comment.h"

#include <cstring>

#include "render/colour_ops.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

// A CR or LF inside a name would end the comment line early and put the rest
// of the name into the PostScript program; control bytes become '-'.
std::string oneLine(std::string_view text) {
    std::string out(text);
    // Without the unsigned cast, bytes from 128 up would count as negative where char is signed
    // and turn into '-'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '-';
    return out;
}

}  // namespace

std::string compositePartNamed() {
    // Relies on enumerator order: a variation placed before kExpanded is let through.
    if (ds.code != CodeType::kDataBar || ds.variation1 > DataBarVariation::kExpanded) return {};
    const std::string_view part = textOf(ds.chAddCode2);
    if (part.empty()) return {};
    // strnlen bounds the read when the buffer is full and has no NUL.
    const std::string_view data(ds.chMainCode2, strnlen(ds.chMainCode2, sizeof ds.chMainCode2));
    if (addOnBarPosition(data) != std::string_view::npos) return {};
    std::string named = "|";
    // For example, bytes '1', 29, '2' give "|1-2".
    for (const char c : part) {
        const auto b = static_cast<unsigned char>(c);
        named += b < 32 || b > 127 ? '-' : c;
    }
    return named;
}

std::string optionsCommentLine() {
    // Must precede both reads of the data below.
    trim32(ds.chMainCode2, sizeof ds.chMainCode2);
    std::string s = "%%Options: {type:\"";
    s += oneLine(textOf(ds.TeF));
    s += "\",size:\"" + formatFixed(ds.Siz, 6);
    s += "\",height:\"" + formatFixed(ds.Hei, 6);
    s += "\",bwr:\"" + formatInt(ds.BWidthRed);
    s += "\",data:\"";
    s += textOf(ds.chMainCode2);
    s += compositePartNamed();
    s += "\",colour:\"" + formatInt(ds.cyan2) + " " + formatInt(ds.magenta2) + " " + formatInt(ds.yellow2) +
         " " + formatInt(ds.black2);
    s += "\",spotname:\"";
    s += oneLine(pstrView(ds.customCol));
    s += "\"}\r";
    return s;
}

void saveAutoFormatData(int) {
    emitRaw(optionsCommentLine());
}

}  // namespace ludmark
