#pragma once
// An image effect on a canvas: flat on the canvas (z 0) from its first frame; its clip calls
// AnimationEndedHandler at its end, which removes it.

#include "engine/scene/Component.h"

namespace game {

class ImageAnimationComponent : public engine::Component {
public:
    /// Creation: lets clips call AnimationEndedHandler.
    void Awake() override;
    /// Before the first frame: local z to 0, x and y kept.
    void Start() override;
    /// Called from the effect's clip at its end: destroys the object.
    void AnimationEndedHandler();
};

}  // namespace game
