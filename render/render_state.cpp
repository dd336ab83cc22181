/*
 * Holds the shared drawing record and resets it with the design symbol.
 */
#include "render/render_state.h"

#include "render/build_cycle.h"

namespace ludmark {

RenderState rs;

void resetRenderState() {
    rs = RenderState{};
    resetDesignSymbol();
}

}  // namespace ludmark
