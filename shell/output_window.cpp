/*
 * Keeps a pointer to the installed output window; installing null brings the default back.
 */
#include "shell/output_window.h"

namespace ludmark {

namespace {

OutputWindow defaultWindow;
OutputWindow* installedWindow = nullptr;

}  // namespace

OutputWindow& outputWindow() { return installedWindow ? *installedWindow : defaultWindow; }
void setOutputWindow(OutputWindow* window) { installedWindow = window; }

}  // namespace ludmark
