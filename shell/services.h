// The shell's replaceable service as a record, installed with the others
// through setServices (app/services.h); null means its headless default.
#pragma once

namespace ludmark {

class OutputWindow;

// Not owned: stays alive while it is installed.
struct ShellServices {
    OutputWindow* outputWindow = nullptr;  // outputWindow(): else a window never shown
};

// The shell services installed now.
const ShellServices& shellServices();
// Installs the shell part of the services (setServices calls it).
void installShellServices(const ShellServices& services);

}  // namespace ludmark
