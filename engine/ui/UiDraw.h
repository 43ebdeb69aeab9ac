#pragma once
// Drawing helpers shared by the UI graphics (engine internal).

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Transform;

class UiDraw {
public:
    /// Draws texel rectangle `src` (y down) of `texture` over the local rectangle `local` of `transform`
    /// (null texture: a plain colour).
    static void Rectangle(RenderDevice& device, const Transform& transform, const Texture* texture, Rect src,
                          Rect local, Color color);
    /// A shared white texture for plain-colour rectangles.
    static const Texture& White();
};

}  // namespace engine
