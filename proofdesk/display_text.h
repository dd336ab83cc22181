// Stored texts to screen text. The plug-ins store bytes: a report's data line may
// carry character codes above 127 that are no UTF-8, so bytes that do not form
// UTF-8 are shown as Latin-1 characters instead of being lost.
#pragma once

#include <QString>
#include <string_view>

namespace proofdesk {

// Valid UTF-8 sequences as their characters, every other byte as its Latin-1
// character; CR LF and lone CR become line breaks.
QString displayText(std::string_view bytes);

}  // namespace proofdesk
