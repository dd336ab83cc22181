// The process's state records as one: the design (ds, with the label item
// store), the drawing and export (rs), the serial and import runs (ps) and the
// verifier (vs).  The windows run one long process and the tests many designs
// in one: this puts all of it back as the program starts.
#pragma once

namespace ludmark {

// Every record to its start values: label items released, files still open
// closed (an unfinished export's temporary file removed).  The services are
// not touched (app/services.h installs them).
void resetProcessState();

}  // namespace ludmark
