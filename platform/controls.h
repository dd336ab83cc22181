// The controls of the main window and of the coupon form, reached by their
// dialog item number.  The windows register each control under its pane and
// outlet; the number table below says which outlet a number stands for, so
// two numbers can reach one control (14 and 513, 102 and 1021).  Headless no
// control is registered and every look-up gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludmark::platform {

using DialogItemNumber = std::uint32_t;

enum class ControlKind { PopUp, Label, Button, Field, CouponText };

enum class Pane {
    EntryScreen,
    OptionsScreen,
    TextScreen,
    LinesScreen,
    ColourScreen,
    SerialScreen,
    ImportScreen,
    CouponWin
};

// A range of a control's text in bytes of its UTF-8 form, start <= end.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;
};

// One control as the core sees it.  Texts are UTF-8; ranges are byte offsets
// into that UTF-8 text (the same unit as a text's length), so the windows
// convert from their own character positions.
class Control {
   public:
    virtual ~Control() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view utf8) = 0;
    // The shown title: a pop-up's chosen item, a button's title (else the text).
    virtual std::string title() const = 0;
    // For a pop-up, selects the item of that title.
    virtual void setTitle(std::string_view utf8) = 0;
    virtual TextRange selection() const = 0;
    virtual void setSelection(TextRange range) = 0;
    // Replaces the selected range by utf8 and leaves the insertion point after it.
    virtual void replaceSelection(std::string_view utf8) = 0;
    // A pop-up's items, replaced as a whole (menuWithArray).
    virtual void setItems(std::span<const std::string> titles) { (void)titles; }
    virtual bool enabled() const { return true; }
    virtual void setEnabled(bool on) { (void)on; }
};

// One row of the number table.
struct ItemEntry {
    DialogItemNumber number;
    Pane pane;
    std::string_view outlet;
    ControlKind kind;
};

// The row for a number of the main window or coupon form; nullptr for any other.
const ItemEntry* itemEntry(DialogItemNumber number);
// Every row, main window first, then the coupon form 256001..256024.
std::span<const ItemEntry> itemTable();

// Controls by pane and outlet, set by the window layouts.  Controls are not owned:
// a control removes itself (remove) before it goes away.
class ControlRegistry {
   public:
    void add(Pane pane, std::string_view outlet, Control& control);
    // Registers the control of the outlet the number stands for; false for a number without one.
    bool add(DialogItemNumber number, Control& control);
    void remove(const Control& control);
    void clear() { controls_.clear(); }

    Control* find(Pane pane, std::string_view outlet) const;
    // Any number of both tables (getField).
    Control* field(DialogItemNumber number) const;
    // Only the coupon numbers 256001..256024 (getFieldCoupon).
    Control* couponField(DialogItemNumber number) const;

   private:
    std::map<std::pair<Pane, std::string>, Control*> controls_;
};

// The registry in use: the one installed (PlatformServices::controls,
// platform/services.h), else the process's own, empty until controls register.
ControlRegistry& controls();
// The process's own registry, the one controls() gives when none is installed.
ControlRegistry& defaultControls();

}  // namespace ludmark::platform
