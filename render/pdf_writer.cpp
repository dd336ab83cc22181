/*
 * Writes the fixed objects around a page's content stream through emit, and reads such a document
 * back to check it. pdfDocumentStart runs first and records in rs.p1 where each object begins; the
 * caller then writes the drawing, and pdfDocumentEnd turns the recorded offsets into the
 * cross-reference table. pdfPageSettled corrects offsets when text has gone into the page object,
 * so it has to run before pdfDocumentEnd uses them. The stream's length and end, p1[0] and p1[1],
 * are not set here and must be in place by then too. pdfFrameProblems uses none of this state and
 * works from the bytes alone.
 */
#include "render/pdf_writer.h"

#include <cstring>

#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr std::size_t kFontTextSize = 2048;
// Ten bytes for the first line and seven for the second: the distance from the end of the stream
// data to object 5. It must match what pdfDocumentEnd emits first.
constexpr std::int32_t kEndStreamLength = 17;  // "endstream\rendobj\r"

std::int32_t offset(const OutputSink* s) {
    return s ? static_cast<std::int32_t>(s->position()) : 0;
}

// "%010d" of a non-negative offset.
std::string tenDigits(std::int64_t v) {
    std::string digits = formatInt(v);
    // 1234 becomes 0000001234. With the ten-byte tail this makes the 20-byte entry that the table
    // format requires.
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    return digits;
}

}  // namespace

char* fontDefinitionsPDF(char* text) {
    if (ds.textAsFont == 1) {
        emit("/Font <<");
        emit(" >>\r");
    }
    // Clears all 2048 bytes, so a caller's buffer must be at least that large; null skips only the
    // clearing.
    if (text) std::memset(text, 0, kFontTextSize);
    return text;
}

void pdfDocumentStart(OutputSink* stream) {
    // Taken before the leading CR of the next text, so object 1 itself begins one byte later;
    // pdfDocumentEnd adds that byte.
    rs.p1[2] = offset(stream);
    emit("\r1 0 obj\r<< /Type /Catalog\r/Pages 2 0 R\r>>\rendobj\r");
    rs.p1[3] = offset(stream);
    emit("2 0 obj\r<< /Type /Pages\r/Kids [3 0 R]\r/Count 1\r>>\rendobj\r");
    rs.p1[4] = offset(stream);
    // The page the header measured: the symbol's box grown to hold its marks.
    const PageExtent page = declaredPage();
    emit("3 0 obj\r<< /Type /Page\r/Parent 2 0 R\r/MediaBox [");
    writePageBox(page);
    emit("]\r");
    rs.gObjno = 4;
    emit(ds.textAsFont == 1 ? "/Resources << \r/Procset [ /PDF /Text ]\r"
                            : "/Resources << \r/Procset [ /PDF ]\r");
    if (isTextLineSymbol()) {
        // The text-line symbol draws its text as outlines: it needs no font.
    } else if (ds.human == 1) {
        char fonts[kFontTextSize];
        fontDefinitionsPDF(fonts);
    }
    emit(">>\r/Contents " + formatInt(4) + " 0 R\r>>\rendobj\r");
    rs.p1[5] = rs.p1[6] = offset(stream);  // the font objects' text is always empty
    // The length is a reference to object 5 because the stream's size is not known until the
    // drawing has been written.
    emit(formatInt(4) + " 0 obj\r<< /Length " + formatInt(5) + " 0 R >>\r");
    rs.gObjno = 5;
    rs.p1[7] = offset(stream);
    emit("stream\r\n");
}

// Slots 2 to 4 stay, since objects 1 to 3 begin before the inserted text. With 12 bytes inserted,
// an object 4 recorded at 300 moves to 312.
void pdfPageSettled(std::int64_t inserted) {
    // The objects after the page object start that much later.
    for (const int slot : {5, 6, 7}) rs.p1[slot] += static_cast<std::int32_t>(inserted);
}

