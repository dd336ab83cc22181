#include "symbology/core/design_state.h"

#include <memory>

namespace ludmark {

DesignState ds;

void resetDesignStateToStartValues() {
    // The record is large (the glyph buffer); build the fresh one on the heap.
    auto fresh = std::make_unique<DesignState>();
    ds = *fresh;
}

}  // namespace ludmark
