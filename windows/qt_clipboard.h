// The windows' clipboard: the glyph text as plain text (lines ending in line
// feeds, as Linux programs read them) and as RTF naming the font, one item.
#pragma once

#include "platform/clipboard.h"

class QMimeData;

namespace ludmark::windows {

// The clipboard item for styled: "text/plain" and the RTF of richTextOf as
// "text/rtf" and "application/rtf".
QMimeData* clipboardItem(const platform::StyledText& styled);

class QtClipboard final : public platform::Clipboard {
   public:
    void replaceWith(const platform::StyledText& styled) override;
};

}  // namespace ludmark::windows
