// How a change of the design made by a menu command or a loaded record
// reaches the main window: the full mirror of the design into the controls,
// the add-on area switch, the inspector page, the colour wells.  The windows
// install their own ScreenMirror; headless (the command line, tests) the
// default keeps the parts that change the design itself (the data lengths,
// the display name, the line width) and writes the few fields it knows through
// the field shims, which do nothing without controls.
#pragma once

#include <cstdint>

namespace ludmark {

class ScreenMirror {
   public:
    virtual ~ScreenMirror() = default;
    // Shows the whole design; mode 0 also shows the code type's display name
    // (GetCodeActualText), any other mode leaves the title the caller set.
    virtual void screenLoadDefaults(std::int64_t mode);
    // The entry page's add-on area: 1 Data Matrix size, 2 and 3 error
    // correction, 4 DataBar columns, any other value the plain add-on field.
    virtual void TESet2DPopup(std::int32_t mode) { (void)mode; }
    // Selects page n of the main window's inspector.
    virtual void tabSelect(std::int32_t n) { (void)n; }
};

// The mirror in use: the one installed (ProductionServices::screenMirror,
// production/services.h), else the headless default.
ScreenMirror& screenMirror();

// Shorthands of the mirror in use.
void screenLoadDefaults(std::int64_t mode);
void TESet2DPopup(std::int32_t mode);
void tabSelect(std::int32_t n);
// The colour well and the CMYK fields of the bar (0) or background (1) colour.
void setColourBox(std::int32_t which);
void setColourItems(std::int32_t which);
// line and gline take size; fields 255031 and 255050 show it ("%0.2f"); the
// label item is stored (group 12).
void doLineSize(double size);
// The add-on area mode of a code type: 1 for Data Matrix (38), 2 QR Code
// (40), 3 Micro QR (45), 4 GS1 DataBar variant 7, 0 for the other DataBar
// variants (no change), -1 for every other type.
std::int32_t addOnAreaMode(std::int32_t code, std::int32_t variation1);

}  // namespace ludmark
