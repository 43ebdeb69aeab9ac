#pragma once
// dynamic_cast for the pointer paths, which ask every component under a pointer whether it is a graphic,
// a canvas group or a handler. The answer depends only on the component's dynamic type, so it is
// remembered per type: a component type known not to be a T costs a typeid and a short search instead of
// a walk of its type's bases with name comparisons; one known to be a T (when T is a component type) is
// reached by a plain downcast. Main thread only.

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Known {
        const std::type_info* type;
        bool isT;
    };
    static std::vector<Known> known;  // grows once per component type, then stays
    const std::type_info* type = &typeid(*c);
    for (const Known& k : known) {
        if (k.type != type) continue;
        if (!k.isT) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    T* t = dynamic_cast<T*>(c);
    known.push_back({type, t != nullptr});
    return t;
}

}  // namespace engine
