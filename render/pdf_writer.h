// The PDF 1.3 frame of the vector writer's PDF dialect (ill 1115): one page
// the size of the symbol box, one content stream, six cross-reference entries:
//   0 free head, 1 catalog, 2 page tree, 3 page, 4 content stream, 5 its length.
// Lines end with CR; "stream" is followed by CR LF.  The byte offsets go into
// p1 (render/vector_writer.h) while the document is written:
//   p1[0] stream length, p1[1] end of the stream data, p1[2] the CR before
//   object 1, p1[3] object 2, p1[4] object 3, p1[5] = p1[6] object 4,
//   p1[7] the "stream" keyword.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark {

class OutputSink;

// The page's font resource entry: with textAsFont 1 the empty "/Font <<" " >>\r"
// (no font object is ever listed), else nothing.  text (2048 bytes) holds the
// font objects' text, always emptied.  Returns text.
char* fontDefinitionsPDF(char* text);
// Objects 1 to 4, up to and including "stream\r\n", through the sink (filRef).
void pdfDocumentStart(OutputSink* stream);
// The page object's MediaBox was filled in after the objects that follow it
// were written: their offsets move on by the `inserted` bytes.
void pdfPageSettled(std::int64_t inserted);
// "endstream", object 5, the cross-reference table and the trailer up to the
// startxref value (the caller ends with "%%EOF\r").
void pdfDocumentEnd(OutputSink* stream);

// What is wrong with a PDF file's frame as this writer makes it: every xref
// entry must point at its "N 0 obj", startxref at "xref", object 5 must hold
// the stream's byte count.  Empty when all holds.
std::vector<std::string> pdfFrameProblems(std::string_view pdf);

}  // namespace ludmark
