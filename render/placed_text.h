// Where every character and string of a symbol's text is put on the page:
// each goes through these, which write the Type 3 dialect's held "Fill" for
// the bars first, log what is placed for the tests and tell its ink to whoever
// gathers it (the page, the H gauges' room).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace ludmark {

// drawFontOutlineString with logging.  Returns 0.
int placeString(const char* font, const char* text, std::int32_t count, double size, double x, double y);

// Draws one character through getCharacterOut (getCharacterOut2 when squared)
// at size (the SetDrawTxtSize argument in force) and logs it.  Returns the
// writer's advance override (0 for none).
std::int32_t placeCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                            bool squared);
// The same for a character of text that shows itself (the data line of a
// matrix or ITF symbol, a literal header): getTextCharacterOut in place of
// the glyph-code writers (ownAdvances: see textCharacterPlan).
std::int32_t placeTextCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                                bool squared, bool ownAdvances = false);
// The same for a character that may lie beyond ASCII (wideTextCharacterPlan);
// the placement log sees such a character as byte 0.
std::int32_t placeWideTextCharacter(char32_t character, std::int64_t x, std::int64_t y, std::int32_t size,
                                    bool squared, bool ownAdvances = false);

// Type 3 dialect: while held, the next character or string first writes
// "Fill" for the bar paths before it (see fillType3Bars).
void holdType3Bars(bool held);
// Writes the held "Fill", if any, and lets it go: the writers of a line
// planned before it is drawn call it before their first outline.
void releaseType3Bars();

// While one is alive, the writers lay their characters and strings out and
// gather their ink into *ink, drawing, logging and telling nothing: a line
// that stands by the ink of the line over it learns where its own ink would
// stand before it is drawn.  The header's ink the frame keeps clear of is
// that of the header drawn: a header laid out here leaves it as it was.
class LayOutOnly {
   public:
    explicit LayOutOnly(std::optional<platform::Bounds>* ink);
    ~LayOutOnly();
    LayOutOnly(const LayOutOnly&) = delete;
    LayOutOnly& operator=(const LayOutOnly&) = delete;

   private:
    std::optional<platform::Bounds>* keptInk_;
    std::vector<platform::Bounds>* keptTextInk_;
    bool keptOnly_;
    std::optional<double> keptHeaderLeft_, keptHeaderRight_;
};

// While one is alive, what the writers place is drawn and gathers into no
// ink setPlacedInk or a LayOutOnly asked for; both are back as they were
// after it: a symbol drawn into memory in the middle of a layout is no part
// of it.
class PlacedTextSetAside {
   public:
    PlacedTextSetAside();
    ~PlacedTextSetAside();
    PlacedTextSetAside(const PlacedTextSetAside&) = delete;
    PlacedTextSetAside& operator=(const PlacedTextSetAside&) = delete;

   private:
    std::optional<platform::Bounds>* keptInk_;
    bool keptOnly_;
};

// --- Test seam --------------------------------------------------------------

// One built-in character as it was placed: its byte, the position handed to
// the character writer (1/100000 point) and the text size argument in force.
struct PlacedCharacter {
    unsigned char ch = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int32_t size = 0;
};
// While set, every character placed by the text writers is appended to
// *log; null switches it off.
void setPlacementLog(std::vector<PlacedCharacter>* log);

// One font outline string as it was placed: its text, font, the size
// argument (tenths of a point) and the x, y handed to drawFontOutlineString.
struct PlacedString {
    std::string text;
    std::string font;
    double size = 0.0;
    double x = 0.0;
    double y = 0.0;
};
// While set, every font outline string drawn by the text writers is
// appended to *log; null switches it off.
void setStringLog(std::vector<PlacedString>* log);

// While set, the ink of every character and string placed by the text
// writers (as its writer draws it, from the outline's numbers) is gathered
// into *ink; null switches it off.
void setPlacedInk(std::optional<platform::Bounds>* ink);

}  // namespace ludmark
