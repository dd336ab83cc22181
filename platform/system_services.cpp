/*
 * Reads the real clock, and picks at each call the installed services or a shared headless object
 * built on first use.
 */
#include "platform/system_services.h"

#include <ctime>

#include "platform/services.h"

namespace ludmark::platform {

std::int64_t SystemServices::now() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

SystemServices& systemServices() {
    static SystemServices headless;
    SystemServices* installed = platformServices().systemServices;
    return installed ? *installed : headless;
}

}  // namespace ludmark::platform
