// Placeholder until this family's encoder exists: refuses every build with a message.
// Delete this file when the real encoder file is added.
#include "symbology/core/encoders.h"
#include "symbology/core/not_built.h"

namespace ludmark {

int MakeAztec(const char* /*text*/, std::int64_t /*length*/, int /*kind*/) { return notBuiltYet("MakeAztec"); }
int MakeCodeOne(const char* /*text*/, std::int64_t /*length*/, int /*kind*/) { return notBuiltYet("MakeCodeOne"); }
int MakeMicroQR(const char* /*text*/, std::int64_t /*length*/, int /*kind*/) { return notBuiltYet("MakeMicroQR"); }

}  // namespace ludmark
