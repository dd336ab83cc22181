// Bar paths from an EPS (or PostScript, PJL or PDF) file that this program
// exported: the filled
// rectangles between the "%%Barcode: Barcode" and "%%Barcode: End Data"
// comments, each written as "x0 y0 m", four "x y L" lines and "f".  Each
// rectangle becomes a bar width, each gap between rectangles a space width.
// The line operator is "L", in a PDF file (its content stream, written
// uncompressed) "l"; the Type 3 form ("rlineto") gives no bars.  A corner
// whose number the file's format does not take (PostScript number syntax, in
// a PDF file PDF's, which has no exponent), a line in a corner's place that
// is none, or a bar that is not a rectangle fails, the report naming the bar
// (and the corner and token) before "Paths are not a valid barcode (FAIL)".
// Every export
// ends in a "%%EOF" line: a file without one was cut short and is not read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace ludmark {

// Bytes of the line buffer: a line holds at most 255 characters.
inline constexpr std::size_t kLineBufferSize = 256;

// Reads one line into buffer (size + 1 bytes at least) and returns buffer.
// Byte by byte, at most size bytes a call: a line feed is dropped, a carriage
// return ends the line and is dropped, the end of the file ends it, and so
// does a byte 0xFF, after which the file reads as ended.  When the file ends
// before any byte of the line was kept, *endFlag becomes 1 and the buffer is
// empty.
char* fgetsEOL(char* buffer, std::int32_t size, std::FILE* file, std::int32_t* endFlag);

// Opens the file at path for reading when it is a regular file (after any
// links); null for anything else (a FIFO, a device, a folder), which would
// never end or never begin, and for a path of kPathSize bytes or more.  The
// open itself never waits.
std::FILE* openInputFile(const char* path);

// Whether a line of the file (CR, LF or CR LF ended) is "%%EOF", the end
// marker every vector export of this program writes; false when the file
// cannot be opened.  The FILE form reads from the start and rewinds.
bool hasEndMarker(const char* path);
bool hasEndMarker(std::FILE* file);
// Whether a line of the file (CR, LF or CR LF ended) is `wanted`, read from
// where the file stands; the file is rewound after.
bool hasLine(std::FILE* file, std::string_view wanted);

// Verifies the EPS file at path (NUL-terminated) inside the run frame.  An
// empty path does nothing else; any other path leaves a report, its result
// or "Paths are not a valid barcode (FAIL)" when the file cannot be read (or
// is not a regular file), has no end marker, or holds no complete barcode.
void extractPathsFromEPS(const char* path);

}  // namespace ludmark
