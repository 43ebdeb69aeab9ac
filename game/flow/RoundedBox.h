#pragma once
// A rounded rectangle with an outline, drawn into the sprite of the object's Image at the element's
// on-screen pixel size and drawn again whenever that size changes, so its edges are crisp at any
// window size. A radius of half the smaller side gives a disc.

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Texture;
}

namespace game {

class RoundedBox : public engine::Component {
public:
    engine::Color fill{1.f, 1.f, 1.f, 1.f};
    engine::Color outline{0.176f, 0.165f, 0.196f, 1.f};  // the artwork's outline colour, #2d2a32
    float radius = 24.f;                                 // corner radius in canvas units
    float outlineWidth = 4.f;                            // outline width in canvas units (0: none)

    /// Hides the Image until the shape is drawn.
    void Awake() override;
    /// Draws the shape for the element's current size.
    void Start() override;
    /// Draws the shape again when the element's pixel size has changed.
    void LateUpdate() override;

    /// The shape as a texture of `width` x `height` pixels, edges anti-aliased; radius and outline in
    /// pixels.
    static std::shared_ptr<engine::Texture> Draw(int width, int height, float radiusPx, float outlinePx,
                                                 engine::Color fill, engine::Color outline);

private:
    void Refresh();
    int _Width = 0;
    int _Height = 0;
};

}  // namespace game
