#pragma once
// The clean-up scene's component. Every level launch passes through the clean-up scene: it decides
// whether the level being launched offers the rating dialog, frees what the previous level left, waits
// a moment, then loads the target scene in the background with the level's location scene beside it.

#include <string>

#include "engine/scene/Component.h"

namespace game {

class CleanupLoader : public engine::Component {
public:
    static constexpr float CleanupDelay = 0.05f;  // seconds to wait after freeing memory

    /// The scene to switch to after clean-up.
    static inline std::string _SceneName;

    /// Remembers `sceneName` and replaces the current scenes with the clean-up scene.
    static void LoadScene(const std::string& sceneName);

    /// Whether launching level `levelIndex` offers the rating dialog: not yet rated, not the first
    /// level, and its number n = levelIndex + 1 is `rateUsLevel` or a multiple of `interval` past it (no
    /// repeat offers when the interval is not positive).
    static bool ShouldOfferRating(int levelIndex, bool rated, int rateUsLevel, int interval);

    /// Before the first frame: sets GameOptions::ShowRateDialog and starts the clean-up.
    void Start() override;

private:
    engine::Coroutine Cleanup();
};

}  // namespace game
