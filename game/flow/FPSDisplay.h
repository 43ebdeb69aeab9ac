#pragma once
// The frame-rate overlay: the smoothed frame time and frames per second in a thin line at the top left,
// over everything, e.g. "16.7 ms (60 fps)". It builds its own canvas on its object.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0.f;  // smoothed unscaled frame time, seconds

    /// Creation: the overlay's canvas and label.
    void Awake() override;
    /// Every frame: the smoothing step, then the label sized to the screen and rewritten.
    void Update() override;

    /// The overlay's text for a smoothed frame time ("0.0 ms (0 fps)" before the first frame).
    static std::string Format(float deltaTime);
    engine::Text* Label() const { return _Label.Get(); }

private:
    engine::WeakRef<engine::Text> _Label;
};

}  // namespace game
