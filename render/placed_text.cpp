/*
 * Puts characters and strings on the page through one sequence: release the held bar fill, log,
 * work out a plan, gather its ink, draw. File-level state decides which of these steps happen:
 * gLayOutOnly stops logging and drawing, while gPlacedInk and rs.textInk receive the ink.
 * LayOutOnly and PlacedTextSetAside switch that state for their lifetime and put back what they
 * found, so they nest as long as they end in reverse order.
 */
#include "render/placed_text.h"

#include <algorithm>
#include <cstring>

#include "render/builtin_outlines.h"
#include "render/font_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

// A LayOutOnly is alive: nothing is drawn.
bool gLayOutOnly = false;

}  // namespace

void releaseType3Bars() {
    // While only laying out, the flag stays set, so the "Fill" is still written when the text is
    // really drawn.
    if (!rs.gType3BarsHeld || gLayOutOnly) return;
    rs.gType3BarsHeld = false;
    emit("Fill\r");
}

void setPlacementLog(std::vector<PlacedCharacter>* log) {
    rs.gLog = log;
}

void setStringLog(std::vector<PlacedString>* log) {
    rs.gStringLog = log;
}

void holdType3Bars(bool held) {
    rs.gType3BarsHeld = held;
}

namespace {

// Where setPlacedInk gathers the ink of what is placed; null: nowhere.
std::optional<platform::Bounds>* gPlacedInk = nullptr;

// Two receivers: rs.textInk keeps each box separately, gPlacedInk one box widened to hold them.
void addPlacedInk(const std::optional<platform::Bounds>& b) {
    if (rs.textInk && b) rs.textInk->push_back(*b);
    if (gPlacedInk) platform::widenBounds(*gPlacedInk, b);
}

}  // namespace

void setPlacedInk(std::optional<platform::Bounds>* ink) {
    gPlacedInk = ink;
}

LayOutOnly::LayOutOnly(std::optional<platform::Bounds>* ink)
    : keptInk_(gPlacedInk),
      keptTextInk_(rs.textInk),
      keptOnly_(gLayOutOnly),
      keptHeaderLeft_(rs.headerInkLeft),
      keptHeaderRight_(rs.headerInkRight) {
    // The initialisers have already saved the old values. The header ink is saved but not cleared,
    // so layout code may overwrite it until the destructor restores it.
    gPlacedInk = ink;
    rs.textInk = nullptr;
    gLayOutOnly = true;
}

LayOutOnly::~LayOutOnly() {
    gPlacedInk = keptInk_;
    rs.textInk = keptTextInk_;
    gLayOutOnly = keptOnly_;
    rs.headerInkLeft = keptHeaderLeft_;
    rs.headerInkRight = keptHeaderRight_;
}

// Drawing works again even inside a LayOutOnly. rs.textInk is left as it stands, which is null if
// a LayOutOnly has cleared it.
PlacedTextSetAside::PlacedTextSetAside() : keptInk_(gPlacedInk), keptOnly_(gLayOutOnly) {
    gPlacedInk = nullptr;
    gLayOutOnly = false;
}

PlacedTextSetAside::~PlacedTextSetAside() {
    gPlacedInk = keptInk_;
    gLayOutOnly = keptOnly_;
}

int placeString(const char* font, const char* text, std::int32_t count, double size, double x, double y) {
    if (gLayOutOnly) {
        addPlacedInk(fontStringInk(planFontOutlineString(font, text, count, size, x, y)));
        return 0;
    }
    releaseType3Bars();
    // The copy stops at count bytes or at the first zero byte, whichever comes first; a negative
    // count logs an empty string.
    if (rs.gStringLog && text)
        rs.gStringLog->push_back(
            {std::string(text, strnlen(text, static_cast<std::size_t>(std::max(count, 0)))),
             font ? std::string(font) : std::string(), size, x, y});
    // This plan serves only the ink, so it is skipped when nobody gathers any.
    if (gPlacedInk || rs.textInk)
        addPlacedInk(fontStringInk(planFontOutlineString(font, text, count, size, x, y)));
    return drawFontOutlineString(font, text, count, size, x, y);
}

// size goes only to the log; the scale must already have been set by the caller.
std::int32_t placeCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                            bool squared) {
    releaseType3Bars();
    if (rs.gLog && !gLayOutOnly) rs.gLog->push_back({ch, x, y, size});
    // Set before the plan is made, also when only laying out, and not restored afterwards.
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = squared ? squaredCharacterPlan(ch, x, y) : characterPlan(ch, x, y);
    if (gPlacedInk || rs.textInk) addPlacedInk(characterPlanInk(plan));
    if (!gLayOutOnly) drawCharacterPlan(plan);
    // Squared characters report a fixed advance whatever the plan says, unlike placeTextCharacter,
    // which returns the plan's own in both cases.
    return squared ? 2910 : plan.advance;
}

std::int32_t placeTextCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                                bool squared, bool ownAdvances) {
    releaseType3Bars();
    if (rs.gLog && !gLayOutOnly) rs.gLog->push_back({ch, x, y, size});
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = textCharacterPlan(ch, x, y, squared, ownAdvances);
    if (gPlacedInk || rs.textInk) addPlacedInk(characterPlanInk(plan));
    // The same plan gives the ink and the drawing, so both describe the same outline.
    if (!gLayOutOnly) drawCharacterPlan(plan);
    return plan.advance;
}

std::int32_t placeWideTextCharacter(char32_t character, std::int64_t x, std::int64_t y, std::int32_t size,
                                    bool squared, bool ownAdvances) {
    releaseType3Bars();
    // Without the test, the cast would log U+0141 as byte 0x41, an "A".
    const auto logged = static_cast<unsigned char>(character < 128 ? character : 0);
    if (rs.gLog && !gLayOutOnly) rs.gLog->push_back({logged, x, y, size});
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = wideTextCharacterPlan(character, x, y, squared, ownAdvances);
    if (gPlacedInk || rs.textInk) addPlacedInk(characterPlanInk(plan));
    if (!gLayOutOnly) drawCharacterPlan(plan);
    return plan.advance;
}

}  // namespace ludmark
