/*
 * Builds the digit string of a coupon code from the entries of a form and decides whether it can
 * become a code. readCouponFields copies the controls into CouponFields; couponCreate passes such
 * fields to an Assembler, which appends the required part and then the optional sections to one
 * string and collects notices on the way. While the user types, couponTextDidChange cuts entries
 * that are too long and tells whether the required ones are complete. Separately, one pending type
 * change is held until it is made or dropped.
 */
#include "production/coupon_form.h"

#include <optional>
#include <utility>

#include "platform/controls.h"
#include "platform/mac_roman.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"

namespace ludmark {

namespace {

constexpr std::size_t kFieldBytes = 255;  // a field is read with at most this many bytes

bool inForm(std::uint32_t item) {
    return item >= kCouponFirstItem && item <= kCouponLastItem;
}

// Characters (code points) of a UTF-8 text.
std::size_t chars(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) platform::nextUtf8(s, pos);
    return n;
}

std::string_view placeholder(std::uint32_t item) {
    switch (item) {
        case 256008:
            return "Choose an option";
        case 256010:
        case 256014:
        case 256021:
        case 256022:
        case 256023:
        case 256024:
            return "Choose An Option";
        default:
            return {};
    }
}

// The digit a pop-up stands for: the first character of its chosen title; none
// for the placeholder, an empty title or one that does not begin with a digit.
std::optional<char> choice(const CouponFields& f, std::uint32_t item) {
    const std::string& title = f[item];
    if (title.empty() || title == placeholder(item) || !isDigit(static_cast<unsigned char>(title[0])))
        return std::nullopt;
    return title[0];
}

// The one decimal digit that gives a length; none when it would not be one.
std::optional<char> lengthDigit(std::size_t length, std::size_t minus = 0) {
    // Testing length against minus first keeps the unsigned subtraction from wrapping round. With
    // minus 6, 12 characters give 6 and 15 give 9, while 5 or 16 give none.
    if (length < minus || length - minus > 9) return std::nullopt;
    return static_cast<char>('0' + (length - minus));
}

// Keeps the string built so far in s_ and the result in out_, and serves a single run. A section
// checks its required entries before it appends, so one that is left out adds nothing to s_. The
// fields are held by reference and must outlive the object.
class Assembler {
   public:
    explicit Assembler(const CouponFields& f) : f_(f) {}

    CouponData run();

   private:
    void message(std::string text) { out_.notices.push_back({"Alert", std::move(text)}); }
    // The refusal of the required part: the string so far without its first
    // character, too short to make a code.
    CouponData refuse(std::string text) {
        message(std::move(text));
        out_.data = s_.empty() ? std::string() : s_.substr(1);
        return out_;
    }
    // Counts what s_ holds already, not what the next section would add. A section may therefore
    // pass the limit; the later ones are then skipped and run clears the data at its end.
    bool room() const { return chars(s_) <= kCouponMaxLength; }
    std::string companyPrefix(std::uint32_t item, std::string_view ordinal);
    void section1();
    void section2();
    void section5();
    void section6();

