// Temporary: the answer of an encoder that is not written yet.
#pragma once
#include <string_view>

namespace ludmark {
// Shows "<name>: this code type cannot be built yet" and returns 1.
int notBuiltYet(std::string_view encoderName);
}  // namespace ludmark