void pdfDocumentEnd(OutputSink* stream) {
    emit("endstream\rendobj\r");
    emit(formatInt(rs.gObjno) + " 0 obj\r");
    rs.gObjno = 6;
    emit(formatInt(rs.p1[0]) + "\r");
    emit("endobj\r");
    // Read before the table is emitted, so startxref gives the position of the word "xref" itself.
    const std::int32_t xref = offset(stream);
    std::string s = "xref\r0 " + formatInt(6) + "\r";
    s += tenDigits(0) + " 65535 f \r";
    // In object order 1 to 5. Object 5 has no slot of its own: stream data ending at 5000 puts it
    // at 5017.
    for (const std::int64_t at : {std::int64_t{rs.p1[2]} + 1, std::int64_t{rs.p1[3]}, std::int64_t{rs.p1[4]},
                                  std::int64_t{rs.p1[6]}, std::int64_t{rs.p1[1]} + kEndStreamLength})
        s += tenDigits(at) + " 00000 n \r";
    s += "trailer\r<< /Size " + formatInt(6) + "\r/Root 1 0 R\r>>\rstartxref\r" + formatInt(xref) + "\r";
    emit(s);
}

std::vector<std::string> pdfFrameProblems(std::string_view pdf) {
    std::vector<std::string> problems;
    // Reads the run of digits at a position; with no digits or a failed parse it returns false and
    // leaves out unchanged.
    auto number = [&](std::size_t at, std::int64_t& out) {
        long long v = 0;
        std::size_t end = at;
        while (end < pdf.size() && isDigit(static_cast<unsigned char>(pdf[end]))) ++end;
        if (end == at || !parseInt(pdf.substr(at, end - at), v)) return false;
        out = v;
        return true;
    };
    const std::size_t sx = pdf.rfind("startxref\r");
    std::int64_t xref = -1;
    if (sx == std::string_view::npos || !number(sx + 10, xref)) {
        problems.push_back("no startxref value");
        return problems;
    }
    // The range test comes first because substr throws when its start lies beyond the end of the
    // text.
    if (xref < 0 || static_cast<std::size_t>(xref) >= pdf.size() ||
        pdf.substr(static_cast<std::size_t>(xref), 5) != "xref\r") {
        problems.push_back("startxref does not point at xref");
        return problems;
    }
    const std::string_view head = "xref\r0 6\r";
    if (pdf.substr(static_cast<std::size_t>(xref), head.size()) != head)
        problems.push_back("xref header is not \"0 6\"");
    const std::size_t entries = static_cast<std::size_t>(xref) + head.size();
    for (int obj = 0; obj < 6; ++obj) {
        // Entries have a fixed size, so object 3 is found 60 bytes after the header without
        // reading the ones before it.
        const std::size_t e = entries + 20 * static_cast<std::size_t>(obj);
        if (e + 20 > pdf.size()) {
            problems.push_back("xref table cut short");
            break;
        }
        const std::string_view entry = pdf.substr(e, 20);
        const std::string want = obj == 0 ? " 65535 f \r" : " 00000 n \r";
        std::int64_t at = -1;
        if (entry.substr(10) != want || !number(e, at)) {
            problems.push_back("xref entry " + std::to_string(obj) + " is malformed");
            continue;
        }
        if (obj == 0) continue;
        const std::string opening = std::to_string(obj) + " 0 obj\r";
        if (static_cast<std::size_t>(at) + opening.size() > pdf.size() ||
            pdf.substr(static_cast<std::size_t>(at), opening.size()) != opening)
            problems.push_back("xref entry " + std::to_string(obj) + " does not point at \"" +
                               std::to_string(obj) + " 0 obj\"");
    }
    // Cannot match inside "endstream", which is followed by CR alone. The data starts 8 bytes
    // after this match, past the keyword and its CR LF.
    const std::size_t start = pdf.find("stream\r\n");
    const std::size_t stop = pdf.find("endstream\r");
    const std::size_t five = pdf.find("5 0 obj\r");
    std::int64_t length = -1;
    if (start == std::string_view::npos || stop == std::string_view::npos || five == std::string_view::npos ||
        !number(five + 8, length) || static_cast<std::size_t>(length) != stop - (start + 8))
        problems.push_back("object 5 does not hold the stream length");
    return problems;
}

}  // namespace ludmark