    const CouponFields& f_;
    std::string s_;
    CouponData out_;
};

// A second or third company prefix: its length digit and the prefix, or "9".
std::string Assembler::companyPrefix(std::uint32_t item, std::string_view ordinal) {
    const std::string& prefix = f_[item];
    const std::size_t n = chars(prefix);
    // Eight characters give 2 followed by the prefix. None or one gives 9 without a message, other
    // wrong lengths give 9 with one, and the section that asked is still appended.
    if (n >= 6 && n <= 12) return std::string(1, *lengthDigit(n, 6)) + prefix;
    if (n >= 2 && n <= 5)
        message("Your " + std::string(ordinal) + " Company Prefix is too short (needs 6 digits) ignoring");
    if (n > 12)
        message("Your " + std::string(ordinal) + " Company Prefix is too long (12 digits at most) ignoring");
    return "9";
}

void Assembler::section1() {
    const auto rules = choice(f_, 256008), code = choice(f_, 256010);
    const std::string &requirement = f_[256009], &family = f_[256011];
    if (!rules || requirement.empty() || !code || family.empty()) return;
    const auto digit = lengthDigit(chars(requirement));
    if (!digit) return message("Your 2nd Purchase Requirement is too long ignoring");
    // With rules 0, requirement 25, code 1, family 123 and no second prefix this appends
    // 1022511239: section number, rules, length 2, the 25, code, family and the closing 9.
    s_ += '1';
    s_ += *rules;
    s_ += *digit + requirement + *code + family + companyPrefix(256012, "2nd");
}

void Assembler::section2() {
    const auto code = choice(f_, 256014);
    const std::string &requirement = f_[256013], &family = f_[256015];
    if (requirement.empty() || !code || family.empty()) return;
    const auto digit = lengthDigit(chars(requirement));
    if (!digit) return message("Your 3rd Purchase Requirement is too long ignoring");
    s_ += '2';
    s_ += *digit + requirement + *code + family + companyPrefix(256016, "3rd");
}

void Assembler::section5() {
    const std::string& serial = f_[256019];
    const std::size_t n = chars(serial);
    if (n == 0) return;
    if (n < 6) return message("Your Serial Number is too short (needs 6 digits) ignoring");
    if (n > 15) return message("Your Serial Number is too long (15 digits at most) ignoring");
    s_ += '5';
    // Lengths 6 to 15 map to 0 to 9, so lengthDigit has a value here: 12345678 is appended as 5,
    // then 2, then the serial number.
    s_ += *lengthDigit(n, 6) + serial;
}

void Assembler::section6() {
    const std::string& prefix = f_[256020];
    const std::size_t n = chars(prefix);
    if (n < 7) return;
    if (n > 12) return message("Your Retailer Company Prefix is too long (12 digits at most) ignoring");
    s_ += '6';
    s_ += *lengthDigit(n, 6) + prefix;
}

CouponData Assembler::run() {
    s_ = f_[256001];
    const std::string& prefix = f_[256002];
    const std::size_t n = chars(prefix);
    if (n < 6) return refuse("Your Company Prefix is too short (needs 7 digits) and cannot be encoded");
    if (n > 12) return refuse("Your Company Prefix is too long (12 digits at most) and cannot be encoded");
    // A prefix of six characters is preceded by 0, one of twelve by 6. The length digits further
    // down count from 0 instead: a save value of 100 is appended as 3100.
    s_ += *lengthDigit(n, 6) + prefix;
    if (chars(f_[256003]) < 6)
        return refuse("Your Offer Code is too short (needs 6 digits) and cannot be encoded");
    s_ += f_[256003];
    const auto save = lengthDigit(chars(f_[256004]));
    if (!save) return refuse("Your Save Value is too long and cannot be encoded");
    s_ += *save + f_[256004];
    const auto requirement = lengthDigit(chars(f_[256005]));
    if (!requirement) return refuse("Your Purchase Requirement is too long and cannot be encoded");
    s_ += *requirement + f_[256005];
    if (const auto code = choice(f_, 256006)) s_ += *code;
    s_ += f_[256007];

    if (room()) section1();
    if (room()) section2();
    if (room() && chars(f_[256017]) == 6) s_ += "3" + f_[256017];
    if (room() && chars(f_[256018]) == 6) s_ += "4" + f_[256018];
    if (room()) section5();
    if (room()) section6();
    if (room()) {
        const auto a = choice(f_, 256021), b = choice(f_, 256022), c = choice(f_, 256023),
                   d = choice(f_, 256024);
        if (a && b && c && d) s_ += std::string{'9', *a, *b, *c, *d};
    }
    if (!room()) {
        out_.notices.push_back(
            {std::string(kCouponTitle), "Your data is over 70 digits and cannot be encoded"});
        out_.data.clear();
        return out_;
    }
    out_.data = s_;
    return out_;
}

}  // namespace

const std::string& CouponFields::operator[](std::uint32_t item) const {
    static const std::string none;
    return inForm(item) ? items_[item - kCouponFirstItem] : none;
}

void CouponFields::set(std::uint32_t item, std::string text) {
    if (inForm(item)) items_[item - kCouponFirstItem] = std::move(text);
}

std::size_t couponTypingLimit(std::uint32_t item) {
    switch (item) {
        case 256002:
        case 256012:
        case 256016:
        case 256020:
            return 12;
        case 256003:
        case 256017:
        case 256018:
            return 6;
        case 256004:
        case 256005:
        case 256009:
        case 256013:
            return 5;
        case 256007:
        case 256011:
        case 256015:
            return 3;
        case 256019:
            return 15;
        default:
            return 0;
    }
}

