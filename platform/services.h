// The platform's replaceable services as one record.  The application installs
// them, with those of the layers above, through setServices (app/services.h);
// a member left null means the headless default of that service.
#pragma once

namespace ludmark::platform {

class Prompter;
class ControlRegistry;
class SystemServices;
class FontService;
class Clipboard;
class Diagnostics;

// Not owned: each stays alive while it is installed.
struct PlatformServices {
    Prompter* prompter = nullptr;              // prompter(): else messages on stderr
    ControlRegistry* controls = nullptr;       // controls(): else the process's own registry
    SystemServices* systemServices = nullptr;  // systemServices(): else the real clock, no keys, no beep
    FontService* fonts = nullptr;              // fonts(): else the process's own font service
    Clipboard* clipboard = nullptr;            // clipboard(): else none
    Diagnostics* diagnostics = nullptr;        // diagnostics(): else notes on stderr
};

// The platform services installed now.
const PlatformServices& platformServices();
// Installs the platform part of the services.  setServices (app/services.h)
// calls it; a layer below the application that stands in for one of these
// services for a moment installs a changed copy and puts the record back.
void installPlatformServices(const PlatformServices& services);

}  // namespace ludmark::platform
