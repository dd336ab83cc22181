// The verifier's replaceable services as a record, installed with the others
// through setServices (app/services.h); null means the default.
#pragma once

namespace ludmark {

class VerifierServices;

// Not owned: stays alive while it is installed.
struct VerifyServices {
    VerifierServices* verifierServices = nullptr;  // verifierServices(): else the settings file, no window
};

// The verify services installed now.
const VerifyServices& verifyServices();
// Installs the verify part of the services (setServices calls it).
void installVerifyServices(const VerifyServices& services);

}  // namespace ludmark
