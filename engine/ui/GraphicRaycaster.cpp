#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Whether the subtree of `g` can take pointers at all: active and not cut off by a canvas group.
bool Raycastable(const GameObject& g) {
    if (!g.activeSelf()) return false;
    for (std::size_t i = 0; i < g.componentCount(); ++i)
        if (auto* group = ComponentCast<CanvasGroup>(g.GetComponentAt(i)))
            return !(group->enabled() && !group->blocksRaycasts);
    return true;
}

bool Hits(Component* c, Vector2 screen, Graphic*& hit) {
    auto* gr = ComponentCast<Graphic>(c);
    if (!gr || !gr->enabled() || !gr->raycastTarget || !gr->HitTest(screen)) return false;
    hit = gr;
    return true;
}

// Every hit of the subtree in drawing order (an object before its children, components in order).
void Collect(GameObject& g, Vector2 screen, std::vector<Graphic*>& out) {
    if (!Raycastable(g)) return;
    Graphic* hit = nullptr;
    for (std::size_t i = 0; i < g.componentCount(); ++i)
        if (Hits(g.GetComponentAt(i), screen, hit)) out.push_back(hit);
    for (std::size_t i = 0; i < g.childCount(); ++i) Collect(*g.GetChild(i), screen, out);
}

// The last hit of the subtree in drawing order: children from the last, then the object's own
// components from the last.
Graphic* Topmost(GameObject& g, Vector2 screen) {
    if (!Raycastable(g)) return nullptr;
    for (std::size_t i = g.childCount(); i-- > 0;)
        if (Graphic* hit = Topmost(*g.GetChild(i), screen)) return hit;
    Graphic* hit = nullptr;
    for (std::size_t i = g.componentCount(); i-- > 0;)
        if (Hits(g.GetComponentAt(i), screen, hit)) return hit;
    return nullptr;
}

}  // namespace

std::vector<Graphic*> GraphicRaycaster::Raycast(Vector2 screen) const {
    std::vector<Graphic*> out;
    if (!isActiveAndEnabled()) return out;
    Collect(*gameObject(), screen, out);
    std::reverse(out.begin(), out.end());
    return out;
}

Graphic* GraphicRaycaster::RaycastFirst(Vector2 screen) const {
    if (!isActiveAndEnabled()) return nullptr;
    return Topmost(*gameObject(), screen);
}

}  // namespace engine
