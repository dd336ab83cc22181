#include "symbology/core/design_state.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace ludmark {

DesignState ds;

void resetDesignStateToStartValues() {
    // The label items belong to the label store (its sheet record keeps their
    // count and it frees them): a reset of the design keeps them instead of
    // dropping the only pointers to them.
    LabelItem* items[kLabelSlots];
    std::copy(std::begin(ds.labelParts), std::end(ds.labelParts), items);
    const LabelSheet sheet = ds.labelBack;
    const PageLayout layout = ds.labelBack3;
    // The record is large (the glyph buffer); build the fresh one on the heap.
    auto fresh = std::make_unique<DesignState>();
    ds = *fresh;
    std::copy(std::begin(items), std::end(items), ds.labelParts);
    ds.labelBack = sheet;
    ds.labelBack3 = layout;
}

}  // namespace ludmark
