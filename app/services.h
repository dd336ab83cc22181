// Every replaceable service of the program as one record, installed at once.
// The windows install theirs with setServices when they start; tests install
// theirs with ScopedServices.  A member left null means that service's
// headless default, so `Services{}` is the command line's set.
//
// Each layer keeps its own part of the record (platform/services.h,
// shell/services.h, render/services.h, production/services.h,
// verify/services.h), since a lower layer never names the services of a
// higher one; this record joins the parts:
//
//   platform    prompter, controls, systemServices, fonts, clipboard, diagnostics
//   shell       outputWindow
//   render      buildActions, exportServices
//   production  answerActions, progressGauge, mainMenu, screenMirror
//   verify      verifierServices
#pragma once

#include "platform/services.h"
#include "production/services.h"
#include "render/services.h"
#include "shell/services.h"
#include "verify/services.h"

namespace ludmark {

// Not owned: each service stays alive while it is installed.
struct Services : platform::PlatformServices,
                  ShellServices,
                  RenderServices,
                  ProductionServices,
                  VerifyServices {};

// The services installed now (null members: the headless defaults in use).
Services installedServices();
// Installs every service at once: each layer's part, in one step.
void setServices(const Services& services);

// Installs `services` for the lifetime of this object, then puts back the
// whole record that was installed before.  To change one service, start from
// installedServices():
//     Services s = installedServices();
//     s.prompter = &scripted;
//     ScopedServices use(s);
class ScopedServices {
   public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

   private:
    Services previous_;
};

}  // namespace ludmark
