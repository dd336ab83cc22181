#include "app/process_state.h"

#include "production/production_state.h"
#include "render/render_state.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "verify/verifier_state.h"

namespace ludmark {

void resetProcessState() {
    // The store first: the design's reset keeps its records, which it does not own.
    resetLabelStore();
    resetDesignStateToStartValues();
    resetRenderState();
    resetProductionState();
    resetVerifierState();
}

}  // namespace ludmark
