#pragma once
// Blends its graphic between a fixed colour A and the tint of the control's base colour by `ratio`,
// following the ratio as it is animated.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/ui/IDynamicColor.h"

namespace engine {
class Graphic;
}

namespace game {

class InterpolateColor : public engine::Component, public IDynamicColor {
public:
    float ratio = 0.f;  // 0: colorA, 1: colorB (clamped)
    engine::Color colorA = engine::Color::White();
    engine::Color colorB = engine::Color::White();
    engine::WeakRef<engine::GameObject> parentObject;  // the control it belongs to
    float vFactor = 1.f;
    float sFactor = 1.f;

    /// colorB becomes the tint of c and the graphic is recoloured now.
    void UpdateColor(engine::Color c) override;
    engine::GameObject* ParentObject() const override { return parentObject.Get(); }
    /// Recolours the graphic when the ratio moved.
    void Update() override;

    engine::Color newColor;

private:
    float lastRatio = -1.f;
    engine::WeakRef<engine::Graphic> graphic;
};

}  // namespace game
