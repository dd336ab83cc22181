/*
 * Defines the shared run state; a reset closes both files before clearing their pointers.
 */
#include "production/production_state.h"

namespace ludmark {

ProductionState ps;

void resetProductionState() {
    if (ps.vimportRef != nullptr) std::fclose(ps.vimportRef);
    if (ps.vimpoRef2 != nullptr) std::fclose(ps.vimpoRef2);
    ps = ProductionState{};
}

}  // namespace ludmark
