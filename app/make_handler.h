// The make event: saves the design, applies the event's properties, makes and
// exports the code (or every code of the import run the event sets up), then
// puts the design back.  The command line `ludmark make` builds the event.
#pragma once

#include "production/batch_run.h"
#include "production/make_event.h"

namespace ludmark {

// Runs one make event as one unit: save, set, apply, make, restore.  Sends no
// reply.  report (when given) learns what was built and written.
void handleMakeEvent(const MakeEvent& event, RunReport* report = nullptr);

}  // namespace ludmark
