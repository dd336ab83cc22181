// Placeholder until this family's encoder exists: refuses every build with a message.
// Delete this file when the real encoder file is added.
#include "symbology/core/encoders.h"
#include "symbology/core/not_built.h"

namespace ludmark {

int doDataMatrixCode(char* /*text*/, std::int64_t /*length*/) { return notBuiltYet("doDataMatrixCode"); }

}  // namespace ludmark
