#include "platform/diagnostics.h"

#include <iostream>

#include "platform/services.h"

namespace ludmark::platform {

namespace {

class StandardError final : public Diagnostics {
   public:
    void note(std::string_view text) override {
        std::cerr << text << '\n';
        std::cerr.flush();
    }
};

}  // namespace

Diagnostics& diagnostics() {
    static StandardError standardError;
    Diagnostics* installed = platformServices().diagnostics;
    return installed ? *installed : standardError;
}

void diagnostic(std::string_view text) {
    diagnostics().note(text);
}

}  // namespace ludmark::platform
