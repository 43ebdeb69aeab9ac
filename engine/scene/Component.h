#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, in the order the engine calls it:
//   Awake          once, when the component first exists on an object that is active in the hierarchy.
//                  A component added to an inactive object (or to an object in an inactive parent) gets
//                  Awake only when the object first becomes active. Scene builders and Instantiate set
//                  up the whole tree first, then Awake the tree.
//   OnEnable       right after Awake, and each time the component becomes enabled and active again.
//   Start          once, before the component's first Update (the next frame after it was enabled).
//   Update         every frame, for active and enabled components, in scene order.
//   (then timed sequences and delayed calls, tweens, clip animation)
//   LateUpdate     every frame after the above.
//   (then rendering, end-of-frame waits, deferred destruction, pending scene loads)
//   OnDisable      when the component is disabled or its object leaves the active hierarchy
//                  (deactivation also stops that component's timed sequences; delayed calls stay).
//   OnDestroy      once, when the component or its object is destroyed, if it had been awoken.
// Application notifications go to active and enabled components: OnApplicationPause(paused),
// OnApplicationFocus(focused), OnApplicationQuit().

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Coroutine.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    /// A copy starts unattached and un-awoken, with the same enabled flag; sequences are not copied.
    Component(const Component& o) : Object(o), _Enabled(o._Enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return _GameObject; }
    Transform& transform() const;
    /// The name of the component's object.
    const std::string& name() const;

    bool enabled() const { return _Enabled; }
    /// Enables or disables this component (OnEnable/OnDisable as the state changes).
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a timed sequence on this component; its first step runs now. Logs an error and does not
    /// start when the object is inactive.
    CoroutineId StartCoroutine(Coroutine coroutine);
    /// Stops one sequence of this component.
    void StopCoroutine(CoroutineId id);
    /// Stops all sequences of this component.
    void StopAllCoroutines();

    /// Calls this->method after `seconds` of game time.
    template <class T>
    void Invoke(void (T::*method)(), float seconds);
    /// Calls this->method after `seconds`, then every `repeatRate` seconds.
    template <class T>
    void InvokeRepeating(void (T::*method)(), float seconds, float repeatRate);
    /// Cancels the pending delayed calls of one method.
    template <class T>
    void CancelInvoke(void (T::*method)());
    /// Cancels all pending delayed calls of this component.
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const;
    bool IsInvoking() const;

    // Lifecycle callbacks (see the order above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// Makes an unattached copy with the same stored fields (set by AddComponent for copyable types).
    std::unique_ptr<Component> Clone() const;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    bool IsAwoken() const { return _Awoken; }
    bool IsStarted() const { return _Started; }
    bool IsEnableCalled() const { return _EnableCalled; }

private:
    friend class GameObject;
    friend class Lifecycle;

    void ScheduleInvoke(const void* key, std::size_t keySize, const void* keyBytes, std::function<void()> fn,
                        float seconds, float repeatRate);
    void CancelInvokeKey(std::size_t keySize, const void* keyBytes);
    bool IsInvokingKey(std::size_t keySize, const void* keyBytes) const;

    GameObject* _GameObject = nullptr;
    Cloner _Cloner = nullptr;
    bool _Enabled = true;
    bool _Awoken = false;
    bool _EnableCalled = false;
    bool _Started = false;
    bool _Destroyed = false;  // OnDestroy has run
};

/// Convenience base for components that have no Update: the same as Component.
using MonoBehaviour = Component;

template <class T>
void Component::Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(
        this, sizeof(method), &method, [self, method] { (self->*method)(); }, seconds, -1.f);
}

template <class T>
void Component::InvokeRepeating(void (T::*method)(), float seconds, float repeatRate) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(
        this, sizeof(method), &method, [self, method] { (self->*method)(); }, seconds, repeatRate);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
    CancelInvokeKey(sizeof(method), &method);
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(sizeof(method), &method);
}

}  // namespace engine
