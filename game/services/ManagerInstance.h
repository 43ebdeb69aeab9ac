#pragma once
// The single live instance of a run-long manager: the first one created takes the place, a second live
// one logs an error and stays idle, and the place is freed when its holder is destroyed.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"

namespace game {

/// At creation: takes `instance` for `self` unless another live manager holds it (logged as an error).
template <class T>
bool ClaimInstance(engine::WeakRef<T>& instance, T* self, const char* typeName) {
    if (instance && instance.Get() != self) {
        engine::Log::Error(std::string(typeName) + "::Instance already created");
        return false;
    }
    instance = self;
    return true;
}

/// At destruction: frees `instance` if `self` holds it.
template <class T>
void ReleaseInstance(engine::WeakRef<T>& instance, T* self) {
    if (instance.Get() == self) instance = nullptr;
}

}  // namespace game
