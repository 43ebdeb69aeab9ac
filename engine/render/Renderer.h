#pragma once
// Base of the components that draw in the world (sprites, meshes). Cameras draw the renderers whose
// object's render layer is in their culling mask, ordered by sortingOrder, then farther (larger z) first,
// then scene order.

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    /// A copy shares the material asset; a renderer's own material copy is copied as its own.
    Renderer(const Renderer& o);

    /// Draw order among renderers seen by the same camera (higher: drawn later, on top).
    int sortingOrder = 0;

    /// The shared material (null: the default material).
    const std::shared_ptr<Material>& sharedMaterial() const { return _SharedMaterial; }
    /// Sets the shared material; drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: made on first use as a copy of the shared one, so changing it
    /// changes no other renderer.
    Material& material();
    /// What the renderer draws with: its own copy when it has one, else the shared material (may be null).
    const Material* activeMaterial() const;
    /// Same as SetSharedMaterial (the game assigns materials this way).
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    bool hasOwnMaterial() const { return _OwnMaterial != nullptr; }

private:
    std::shared_ptr<Material> _SharedMaterial;
    std::shared_ptr<Material> _OwnMaterial;
};

}  // namespace engine
