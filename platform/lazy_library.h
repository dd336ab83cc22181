// Libraries loaded on first use.  Poppler and libcurl (with the dozens of
// libraries they pull in) serve the raster export and the colour look-up
// only; linked into every program they would be mapped and relocated at each
// start, which costs more than most one-code runs do.  The programs therefore
// load them when a caller first needs them, and only from fixed places (beside
// the program or in the build tree), never from the working folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ludmark::platform {

// The handle of the shared library `soname` (as the dynamic loader finds a
// system library), loaded once; nullptr when it cannot be loaded, and then
// error (when given) says why.
void* systemLibrary(const char* soname, std::string* error = nullptr);

// The handle of one of our own modules (file name, e.g.
// "libludmark_pdf_render.so"), loaded once from beside the program, from
// ../lib/ludmark beside it, or from the build tree it was built in; nullptr
// when none of them holds it, and then error (when given) says why.
void* ownModule(const char* fileName, std::string* error = nullptr);

// Binds the entry points of our module `fileName` (ownModule) through
// bind(handle), which answers whether it found every one.  When the module
// cannot be loaded or lacks one, says "<unavailable>: <why>" on the
// diagnostics stream and answers false; the caller then keeps none of them.
bool bindOwnModule(const char* fileName, std::string_view unavailable,
                   const std::function<bool(void*)>& bind);

// The address of symbol in a handle from above; nullptr when it is missing.
void* librarySymbol(void* handle, const char* symbol);

// Sets the function pointer `to` to symbol in handle; false (and `to` null)
// when it is missing.
template <class F>
bool bindSymbol(void* handle, const char* symbol, F& to) {
    to = reinterpret_cast<F>(librarySymbol(handle, symbol));
    return to != nullptr;
}

}  // namespace ludmark::platform
