// Generate: what the Generate button (and Return in any entry field) does.
// It prepares the page, reads the entry fields of the current data page into
// the design, makes the one label item and hands the run over to the batch
// through BuildActions (render/build_cycle.h).
#pragma once

#include <cstdint>

namespace ludmark {

// Generate: prepares the page, reads the fields, makes the label item and runs
// the batch (ProcessBarcodes).  Returns 0.
std::int32_t doOKButton();
// Reads the entry fields of the current data page into the design.
void getTextData();

// What the entry fields of the windows do beyond editing.  A click into the
// import file field (255021) asks for the file; a click into the code field
// (255002) of GS1 DataBar variant 7 opens the coupon form.  True when handled.
bool entryFieldClicked(std::int32_t item);
// Return (13) in any entry field is Generate.  True when handled.
bool entryFieldKey(int key);

// The Create button of the DataBar coupon form: shows the notices, and when
// the data is accepted (production/coupon_form.h) makes a coupon type chosen
// from a menu the design's type, fills the code field (255002) and add-on field
// (255001) and generates the code.  True when the form may close.
bool CreateCodeButton();

}  // namespace ludmark
