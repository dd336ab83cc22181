/*
 * Keeps one shared record, overwritten whole on install, so references handed out earlier see the
 * new pointers.
 */
#include "render/services.h"

namespace ludmark {

namespace {
RenderServices installed;
}  // namespace

const RenderServices& renderServices() {
    return installed;
}

void installRenderServices(const RenderServices& services) {
    installed = services;
}

}  // namespace ludmark
