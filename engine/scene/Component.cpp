/*
 * Ties a component to the engine services that act on it, mostly by forwarding calls with the
 * component itself as owner. Coroutines and delayed calls go to Scheduler, and changes of the
 * enabled flag go to Lifecycle. A delayed call is identified by the raw bytes of its method
 * pointer, so scheduling, cancelling and querying build their keys through the same helper.
 */
#include "engine/scene/Component.h"

#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

// Copies no more bytes than the key's buffer holds and records how many were taken.
Scheduler::InvokeKey MakeKey(std::size_t size, const void* bytes) {
    Scheduler::InvokeKey key;
    key.size = size < key.bytes.size() ? size : key.bytes.size();
    std::memcpy(key.bytes.data(), bytes, key.size);
    return key;
}
}  // namespace

Component::~Component() {
    // Delayed calls capture a raw pointer to this component, so Scheduler must drop them before
    // the memory goes.
    Scheduler::Forget(this);
}

Transform& Component::transform() const {
    // Needs an attached component: unlike name(), this has no fallback for a null object.
    return _GameObject->transform();
}

const std::string& Component::name() const {
    return _GameObject ? _GameObject->name() : EmptyName();
}

void Component::SetEnabled(bool enabled) {
    if (_Enabled == enabled) return;
    _Enabled = enabled;
    Lifecycle::OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return _Enabled && _GameObject && _GameObject->activeInHierarchy() && !_Destroyed;
}

CoroutineId Component::StartCoroutine(Coroutine coroutine) {
    // The enabled flag is not tested, so a disabled component on an active object can still start
    // a sequence.
    if (!_GameObject || !_GameObject->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return Scheduler::Start(this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineId id) {
    Scheduler::Stop(this, id);
}

void Component::StopAllCoroutines() {
    Scheduler::StopAll(this);
}

void Component::ScheduleInvoke(const void*, std::size_t keySize, const void* keyBytes,
                               std::function<void()> fn, float seconds, float repeatRate) {
    Scheduler::AddInvoke(this, MakeKey(keySize, keyBytes), std::move(fn), seconds, repeatRate);
}

void Component::CancelInvokeKey(std::size_t keySize, const void* keyBytes) {
    const auto key = MakeKey(keySize, keyBytes);
    Scheduler::CancelInvoke(this, &key);
}

bool Component::IsInvokingKey(std::size_t keySize, const void* keyBytes) const {
    const auto key = MakeKey(keySize, keyBytes);
    return Scheduler::IsInvoking(this, &key);
}

void Component::CancelInvoke() {
    Scheduler::CancelInvoke(this, nullptr);
}

bool Component::IsInvoking() const {
    return Scheduler::IsInvoking(this, nullptr);
}

std::unique_ptr<Component> Component::Clone() const {
    if (!_Cloner) {
        Log::Error("Component on '" + name() + "' cannot be cloned");
        return nullptr;
    }
    auto copy = _Cloner(*this);
    // The base copy constructor leaves _Cloner null; setting it here lets the copy be cloned in
    // turn.
    copy->_Cloner = _Cloner;
    return copy;
}

}  // namespace engine
