#pragma once
// Weak references to engine objects: they read as null once their target is destroyed.
//
// Every engine object owns a LifeToken shared with the weak references to it. Destroying the object
// clears the token, so a WeakRef never dangles: Get() returns nullptr from then on.

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace engine {

/// Shared between an object and the weak references to it; `alive` turns false at destruction.
struct LifeToken {
    bool alive = true;
};

namespace detail {
/// Set while an object tree is being cloned: weak references copied into the clones register here so
/// that references into the cloned tree can be re-pointed to the clones afterwards.
class CloneFixups {
public:
    using RemapFn = void (*)(void* weakRef, const CloneFixups& fixups);
    struct Target {
        const void* originalObject;  // the original, as its Object base
        void* cloneObject;           // its clone, as its Object base
        std::shared_ptr<LifeToken> cloneToken;
    };

    /// Records that the object with this token (at this base address) was cloned.
    void AddTarget(const LifeToken* originalToken, const void* originalObject, void* cloneObject,
                   std::shared_ptr<LifeToken> cloneToken) {
        _Targets[originalToken] = Target{originalObject, cloneObject, std::move(cloneToken)};
    }
    const Target* Find(const LifeToken* token) const {
        auto it = _Targets.find(token);
        return it == _Targets.end() ? nullptr : &it->second;
    }
    void Register(void* ref, RemapFn fn) { _Refs[ref] = fn; }
    void Unregister(void* ref) { _Refs.erase(ref); }
    /// Re-points every registered reference whose target was cloned.
    void Apply() {
        for (auto& [ref, fn] : _Refs) fn(ref, *this);
        _Refs.clear();
    }

private:
    std::unordered_map<const LifeToken*, Target> _Targets;
    std::unordered_map<void*, RemapFn> _Refs;
};

/// The fixups of the clone in progress on this thread, or null.
CloneFixups*& CurrentCloneFixups();
}  // namespace detail

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // NOLINT: reads like assigning null
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(U* target) {  // NOLINT: implicit so fields can be assigned from pointers
        Reset(target);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const WeakRef<U>& other) : _Token(other.Token()), _Ptr(other.Get()) {}

    WeakRef(const WeakRef& other) : _Token(other._Token), _Ptr(other._Ptr) { RegisterIfCloning(); }
    WeakRef(WeakRef&& other) noexcept
        : _Token(std::move(other._Token)), _Ptr(std::exchange(other._Ptr, nullptr)) {
        RegisterIfCloning();
    }
    WeakRef& operator=(const WeakRef& other) = default;
    WeakRef& operator=(WeakRef&& other) noexcept = default;
    ~WeakRef() {
        if (auto* fx = detail::CurrentCloneFixups()) fx->Unregister(this);
    }

    /// The target, or nullptr when it was never set or has been destroyed.
    T* Get() const { return (_Token && _Token->alive) ? _Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const WeakRef<U>& o) const {
        return Get() == o.Get();
    }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset() {
        _Token.reset();
        _Ptr = nullptr;
    }
    template <class U>
    void Reset(U* target) {
        if (target) {
            _Token = target->GetLifeToken();
            _Ptr = target;
        } else {
            Reset();
        }
    }
    const std::shared_ptr<LifeToken>& Token() const { return _Token; }

private:
    void RegisterIfCloning() {
        if (auto* fx = detail::CurrentCloneFixups()) fx->Register(this, &WeakRef::Remap);
    }
    static void Remap(void* self, const detail::CloneFixups& fixups) {
        auto* ref = static_cast<WeakRef*>(self);
        if (!ref->_Token) return;
        const auto* target = fixups.Find(ref->_Token.get());
        if (!target) return;
        // The clone has the original's dynamic type, so T sits at the same offset from the Object base.
        const auto offset =
            reinterpret_cast<const char*>(ref->_Ptr) - static_cast<const char*>(target->originalObject);
        ref->_Ptr = reinterpret_cast<T*>(static_cast<char*>(target->cloneObject) + offset);
        ref->_Token = target->cloneToken;
    }

    std::shared_ptr<LifeToken> _Token;
    T* _Ptr = nullptr;
};

}  // namespace engine
