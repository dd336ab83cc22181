// Runs a test under another locale, as the windows will run under the user's:
// the C library's (printf, strtod) and the C++ streams' global locale both
// follow it, and both go back to "C" when the object goes.
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace ludmark::test {

// German writes "10,5" and groups thousands with '.'.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

class ScopedLocale {
   public:
    explicit ScopedLocale(const std::string& name) {
        try {
            std::locale::global(std::locale(name));  // sets the C library's locale too
            ok_ = true;
        } catch (const std::runtime_error&) {
            ok_ = false;  // not installed (scripts/setup.sh generates it)
        }
    }
    ~ScopedLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    // False when the locale is not installed: the caller skips.
    bool ok() const { return ok_; }

   private:
    bool ok_ = false;
};

}  // namespace ludmark::test
