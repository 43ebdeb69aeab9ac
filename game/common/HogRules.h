#pragma once
// Play switches that hold for the whole run.

namespace game {

class HogRules {
public:
    static inline bool UseZoom = true;          // multi-touch input and pinch zoom are on
    static inline bool CanDragCamera = true;    // one-finger panning is allowed
    static inline float InverseMaxZoom = 0.5f;  // smallest camera half-height = largest × this

    /// Called before each level scene is loaded; the rules stay as they are.
    static void Initialize() {}
};

}  // namespace game
