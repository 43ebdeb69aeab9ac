#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
void Collect(GameObject& g, Vector2 screen, std::vector<Graphic*>& out) {
    if (!g.activeSelf()) return;
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts)
        return;
    for (std::size_t i = 0; i < g.componentCount(); ++i)
        if (auto* gr = dynamic_cast<Graphic*>(g.GetComponentAt(i));
            gr && gr->enabled() && gr->raycastTarget && gr->HitTest(screen))
            out.push_back(gr);
    for (std::size_t i = 0; i < g.childCount(); ++i) Collect(*g.GetChild(i), screen, out);
}
}  // namespace

std::vector<Graphic*> GraphicRaycaster::Raycast(Vector2 screen) const {
    std::vector<Graphic*> out;
    if (!isActiveAndEnabled()) return out;
    Collect(*gameObject(), screen, out);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace engine
