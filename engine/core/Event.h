#pragma once
// Typed multicast events.
//
// Handlers are either (object, member function) pairs, which are removed again by naming the same
// pair (the last matching subscription goes first), or callables, which return a token for removal.
// One-shot handlers remove themselves just before they run. Adding or removing during a raise is
// safe: handlers added during a raise first run on the next raise; handlers removed during a raise
// are not called afterwards. A member-function handler whose object has been destroyed is skipped
// and dropped. An event belongs to one thread (the game's): raising it takes no lock, and raising it
// with one handler takes no atomic operation either.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/WeakRef.h"

namespace engine {

/// Identifies a callable subscription for removal.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
template <class T>
concept HasLifeToken = requires(T* t) {
    t->GetLifeToken();
};

struct MethodKey {
    const void* object = nullptr;
    std::array<unsigned char, 32> bytes{};
    std::size_t size = 0;
    bool operator==(const MethodKey& o) const {
        return object == o.object && size == o.size && std::memcmp(bytes.data(), o.bytes.data(), size) == 0;
    }
};

template <class M>
MethodKey MakeMethodKey(const void* object, M method) {
    static_assert(sizeof(M) <= 32, "member function pointer too large");
    MethodKey key;
    key.object = object;
    key.size = sizeof(M);
    std::memcpy(key.bytes.data(), &method, sizeof(M));
    return key;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // Copying an event copies no subscribers: a cloned component starts with no listeners.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event() {
        for (auto& h : _Handlers) Release(h);
    }

    /// Subscribes obj->method; remove with Remove(obj, method).
    template <class T, class... MArgs>
    void Add(T* obj, void (T::*method)(MArgs...)) {
        AddMethod(obj, method, false);
    }
    /// Subscribes obj->method for one raise only.
    template <class T, class... MArgs>
    void AddOnce(T* obj, void (T::*method)(MArgs...)) {
        AddMethod(obj, method, true);
    }
    /// Removes the most recent subscription of exactly this pair; does nothing if there is none.
    template <class T, class... MArgs>
    void Remove(T* obj, void (T::*method)(MArgs...)) {
        auto key = detail::MakeMethodKey(static_cast<const void*>(obj), method);
        for (auto it = _Handlers.rbegin(); it != _Handlers.rend(); ++it) {
            if ((*it)->isMethod && !(*it)->removed && (*it)->key == key) {
                (*it)->removed = true;
                Release(*it);
                _Handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    /// Subscribes a callable; the token removes it.
    EventToken Add(Function fn) { return AddFunction(std::move(fn), false); }
    /// Subscribes a callable for one raise only.
    EventToken AddOnce(Function fn) { return AddFunction(std::move(fn), true); }
    void Remove(EventToken token) {
        for (auto it = _Handlers.begin(); it != _Handlers.end(); ++it) {
            if ((*it)->id == token.id) {
                (*it)->removed = true;
                Release(*it);
                _Handlers.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& h : _Handlers) {
            h->removed = true;
            Release(h);
        }
        _Handlers.clear();
    }

    /// Calls every handler in subscription order.
    void Raise(Args... args) {
        if (_Handlers.empty()) return;
        if (_Handlers.size() == 1) {
            // The common case copies nothing, not even the handler's count of owners: should the one
            // handler leave the list while it runs (removed, one-shot, the event cleared or destroyed),
            // the list hands it to this raise, which keeps it alive to the end.
            RunAlone run(*_Handlers.front());
            Call(run.handler, args...);
            return;
        }
        auto snapshot = _Handlers;
        for (auto& h : snapshot) Call(*h, args...);
    }
    /// Raises only when someone listens (the same as Raise, which also drops handlers whose object is
    /// gone; kept for readability at call sites).
    void RaiseIfAny(Args... args) {
        if (!_Handlers.empty()) Raise(args...);
    }
    bool HasListeners() const {
        for (auto& h : _Handlers)
            if (!h->life || h->life->alive) return true;
        return false;
    }
    explicit operator bool() const { return HasListeners(); }
    std::size_t Count() const { return _Handlers.size(); }

private:
    struct Handler {
        std::uint64_t id = 0;
        bool isMethod = false;
        detail::MethodKey key;
        std::shared_ptr<LifeToken> life;
        void (*method)(const Handler&, Args...) = nullptr;  // calls the pair of `key` (member handlers)
        Function fn;                                        // the callable (the others)
        bool once = false;
        bool removed = false;
        // Where the list hands the handler over when it leaves the list during a raise that runs it
        // alone (null otherwise).
        std::shared_ptr<Handler>* keeper = nullptr;
    };

    // The one handler of a raise, run without a copy of its owner: it takes over the handler if the
    // list lets go of it meanwhile, and passes it on to an enclosing raise of the same handler.
    struct RunAlone {
        Handler& handler;
        std::shared_ptr<Handler>* const outer;
        std::shared_ptr<Handler> kept;
        explicit RunAlone(Handler& h) : handler(h), outer(h.keeper) { h.keeper = &kept; }
        ~RunAlone() {
            handler.keeper = outer;
            if (kept && outer) *outer = std::move(kept);
        }
        RunAlone(const RunAlone&) = delete;
        RunAlone& operator=(const RunAlone&) = delete;
    };
    // Called before the list lets go of a handler: a raise running it alone keeps it.
    static void Release(std::shared_ptr<Handler>& h) {
        if (h->keeper) *h->keeper = std::move(h);
    }

    template <class T, class M>
    void AddMethod(T* obj, M method, bool once) {
        auto h = std::make_shared<Handler>();
        h->id = NextId();
        h->isMethod = true;
        h->key = detail::MakeMethodKey(static_cast<const void*>(obj), method);
        if constexpr (detail::HasLifeToken<T>) h->life = obj->GetLifeToken();
        h->method = &CallMethod<T, M>;
        h->once = once;
        _Handlers.push_back(std::move(h));
    }
    // The pair of a member handler, called without going through a std::function (with its own copy of
    // the arguments, as a std::function would give it).
    template <class T, class M>
    static void CallMethod(const Handler& h, Args... args) {
        M method;
        std::memcpy(&method, h.key.bytes.data(), sizeof method);
        (static_cast<T*>(const_cast<void*>(h.key.object))->*method)(args...);
    }

    void Call(Handler& h, Args&... args) {
        if (h.removed) return;
        if (h.life && !h.life->alive) {
            h.removed = true;
            Erase(&h);
            return;
        }
        if (h.once) {
            h.removed = true;
            Erase(&h);
        }
        if (h.method)
            h.method(h, args...);
        else
            h.fn(args...);
    }
    EventToken AddFunction(Function fn, bool once) {
        auto h = std::make_shared<Handler>();
        h->id = NextId();
        h->fn = std::move(fn);
        h->once = once;
        EventToken token{h->id};
        _Handlers.push_back(std::move(h));
        return token;
    }
    void Erase(Handler* h) {
        for (auto it = _Handlers.begin(); it != _Handlers.end(); ++it)
            if (it->get() == h) {
                Release(*it);
                _Handlers.erase(it);
                return;
            }
    }
    static std::uint64_t NextId() {
        static std::uint64_t next = 0;
        return ++next;
    }

    std::vector<std::shared_ptr<Handler>> _Handlers;
};

}  // namespace engine
