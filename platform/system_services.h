// The little the core asks of the running system beyond files: the keyboard's
// modifier state, the beep and the clock.  Headless: no modifier held, a
// silent beep, the real clock.  The windows and tests install their own.
#pragma once

#include <cstdint>

namespace ludmark::platform {

// Modifier keys as bits.  Caps Lock and Num Lock are locks, not held keys.
enum ModifierBits : unsigned {
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,
    kMeta = 1u << 3,
    kCapsLock = 1u << 4,
    kNumLock = 1u << 5,
};

// True when Shift, Control, Alt or Meta is among the bits; the locks never count.
constexpr bool anyModifierHeld(unsigned bits) {
    return (bits & (kShift | kControl | kAlt | kMeta)) != 0;
}

class SystemServices {
   public:
    virtual ~SystemServices() = default;
    // The modifier keys held at this moment (ModifierBits).
    virtual unsigned modifiers() const { return 0; }
    virtual void beep() {}
    // Seconds since 1970.
    virtual std::int64_t now() const;
};

// The services in use: the ones installed (PlatformServices::systemServices,
// platform/services.h), else the headless defaults.
SystemServices& systemServices();

}  // namespace ludmark::platform
