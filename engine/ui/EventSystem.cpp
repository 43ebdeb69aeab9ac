#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

namespace {

template <class T>
bool HasHandler(const GameObject& g) {
    for (std::size_t i = 0; i < g.componentCount(); ++i) {
        Component* c = g.GetComponentAt(i);
        if (c && c->isActiveAndEnabled() && dynamic_cast<T*>(c)) return true;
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

/// Calls `fn` on every enabled handler of type T on `g`.
template <class T, class F>
void Execute(GameObject* g, F&& fn) {
    if (!g) return;
    std::vector<WeakRef<Component>> list;
    for (std::size_t i = 0; i < g->componentCount(); ++i) list.emplace_back(g->GetComponentAt(i));
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<T*>(c)) fn(*h);
    }
}

std::vector<GameObject*> Chain(GameObject* g) {
    std::vector<GameObject*> out;
    for (; g; g = g->parent()) out.push_back(g);
    return out;
}

}  // namespace

EventSystem::EventSystem() {
    pixelDragThreshold = std::max(1, static_cast<int>(std::lround(10.f * Screen::dpiScale())));
}

EventSystem::EventSystem(const EventSystem& o) : Component(o), pixelDragThreshold(o.pixelDragThreshold) {}

EventSystem* EventSystem::current() {
    EventSystem* e = _Current.Get();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

void EventSystem::OnEnable() {
    _Current = this;
    WeakRef<EventSystem> self(this);
    _SystemToken = GameLoop::AddSystem(FramePhase::EarlyUpdate, [self] {
        if (EventSystem* e = self.Get(); e && e == current()) e->Process();
    });
}

void EventSystem::OnDisable() {
    CancelAll();
    GameLoop::RemoveSystem(_SystemToken);
    _SystemToken = 0;
    if (_Current.Get() == this) _Current.Reset();
}

void EventSystem::Process() {
    Canvas::UpdateAllLayouts();
    for (const PointerSample& s : Input::TakePointerSamples()) HandleSample(s);
}

Graphic* EventSystem::RaycastTop(Vector2 screen) {
    auto canvases = Canvas::AllCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto* raycaster = (*it)->GetComponent<GraphicRaycaster>();
        if (!raycaster) continue;
        auto hits = raycaster->Raycast(screen);
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = _Pointers.find(pointerId);
    Vector2 pos = it != _Pointers.end() ? it->second.position : Input::mousePosition();
    return RaycastTop(pos) != nullptr;
}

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

void EventSystem::UpdateHover(int id, Pointer& p, GameObject* now, Vector2 delta) {
    GameObject* old = p.hover.Get();
    if (old == now) return;
    const auto oldChain = Chain(old), newChain = Chain(now);
    auto inChain = [](const std::vector<GameObject*>& c, GameObject* g) {
        return std::find(c.begin(), c.end(), g) != c.end();
    };
    PointerEventData d = MakeData(id, p, delta, now);
    for (GameObject* g : oldChain) {
        if (inChain(newChain, g)) break;
        d.target = g;
        Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    p.hover = now;
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (inChain(oldChain, *it)) continue;
        d.target = *it;
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::HandleSample(const PointerSample& s) {
    const int id = s.pointerId;
    const bool isMouse = id == Input::kMousePointerId;
    const bool known = _Pointers.count(id) > 0;
    Pointer& p = _Pointers[id];
    if (!known) p.position = s.position;
    const Vector2 delta = s.position - p.position;
    p.position = s.position;

    switch (s.kind) {
        case PointerSample::Kind::Down: {
            if (p.pressed) return;  // a second mouse button while one is held
            Graphic* hit = RaycastTop(s.position);
            GameObject* go = hit ? hit->gameObject() : nullptr;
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
            p.press = down ? down : click;
            p.click = click;
            GameObject* drag = FindHandler<IDragHandler>(go);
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
            if (!drag) break;
            if (!p.dragging) {
                const float t = static_cast<float>(pixelDragThreshold);
                if ((s.position - p.pressPosition).SqrMagnitude() < t * t) break;
                p.dragging = true;
                p.eligibleForClick = false;
                PointerEventData d = MakeData(id, p, delta, p.hover.Get());
                d.target = drag;
                Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            }
            if ((drag = p.drag.Get())) {
                PointerEventData d = MakeData(id, p, delta, p.hover.Get());
                d.target = drag;
                Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
            }
            break;
        }
        case PointerSample::Kind::Up:
        case PointerSample::Kind::Cancel: {
            if (!p.pressed) {
                if (!isMouse) _Pointers.erase(id);
                return;
            }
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
                UpdateHover(id, p, nullptr, delta);
                _Pointers.erase(id);
            }
            break;
        }
    }
}

void EventSystem::CancelAll() {
    std::vector<std::pair<int, Vector2>> ids;
    for (auto& [id, p] : _Pointers) ids.emplace_back(id, p.position);
    for (auto& [id, pos] : ids) {
        auto it = _Pointers.find(id);
        if (it == _Pointers.end()) continue;
        if (it->second.pressed) HandleSample({PointerSample::Kind::Cancel, id, it->second.button, pos});
        it = _Pointers.find(id);
        if (it != _Pointers.end()) {
            UpdateHover(id, it->second, nullptr, {});
            _Pointers.erase(id);
        }
    }
}

}  // namespace engine
