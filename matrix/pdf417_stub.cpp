// Placeholder until this family's encoder exists: refuses every build with a message.
// Delete this file when the real encoder file is added.
#include "symbology/core/encoders.h"
#include "symbology/core/not_built.h"

namespace ludmark {

int Barcode2D_CreatePDF() { return notBuiltYet("Barcode2D_CreatePDF"); }
int Barcode2D_CreatePDFByteCompaction() { return notBuiltYet("Barcode2D_CreatePDFByteCompaction"); }
int Barcode2D_CreatePDFTruncated() { return notBuiltYet("Barcode2D_CreatePDFTruncated"); }

}  // namespace ludmark
