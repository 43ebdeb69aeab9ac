#pragma once
// Tints its graphic from the control's base colour: hue kept, saturation and value scaled.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/ui/IDynamicColor.h"

namespace game {

class DynamicColor : public engine::Component, public IDynamicColor {
public:
    bool keepAlpha = false;                            // keep the graphic's own alpha (else 1)
    float vFactor = 1.f;                               // value scale (not clamped above 1)
    float sFactor = 1.f;                               // saturation scale
    engine::WeakRef<engine::GameObject> parentObject;  // the control it belongs to

    /// Sets the graphic on this object to the tint of c.
    void UpdateColor(engine::Color c) override;
    engine::GameObject* ParentObject() const override { return parentObject.Get(); }
};

}  // namespace game
