// Placeholder until this family's encoder exists: refuses every build with a message.
// Delete this file when the real encoder file is added.
#include "symbology/core/encoders.h"
#include "symbology/core/not_built.h"

namespace ludmark {

int QRencodeData(const unsigned char* /*data*/, std::int64_t /*length*/, int /*level*/, int /*version*/, int /*extend*/, int /*mask*/) { return notBuiltYet("QRencodeData"); }

}  // namespace ludmark
