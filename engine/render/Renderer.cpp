/*
 * Picks the material a renderer draws with: a private copy, made on the first material() call,
 * hides the shared one until SetSharedMaterial drops it.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& o)
    : Component(o),
      sortingOrder(o.sortingOrder),
      _SharedMaterial(o._SharedMaterial),
      _OwnMaterial(o._OwnMaterial ? std::make_shared<Material>(*o._OwnMaterial) : nullptr) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _SharedMaterial = std::move(material);
    // Otherwise activeMaterial() would keep returning the old copy; references from material() end
    // here.
    _OwnMaterial.reset();
}

Material& Renderer::material() {
    if (!_OwnMaterial) {
        _OwnMaterial =
            _SharedMaterial ? std::make_shared<Material>(*_SharedMaterial) : std::make_shared<Material>();
        _OwnMaterial->SetName(_OwnMaterial->name() + " (Instance)");
    }
    return *_OwnMaterial;
}

const Material* Renderer::activeMaterial() const {
    return _OwnMaterial ? _OwnMaterial.get() : _SharedMaterial.get();
}

}  // namespace engine
