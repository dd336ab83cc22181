// Placeholder until this family's encoder exists: refuses every build with a message.
// Delete this file when the real encoder file is added.
#include "symbology/core/encoders.h"
#include "symbology/core/not_built.h"

namespace ludmark {

int CodaBlock(char* /*text*/) { return notBuiltYet("CodaBlock"); }

}  // namespace ludmark
