#pragma once
// The pointer hit-tester of a canvas. Disabled, it blocks all pointer input to its canvas.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() = default;

    /// The hit-testable graphics of this canvas under a screen point, topmost first (none while disabled).
    std::vector<Graphic*> Raycast(Vector2 screen) const;
    /// The topmost hit-testable graphic of this canvas under a screen point, or null (also while
    /// disabled). Searches from the top of the drawing order and stops at the first hit; allocates nothing.
    Graphic* RaycastFirst(Vector2 screen) const;
};

}  // namespace engine
