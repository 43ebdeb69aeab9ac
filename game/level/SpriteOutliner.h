#pragma once
// The outline on a highlight copy: after each frame's updates it hands the outline drawing the sprite's
// texture rectangle ("_SpriteUVs") and the pivot shift that the outline's size needs ("_PivotCorrection").

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SpriteOutliner : public engine::Component {
public:
    /// Recompute only when the sprite or its pivot changes (default true).
    bool UpdateOnlyOnSpriteChange = true;

    /// Finds the sprite renderer and the property ids, when the outliner is created.
    void Awake() override;
    /// Finds them again each time the outliner is enabled.
    void OnEnable() override;
    /// After the frame's updates: writes the outline parameters into the renderer's own material.
    void LateUpdate() override;

    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    int property_Size = 0;
    int property_SpriteUVs = 0;
    int property_PivotCorrection = 0;
    std::weak_ptr<engine::Sprite> previousSprite;
    engine::Vector2 previoutPivot;

private:
    void Setup();
};

}  // namespace game
