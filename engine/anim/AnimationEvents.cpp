/*
 * Maps a function name to handlers, one per registered component type, and runs them for a clip
 * event. Dispatch offers the event to each component of the target; a handler returns true when
 * its cast to the registered type succeeds, and those are counted.
 */
#include "engine/anim/AnimationEvents.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::map<std::string,
         std::vector<std::pair<std::type_index, std::function<bool(Component&, const AnimationEvent&)>>>>&
Handlers() {
    static std::map<
        std::string,
        std::vector<std::pair<std::type_index, std::function<bool(Component&, const AnimationEvent&)>>>>
        h;
    return h;
}
}  // namespace

void AnimationEvents::Add(const std::string& function, std::type_index type, Handler handler) {
    auto& list = Handlers()[function];
    // Replacing in place keeps the handler's position, and so the calling order.
    for (auto& [t, h] : list)
        if (t == type) {
            h = std::move(handler);
            return;
        }
    list.emplace_back(type, std::move(handler));
}

int AnimationEvents::Dispatch(GameObject& target, const AnimationEvent& e) {
    auto it = Handlers().find(e.functionName);
    int count = 0;
    if (it != Handlers().end()) {
        // Handlers may add or destroy components: take the list first and skip the ones gone.
        std::vector<WeakRef<Component>> components;
        for (std::size_t i = 0; i < target.componentCount(); ++i)
            components.emplace_back(target.GetComponentAt(i));
        // Copied because a handler may register others for this name and change the list being
        // walked.
        const auto handlers = it->second;
        for (auto& ref : components) {
            // The cast also matches derived types, so a component whose own type and base type are
            // both registered gets two calls and counts twice.
            for (const auto& [type, handler] : handlers) {
                // Fetched again for each handler, as the one before may have destroyed the
                // component.
                Component* c = ref.Get();
                if (!c) break;
                if (handler(*c, e)) ++count;
            }
        }
    }
    return count;
}

void AnimationEvents::WarnNoReceiver(const GameObject& target, const AnimationEvent& e,
                                     const std::string& clipName) {
    Log::Warning("Animation event <" + e.functionName + "> of clip <" + clipName + "> on <" + target.name() +
                 "> has no receiver");
}

}  // namespace engine
