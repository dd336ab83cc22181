/*
 * Keeps one process-wide record of service pointers, replaced whole and read by reference.
 */
#include "verify/services.h"

namespace ludmark {

namespace {
VerifyServices installed;
}  // namespace

const VerifyServices& verifyServices() {
    return installed;
}

void installVerifyServices(const VerifyServices& services) {
    installed = services;
}

}  // namespace ludmark
