#include "platform/diagnostics.h"

#include <iostream>

namespace ludmark::platform {

void diagnostic(std::string_view text) {
    std::cerr << text << '\n';
    std::cerr.flush();
}

}  // namespace ludmark::platform
