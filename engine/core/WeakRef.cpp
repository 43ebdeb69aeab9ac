/*
 * Holds one clone-fixups pointer per thread.
 */
#include "engine/core/WeakRef.h"

namespace engine::detail {

// Returned by reference so callers can set it.
CloneFixups*& CurrentCloneFixups() {
    thread_local CloneFixups* current = nullptr;
    return current;
}

}  // namespace engine::detail
