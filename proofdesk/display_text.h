// Stored texts to screen text. The plug-ins store bytes: a report's data line may
// carry character codes above 127 that are no UTF-8, so bytes that do not form
// UTF-8 are shown as Latin-1 characters instead of being lost.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace proofdesk {

// Valid UTF-8 sequences as their characters, every other byte as its Latin-1
// character; CR LF and lone CR become line breaks.
QString displayText(std::string_view bytes);

// Values longer than this many characters are cut where they are shown: a
// label or a list cell holds a few dozen, and the text layout of a line of
// millions is slow and unsafe.
inline constexpr qsizetype kShownCharacters = 256;

// The text as a control shows it: its first maxCharacters characters and "…"
// when it is longer, or when it is the start of a value cut before (cut).
QString shownCut(const QString& text, bool cut, qsizetype maxCharacters = kShownCharacters);

// A size in bytes as a person writes it, in decimal units with one decimal at
// most: "512 bytes", "65.5 KB", "200 MB", "2 GB".  Locale-free.
std::string byteSize(std::uint64_t bytes);

}  // namespace proofdesk