CouponTyping couponLimitTyping(std::uint32_t item, std::string_view text) {
    const std::size_t limit = couponTypingLimit(item);
    if (limit == 0 || chars(text) <= limit) return {std::string(text), false};
    std::size_t pos = 0;
    // Walks over limit code points to find the byte position of the cut, so a character of several
    // bytes is not split.
    for (std::size_t n = 0; n < limit; ++n) platform::nextUtf8(text, pos);
    return {std::string(text.substr(0, pos)), true};
}

// Stricter than Assembler::run, which accepts an empty save value or a missing choice in 256006.
// Optional entries play no part.
bool couponCreateEnabled(const CouponFields& f) {
    return chars(f[256001]) == 4 && chars(f[256002]) >= 6 && chars(f[256003]) == 6 && chars(f[256004]) >= 2 &&
           chars(f[256005]) >= 1 && choice(f, 256006).has_value() && chars(f[256007]) == 3;
}

CouponData ProcessCouponCode(const CouponFields& fields) {
    return Assembler(fields).run();
}

std::string couponSegments(std::size_t length) {
    if (length < 40) return "8";
    if (length < 60) return "10";
    return "12";
}

CouponCreation couponCreate(const CouponFields& fields) {
    CouponCreation c;
    c.notices.push_back(
        {std::string(kCouponTitle),
         "Required sections complete. Any part completed optional sections will not be encoded"});
    CouponData d = ProcessCouponCode(fields);
    c.notices.insert(c.notices.end(), d.notices.begin(), d.notices.end());
    // The size is in bytes; with 15 or fewer the caller gets the notices and no data. The segments
    // are worked out before d.data is moved away.
    if (d.data.size() > 15) {
        c.accepted = true;
        c.segments = couponSegments(d.data.size());
        c.data = std::move(d.data);
    }
    return c;
}

CouponFields readCouponFields() {
    CouponFields fields;
    for (std::uint32_t item = kCouponFirstItem; item <= kCouponLastItem; ++item) {
        const platform::Control* control = getFieldCoupon(item);
        if (!control) continue;
        const platform::ItemEntry* entry = platform::itemEntry(item);
        // A pop-up is read by its title, where choice looks for the digit. An item without a
        // control stays empty, which the Assembler treats as not filled in.
        std::string value =
            entry && entry->kind == platform::ControlKind::PopUp ? control->title() : control->text();
        value.resize(platform::utf8PrefixLength(value, kFieldBytes));
        fields.set(item, std::move(value));
    }
    return fields;
}

namespace {

struct HeldChange {
    std::function<void()> change;
    CouponTypeChange state = CouponTypeChange::None;
};

// One change is shared by the whole program. It goes from Held to Made or Dropped; a new hold
// starts again at Held and replaces a change still waiting.
HeldChange& held() {
    static HeldChange h;
    return h;
}

}  // namespace

void holdCouponTypeChange(std::function<void()> change) {
    held() = {std::move(change), CouponTypeChange::Held};
}

void makeCouponTypeChange() {
    HeldChange& h = held();
    if (h.state != CouponTypeChange::Held) return;
    // The state is set and the function taken out before the call, so a change that calls back
    // here returns at once, and one that holds a new change does not have it overwritten. A
    // moved-from function has an unspecified value, hence the explicit null.
    h.state = CouponTypeChange::Made;
    const std::function<void()> change = std::move(h.change);
    h.change = nullptr;
    if (change) change();
}

void dropCouponTypeChange() {
    HeldChange& h = held();
    if (h.state != CouponTypeChange::Held) return;
    h.state = CouponTypeChange::Dropped;
    h.change = nullptr;
}

CouponTypeChange couponTypeChange() {
    return held().state;
}

bool couponTextDidChange(std::uint32_t item) {
    if (platform::Control* control = getFieldCoupon(item)) {
        const CouponTyping typed = couponLimitTyping(item, control->text());
        if (typed.beep) {
            control->setText(typed.text);
            SysBeep(1);
        }
    }
    // Reads the whole form again after the cut, so the answer goes by the corrected text. It is
    // worked out even when the item has no control.
    return couponCreateEnabled(readCouponFields());
}

}  // namespace ludmark
