// The GS1 DataBar coupon form's logic (code type 37, variant 7): typing
// limits, the Create button's enable rule and the data string of AI 8110
// (a chain of numeric fields with length digits), as pure functions over the
// form's fields; and the glue the form window calls (it reads the fields
// through the coupon item numbers 256001..256024).
//
// Data string: the text of 256001 (the AI), the company prefix's length digit
// (length - 6) and the prefix, the offer code, the save value's length digit
// and value, the purchase requirement's length digit and value, its code
// digit and family code; then the optional sections 1, 2, 3, 4, 5, 6 and 9,
// each added whole while the string holds at most 70 characters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark {

inline constexpr std::uint32_t kCouponFirstItem = 256001;
inline constexpr std::uint32_t kCouponLastItem = 256024;
inline constexpr std::size_t kCouponMaxLength = 70;
inline constexpr std::string_view kCouponTitle = "Databar Coupon Code";

// The form's content: the text of each text field and the title of each
// pop-up's chosen item, by item number (a number outside the form reads "").
class CouponFields {
   public:
    const std::string& operator[](std::uint32_t item) const;
    void set(std::uint32_t item, std::string text);

   private:
    std::array<std::string, kCouponLastItem - kCouponFirstItem + 1> items_;
};

// The typing limit of an item in characters; 0 for none (256001, the pop-ups).
std::size_t couponTypingLimit(std::uint32_t item);

// A text typed into an item, cut to its limit; beep when it was cut.
struct CouponTyping {
    std::string text;
    bool beep = false;
};
CouponTyping couponLimitTyping(std::uint32_t item, std::string_view text);

// Create is enabled exactly when 256001 holds 4 characters, the company prefix
// at least 6, the offer code 6, the save value at least 2, the purchase
// requirement at least 1, 256006 a chosen digit and the family code 3.
bool couponCreateEnabled(const CouponFields& fields);

// Something the form shows: a message (title "Alert") or an alert sheet
// (title "Databar Coupon Code").
struct CouponNotice {
    std::string title;
    std::string text;
    friend bool operator==(const CouponNotice&, const CouponNotice&) = default;
};

struct CouponData {
    std::string data;  // empty (or too short to be a code) when refused
    std::vector<CouponNotice> notices;
};

// Assembles the data string.  A company prefix below 6 digits or an offer
// code below 6 refuses the coupon (the string then stays too short to make a
// code); so does any required field whose length digit would not be a digit.
// An optional section whose length digit would not be one (a serial number
// below 6 or above 15 digits, a retailer prefix above 12) is left out with a
// message; a second or third company prefix that cannot be written becomes
// "9".  A string over 70 characters is refused with an alert: empty data.
CouponData ProcessCouponCode(const CouponFields& fields);

// Segments per row of the DataBar Expanded Stacked symbol for a string of
// length characters: "8" below 40, "10" below 60, else "12".
std::string couponSegments(std::size_t length);

// The Create button: the "Required sections complete" alert, then the data.
// accepted (more than 15 characters): the code field gets data and the add-on
// field segments, and the code is generated.
struct CouponCreation {
    bool accepted = false;
    std::string data;
    std::string segments;
    std::vector<CouponNotice> notices;
};
CouponCreation couponCreate(const CouponFields& fields);

// --- Glue for the form window --------------------------------------------------

// The form's fields as its controls hold them (each read with at most 255 bytes).
CouponFields readCouponFields();
// After a change of item's text: cuts it to its limit (with the beep).
// Returns whether Create is now enabled.
bool couponTextDidChange(std::uint32_t item);
// The Create button, which ends in Generate, is app/generate.h.

// --- The coupon type chosen from a menu ------------------------------------------

// Choosing the coupon type from a menu opens the form over the design as it
// is.  The change of type waits for the form: Create makes it before the data
// goes into the fields; Cancel (Escape, or the form closed) forgets it, so a
// cancelled choice leaves the design and the main window as they were.
enum class CouponTypeChange : std::uint8_t {
    None,     // nothing chosen yet
    Held,     // chosen, the form not yet ended
    Made,     // made by Create (or at once, without a form to show)
    Dropped,  // the form ended without a code
};
// Holds the change of type of a menu choice (replacing one still held).
void holdCouponTypeChange(std::function<void()> change);
// Makes the held change, once; nothing when none is held.
void makeCouponTypeChange();
// Forgets the held change; nothing when none is held.
void dropCouponTypeChange();
// What became of the change held last.
CouponTypeChange couponTypeChange();

}  // namespace ludmark
