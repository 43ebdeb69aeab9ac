#pragma once
// Stand-ins for the pieces of other subsystems that the level world calls: the player profile, the
// play screen and the item sounds. Each is an empty function until its subsystem installs itself;
// while empty, the level world behaves as noted beside it.

#include <functional>

namespace engine {
class Component;
}

namespace game {

class LevelHooks {
public:
    /// Whether a player profile is loaded (empty: treated as loaded).
    static inline std::function<bool()> IsProfileLoaded;
    /// The live differences screen, for LocationAPI::GameDialog (empty: none).
    static inline std::function<engine::Component*()> CurrentGameDialog;
    /// The play screen's count of differences still to find (empty: 5).
    static inline std::function<int()> RemainingCount;
    /// Plays item sound number n, rising with n (empty: no sound).
    static inline std::function<void(int)> PlayItemSound;

    /// The start-up scene a level scene falls back to without a profile.
    static constexpr const char* LoaderSceneName = "Loader";

    /// Clears every hook (tests).
    static void Reset() {
        IsProfileLoaded = nullptr;
        CurrentGameDialog = nullptr;
        RemainingCount = nullptr;
        PlayItemSound = nullptr;
    }
};

}  // namespace game
