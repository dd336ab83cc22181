/*
 * Keeps one shared record of service pointers, which installing overwrites whole, nulls included.
 */
#include "production/services.h"

namespace ludmark {

namespace {
ProductionServices installed;
}  // namespace

// The reference stays valid, and later installs show through it.
const ProductionServices& productionServices() {
    return installed;
}

void installProductionServices(const ProductionServices& services) {
    installed = services;
}

}  // namespace ludmark
