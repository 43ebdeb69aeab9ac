#pragma once
// A background sprite in the world stretched to the screen's width when the screen is wider than the
// sprite's own aspect (it keeps its aspect otherwise).

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class UIBackSprite : public engine::Component {
public:
    engine::WeakRef<engine::SpriteRenderer> SpriteRenderer;  // the sprite to stretch

    /// Stretches the sprite for the present screen, from its scale as built (called by the scene).
    void Setup();

private:
    bool _Captured = false;
    float _BaseX = 1.f, _BaseY = 1.f;
};

}  // namespace game
