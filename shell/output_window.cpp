#include "shell/output_window.h"

#include "shell/services.h"

namespace ludmark {

namespace {

OutputWindow defaultWindow;

}  // namespace

OutputWindow& outputWindow() {
    OutputWindow* installed = shellServices().outputWindow;
    return installed ? *installed : defaultWindow;
}

}  // namespace ludmark
