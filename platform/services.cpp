/*
 * Holds one process-wide record; installing overwrites all its members, also for references handed
 * out earlier.
 */
#include "platform/services.h"

namespace ludmark::platform {

namespace {
PlatformServices installed;
}  // namespace

const PlatformServices& platformServices() {
    return installed;
}

void installPlatformServices(const PlatformServices& services) {
    installed = services;
}

}  // namespace ludmark::platform
