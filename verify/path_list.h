// The path list a host plug-in writes for a barcode placed in a document
// (the verification data file), read into bar and space widths.
//
// Text in CR-ended lines (a line feed is ignored), at most 255 characters a
// line; numbers are decimals with a point, read in millionths:
//
//   Tidewell Barcode Verification Data
//   Paths:30                                  a label, a colon, the path count N
//   0                                         path header: the path number first
//   points:5 filled not stroked: C M Y K opacity:1.000000
//   12.500000 10.000000                       one line per point, in points
//   ...                                       (after a path: an empty line and up
//                                              to five points give the external box)
//
// A path is a bar when it has 4 or 5 points, is filled, dark (black or cyan
// above 0.59, opacity at least 0.59) and a rectangle; white paths are passed
// over.  A stroked path, a light path that is not the last one, or a
// malformed line gives the run's failure line instead of a measurement.
#pragma once

namespace ludmark {

inline constexpr const char* kVerificationDataHeader = "Tidewell Barcode Verification Data";

// Verifies the path list at path (NUL-terminated) inside the run frame.  An
// empty path does nothing else; a file that cannot be read (or is not a
// regular file) gives the report "File is not valid verification file".
void extractPathsFromVerFiles(const char* path);

}  // namespace ludmark
