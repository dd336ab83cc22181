#include "symbology/core/design_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

namespace ludmark {

// Its start values are constants: the record is ready before any code runs.
// Owning nothing, it can be built again in place.
static_assert(std::is_trivially_destructible_v<DesignState>);
constinit DesignState ds;

void resetDesignStateToStartValues() {
    // The label items belong to the label store (its sheet record keeps their
    // count and it frees them): a reset of the design keeps them instead of
    // dropping the only pointers to them.
    LabelItem* items[kLabelSlots];
    std::copy(std::begin(ds.labelParts), std::end(ds.labelParts), items);
    const LabelSheet sheet = ds.labelBack;
    const PageLayout layout = ds.labelBack3;
    // Built again in place: no second record of this size to fill and copy.
    std::construct_at(&ds);
    std::copy(std::begin(items), std::end(items), ds.labelParts);
    ds.labelBack = sheet;
    ds.labelBack3 = layout;
}

std::string typeNameAsChosen(std::string_view fallback) {
    for (const char* name : {ds.typeChosen, ds.TeF}) {
        const std::string_view text(name, strnlen(name, kTextSize));
        if (!text.empty()) return std::string(text);
    }
    return std::string(fallback);
}

}  // namespace ludmark
