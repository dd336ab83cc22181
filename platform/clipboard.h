// The general clipboard.  The windows install a back end (plain text plus
// rich text naming the font); tests install a recording one.  Without a
// display nothing is installed: a program that exits would take its clipboard
// with it, so the caller refuses the copy and says so instead of losing it.
#pragma once

#include <string>

namespace ludmark::platform {

// One styled text: the same font, size and paragraph style over all of it.
struct StyledText {
    std::string text;  // UTF-8; lines are separated by CR
    std::string fontName;
    double pointSize = 12.0;
    bool leftAligned = true;
    double lineSpacing = 0.0;
};

// The text as RTF: the font in the font table, the size, left alignment and
// the line spacing; each CR ends a paragraph; characters beyond ASCII as \uN.
std::string richTextOf(const StyledText& styled);

class Clipboard {
   public:
    virtual ~Clipboard() = default;
    // Empties the clipboard, then puts the text on it as one item.
    virtual void replaceWith(const StyledText& styled) = 0;
};

// The clipboard installed, or nullptr when there is none (no display).
Clipboard* clipboard();
// Installs a clipboard (not owned); nullptr removes it.
void setClipboard(Clipboard* backEnd);

// Installs a clipboard for the lifetime of this object, then restores the previous one.
class ScopedClipboard {
   public:
    explicit ScopedClipboard(Clipboard& backEnd) : previous_(clipboard()) { setClipboard(&backEnd); }
    ~ScopedClipboard() { setClipboard(previous_); }
    ScopedClipboard(const ScopedClipboard&) = delete;
    ScopedClipboard& operator=(const ScopedClipboard&) = delete;

   private:
    Clipboard* previous_;
};

}  // namespace ludmark::platform
