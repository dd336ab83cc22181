#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <memory>

#include "dispatch/dispatcher.h"

namespace ludmark {

constinit GlyphSymbol gSymbol;

int LUDmark() {
    return LUDmark(gSymbol);
}

}  // namespace ludmark

namespace ludmark::test {

void resetTestSymbol() {
    std::construct_at(&gSymbol);
}

namespace {

// Empties the symbol before every test, so no test reads another's.
class EmptySymbolEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetTestSymbol(); }
};

[[maybe_unused]] const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EmptySymbolEachTest);
    return true;
}();

}  // namespace

}  // namespace ludmark::test
