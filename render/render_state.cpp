#include "render/render_state.h"

namespace ludmark {

RenderState rs;

void resetRenderState() {
    rs = RenderState{};
}

}  // namespace ludmark
