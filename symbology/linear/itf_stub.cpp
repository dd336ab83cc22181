// Placeholder until this family's encoder exists: refuses every build with a message.
// Delete this file when the real encoder file is added.
#include "symbology/core/encoders.h"
#include "symbology/core/not_built.h"

namespace ludmark {

int Intwofive() { return notBuiltYet("Intwofive"); }
int ITF6() { return notBuiltYet("ITF6"); }

}  // namespace ludmark
