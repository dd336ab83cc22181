/*
 * Gathers each layer's services into one record and spreads such a record back over the layers, so
 * that a scope can swap the whole set and restore it.
 */
#include "app/services.h"

namespace ludmark {

Services installedServices() {
    Services s;
    // Each cast to a base reference assigns that layer's part alone.
    static_cast<platform::PlatformServices&>(s) = platform::platformServices();
    static_cast<ShellServices&>(s) = shellServices();
    static_cast<RenderServices&>(s) = renderServices();
    static_cast<ProductionServices&>(s) = productionServices();
    static_cast<VerifyServices&>(s) = verifyServices();
    return s;
}

void setServices(const Services& services) {
    platform::installPlatformServices(services);
    installShellServices(services);
    installRenderServices(services);
    installProductionServices(services);
    installVerifyServices(services);
}

// previous_ is filled before the body installs anything; nested scopes must end in reverse order.
ScopedServices::ScopedServices(const Services& services) : previous_(installedServices()) {
    setServices(services);
}

ScopedServices::~ScopedServices() {
    setServices(previous_);
}

}  // namespace ludmark
