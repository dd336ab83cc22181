#include "platform/system_services.h"

#include <ctime>

namespace ludmark::platform {

namespace {
SystemServices* installed = nullptr;
}  // namespace

std::int64_t SystemServices::now() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

SystemServices& systemServices() {
    static SystemServices headless;
    return installed ? *installed : headless;
}

void setSystemServices(SystemServices* services) {
    installed = services;
}

}  // namespace ludmark::platform
