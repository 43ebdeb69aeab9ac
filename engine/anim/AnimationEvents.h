#pragma once
// Receivers of clip events by function name. A component type registers the member functions that
// clips may call, once (registering the same name for the same type again replaces it):
//
//   AnimationEvents::Register<ImageAnimationComponent>("AnimationEndedHandler",
//                                                      &ImageAnimationComponent::AnimationEndedHandler);
//
// A clip event then calls that member on every component of the playing object that has the type.

#include <functional>
#include <string>
#include <typeindex>

#include "engine/anim/AnimationEvent.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class AnimationEvents {
public:
    /// Lets clips call obj->method() on components of type T by this function name.
    template <class T>
    static void Register(const std::string& function, void (T::*method)()) {
        Add(function, typeid(T), [method](Component& c, const AnimationEvent&) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    /// As above, for members that take the event (its parameters).
    template <class T>
    static void Register(const std::string& function, void (T::*method)(const AnimationEvent&)) {
        Add(function, typeid(T), [method](Component& c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(e);
            return t != nullptr;
        });
    }

    /// Calls the handlers of e.functionName on the components of `target`; returns how many ran.
    static int Dispatch(GameObject& target, const AnimationEvent& e);
    /// Logs that a clip's event reached nobody (the players call it when no listener took it either).
    static void WarnNoReceiver(const GameObject& target, const AnimationEvent& e,
                               const std::string& clipName);

private:
    using Handler = std::function<bool(Component&, const AnimationEvent&)>;
    static void Add(const std::string& function, std::type_index type, Handler handler);
};

}  // namespace engine
