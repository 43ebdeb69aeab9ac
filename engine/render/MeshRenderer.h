#pragma once
// Draws a mesh at its object's transform with its material's main texture (or flat vertex colours).

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;

    /// The mesh, shared between copies of the renderer.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
