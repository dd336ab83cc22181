// The drawing layer's replaceable services as a record, installed with the
// others through setServices (app/services.h); null means the default.
#pragma once

namespace ludmark {

class BuildActions;
class ExportServices;

// Not owned: each stays alive while it is installed.
struct RenderServices {
    BuildActions* buildActions = nullptr;      // buildActions(): else Generate's single code
    ExportServices* exportServices = nullptr;  // exportServices(): else the real raster and clipboard writers
};

// The render services installed now.
const RenderServices& renderServices();
// Installs the render part of the services (setServices calls it).
void installRenderServices(const RenderServices& services);

}  // namespace ludmark
