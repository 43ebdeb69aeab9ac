/*
 * Drains the queued pointer samples, hit-tests each against the canvases and calls handler
 * components on the object hit or its nearest ancestor that has one. A sample runs from Process
 * through HandleSample to Dispatch, which updates the pointer's tracked state and sends the
 * events. Press, click and drag receivers are chosen on down and kept as weak references, so later
 * moves and the release go to them wherever the pointer is. The dispatch counter keeps the pointer
 * list unchanged by handlers: cancels asked for meanwhile wait until it returns to zero.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

namespace {

// Disabled handlers do not count, so FindHandler passes over an object whose only handler is
// switched off and tries its parent.
template <class T>
bool HasHandler(const GameObject& g) {
    for (std::size_t i = 0; i < g.componentCount(); ++i) {
        Component* c = g.GetComponentAt(i);
        if (c && c->isActiveAndEnabled() && ComponentCast<T>(c)) return true;
    }
    return false;
}

/// The first object from `g` upwards with an enabled handler of type T.
template <class T>
GameObject* FindHandler(GameObject* g) {
    for (; g; g = g->parent())
        if (HasHandler<T>(*g)) return g;
    return nullptr;
}

/// Calls `fn` on every enabled handler of type T on `g`. The components are noted first, so handlers
/// that add or remove components do not disturb the walk; up to 16 are noted without allocating.
template <class T, class F>
void Execute(GameObject* g, F&& fn) {
    if (!g) return;
    constexpr std::size_t kLocal = 16;
    // The count is fixed here, so a component added by a handler is not called for this event.
    const std::size_t n = g->componentCount();
    std::array<WeakRef<Component>, kLocal> local;
    std::vector<WeakRef<Component>> many;
    if (n > kLocal) many.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (n > kLocal)
            many.emplace_back(g->GetComponentAt(i));
        else
            local[i] = g->GetComponentAt(i);
    }
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = (n > kLocal ? many[i] : local[i]).Get();
        // Checked just before each call, because an earlier handler in this walk may have disabled
        // or removed this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = ComponentCast<T>(c)) fn(*h);
    }
}

/// Whether `a` is `g` or one of its ancestors.
bool IsSelfOrAncestor(const GameObject* a, const GameObject* g) {
    for (; g; g = g->parent())
        if (g == a) return true;
    return false;
}

/// Enter on every object from the root down to `g` that `old` is not inside of: parents first.
void EnterDown(GameObject* g, GameObject* old, PointerEventData& d) {
    // Stops at the first object that also contains `old`, since the pointer is already inside it.
    // With a null `old` nothing is shared, and the enters start at the root. The recursion comes
    // before the call, which puts parents first.
    if (!g || IsSelfOrAncestor(g, old)) return;
    EnterDown(g->parent(), old, d);
    d.target = g;
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

constexpr std::size_t kReservedPointers = 8;  // the mouse and fingers tracked without allocating

}  // namespace

EventSystem::EventSystem() {
    // A scale of 1.5 gives 15 pixels; a tiny scale that rounds to 0 still gives 1.
    pixelDragThreshold = std::max(1, static_cast<int>(std::lround(10.f * Screen::dpiScale())));
    _Pointers.reserve(kReservedPointers);
}

// Only the threshold is copied. Tracked pointers, queued samples and the loop token belong to the
// source, so the copy starts without them and registers itself in OnEnable.
EventSystem::EventSystem(const EventSystem& o) : Component(o), pixelDragThreshold(o.pixelDragThreshold) {
    _Pointers.reserve(kReservedPointers);
}

EventSystem* EventSystem::current() {
    EventSystem* e = _Current.Get();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

void EventSystem::OnEnable() {
    // Samples queued while no event system listened are stale (taps made while input was blocked).
    Input::TakePointerSamples(_Samples);
    _Samples.clear();
    _Current = this;
    // The loop callback holds a weak reference, so it does not depend on this object's lifetime.
    // Its test against current() keeps a system that another has replaced from taking samples too.
    WeakRef<EventSystem> self(this);
    _SystemToken = GameLoop::AddSystem(FramePhase::EarlyUpdate, [self] {
        if (EventSystem* e = self.Get(); e && e == current()) e->Process();
    });
}

void EventSystem::OnDisable() {
    CancelAll();  // after the dispatch under way, if any
    GameLoop::RemoveSystem(_SystemToken);
    _SystemToken = 0;
    // A system enabled later may have taken over; disabling this one must not clear that.
    if (_Current.Get() == this) _Current.Reset();
}

void EventSystem::Process() {
    // A nested call would refill _Samples while the loop below is still walking it.
    if (_Dispatching > 0) {
        Log::Error("EventSystem::Process called from a pointer handler; ignored");
        return;
    }
    // Hit tests read the rectangles, so layout has to be up to date before the first sample.
    Canvas::UpdateAllLayouts();
    Input::TakePointerSamples(_Samples);
    for (std::size_t i = 0; i < _Samples.size(); ++i) {
        if (!isActiveAndEnabled()) break;  // a handler switched the system off: the rest is dropped
        HandleSample(_Samples[i]);
    }
}

Graphic* EventSystem::RaycastTop(Vector2 screen) {
    const std::vector<Canvas*>& canvases = Canvas::AllCanvases();
    // The list is in drawing order, so walking it backwards asks the topmost canvas first. A
    // canvas without a raycaster is passed over and those beneath it can still be hit.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        auto* raycaster = canvases[i]->GetComponent<GraphicRaycaster>();
        if (!raycaster) continue;
        if (Graphic* hit = raycaster->RaycastFirst(screen)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // An id that is not tracked falls back to the mouse position.
    Vector2 pos = Input::mousePosition();
    for (const Tracked& t : _Pointers)
        if (t.id == pointerId) pos = t.pointer.position;
    return RaycastTop(pos) != nullptr;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Tracked& t : _Pointers)
        if (t.id == id) return &t.pointer;
    return nullptr;
}

void EventSystem::Forget(int id) {
    for (auto it = _Pointers.begin(); it != _Pointers.end(); ++it)
        if (it->id == id) {
            // Erasing shifts the later entries, so any Pointer reference or address taken before
            // this call must not be used after it.
            _Pointers.erase(it);
            return;
        }
}

// Leaves `target` for the caller to set before each Execute, as one event may visit several
// objects.
PointerEventData EventSystem::MakeData(int id, const Pointer& p, Vector2 delta, GameObject* hovered) const {
    PointerEventData d;
    d.pointerId = id;
    d.button = p.button;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    d.hovered = hovered;
    return d;
}

// Sends exits from the innermost object outwards, then enters from the outermost inwards. Moving
// from A/B to A/C exits B and enters C, while A hears nothing. If the old object is gone it reads
// as null, so no exits are sent and the whole chain of the new one is entered.
void EventSystem::UpdateHover(int id, Pointer& p, GameObject* now, Vector2 delta) {
    GameObject* old = p.hover.Get();
    if (old == now) return;
    PointerEventData d = MakeData(id, p, delta, now);
    // Exit from the old object up to (not including) the first ancestor shared with the new one.
    for (GameObject* g = old; g && !IsSelfOrAncestor(g, now); g = g->parent()) {
        d.target = g;
        Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    p.hover = now;
    EnterDown(now, old, d);
}

void EventSystem::HandleSample(const PointerSample& s) {
    if (_Dispatching > 0) {
        Log::Error("EventSystem::HandleSample called from a pointer handler; ignored");
        return;
    }
    ++_Dispatching;
    Dispatch(s);
    --_Dispatching;
    // Runs after the counter has dropped, when Dispatch no longer holds a reference into
    // _Pointers.
    if (_CancelPending) CancelNow();
}

void EventSystem::Dispatch(const PointerSample& s) {
    const int id = s.pointerId;
    const bool isMouse = id == Input::kMousePointerId;
    Pointer* found = Find(id);
    if (!found) {
        _Pointers.push_back({id, {}});
        found = &_Pointers.back().pointer;
        // Starting at the sample's own position makes the first delta zero.
        found->position = s.position;
    }
    // Nothing adds or removes pointers while handlers run (a cancel waits), so `p` stays valid.
    Pointer& p = *found;
    const Vector2 delta = s.position - p.position;
    p.position = s.position;

    switch (s.kind) {
        case PointerSample::Kind::Down: {
            if (p.pressed) return;  // a second mouse button while one is held
            Graphic* hit = RaycastTop(s.position);
            GameObject* go = hit ? hit->gameObject() : nullptr;
            // Hover changes before the press is sent, so a touch gets its enter before its down.
            UpdateHover(id, p, go, delta);
            p.pressed = true;
            p.dragging = false;
            p.eligibleForClick = true;
            p.button = s.button;
            p.pressPosition = s.position;
            PointerEventData d = MakeData(id, p, delta, go);
            GameObject* down = FindHandler<IPointerDownHandler>(go);
            if (down) {
                d.target = down;
                Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            }
            GameObject* click = FindHandler<IPointerClickHandler>(go);
            // The release is sent to the object that took the down, or to the click handler's
            // object when nothing took it.
            p.press = down ? down : click;
            p.click = click;
            GameObject* drag = FindHandler<IDragHandler>(go);
            // An object with only a begin-drag handler is used when no ancestor handles the drag
            // itself; it then gets the begin but no drag events.
            if (!drag) drag = FindHandler<IBeginDragHandler>(go);
            p.drag = drag;
            break;
        }
        case PointerSample::Kind::Move: {
            if (isMouse || p.pressed) {
                Graphic* hit = RaycastTop(s.position);
                UpdateHover(id, p, hit ? hit->gameObject() : nullptr, delta);
            }
            if (!p.pressed) break;
            GameObject* drag = p.drag.Get();
            // Without a drag receiver the pointer never counts as dragging, so it can still click
            // however far it has moved.
            if (!drag) break;
            if (!p.dragging) {
                const float t = static_cast<float>(pixelDragThreshold);
                // Compares squares to avoid a root, measuring from the press point and not the
                // last sample. With a threshold of 10, an offset of (6, 8) gives 100 and starts
                // the drag, while (5, 8) gives 89 and waits.
                if ((s.position - p.pressPosition).SqrMagnitude() < t * t) break;
                p.dragging = true;
                p.eligibleForClick = false;
                PointerEventData d = MakeData(id, p, delta, p.hover.Get());
                d.target = drag;
                Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            }
            // Read again because the begin-drag handler may have made the object go away. The
            // sample that starts a drag also delivers its first drag event.
            if ((drag = p.drag.Get())) {
                PointerEventData d = MakeData(id, p, delta, p.hover.Get());
                d.target = drag;
                Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
            }
            break;
        }
        case PointerSample::Kind::Up:
        case PointerSample::Kind::Cancel: {
            // A release without a press sends no events; a touch is dropped, while the mouse stays
            // tracked for hovering.
            if (!p.pressed) {
                if (!isMouse) Forget(id);
                return;
            }
            // Only the button that began the press ends it; a cancel ends it whatever the button.
            if (isMouse && s.kind == PointerSample::Kind::Up && s.button != p.button) return;
            Graphic* hit = RaycastTop(s.position);
            GameObject* go = hit ? hit->gameObject() : nullptr;
            PointerEventData d = MakeData(id, p, delta, go);
            if (GameObject* press = p.press.Get()) {
                d.target = press;
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            }
            if (s.kind == PointerSample::Kind::Up && p.eligibleForClick && !p.dragging) {
                GameObject* click = p.click.Get();
                // The handler is looked up again from the release point, so pressing one child of
                // a button and releasing over another still clicks the button.
                if (click && FindHandler<IPointerClickHandler>(go) == click) {
                    d.target = click;
                    Execute<IPointerClickHandler>(click,
                                                  [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
                }
            }
            if (p.dragging) {
                if (GameObject* drag = p.drag.Get()) {
                    d.target = drag;
                    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
                }
            }
            p.pressed = false;
            p.dragging = false;
            p.eligibleForClick = false;
            p.press.Reset();
            p.click.Reset();
            p.drag.Reset();
            if (isMouse) {
                UpdateHover(id, p, go, delta);
            } else {
                // A lifted finger is over nothing, so everything it entered gets an exit. Forget
                // comes last because it invalidates `p`.
                UpdateHover(id, p, nullptr, delta);
                Forget(id);
            }
            break;
        }
    }
}

void EventSystem::CancelAll() {
    _CancelPending = true;
    if (_Dispatching == 0) CancelNow();
}

void EventSystem::CancelNow() {
    // Each pass cancels the first pointer left; handlers of the cancel may ask for another cancel,
    // which this loop already covers.
    ++_Dispatching;
    // Each pass removes one pointer, so the loop ends. The raised counter makes a CancelAll from a
    // handler only set the flag, which is cleared at the end.
    while (!_Pointers.empty()) {
        const int id = _Pointers.front().id;
        Pointer& p = _Pointers.front().pointer;
        if (p.pressed) Dispatch({PointerSample::Kind::Cancel, id, p.button, p.position});
        // Dispatch has already forgotten a pressed touch; the mouse, or a pointer that was not
        // pressed, is still listed and needs its exit here.
        if (Pointer* left = Find(id)) {
            UpdateHover(id, *left, nullptr, {});
            Forget(id);
        }
    }
    --_Dispatching;
    _CancelPending = false;
}

}  // namespace engine
