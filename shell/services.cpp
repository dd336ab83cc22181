/*
 * Holds the installed record by value: an install replaces it whole, null pointers included.
 */
#include "shell/services.h"

namespace ludmark {

namespace {
ShellServices installed;
}  // namespace

const ShellServices& shellServices() {
    return installed;
}

void installShellServices(const ShellServices& services) {
    installed = services;
}

}  // namespace ludmark
