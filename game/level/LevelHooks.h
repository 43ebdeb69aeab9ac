#pragma once
// The level world's calls into the subsystems above it: the game's scenes install the profile test, the
// play screen (LevelPlay) its count and itself, the sound its item sounds. Each is an empty function
// until its subsystem installs itself; while empty, the level world behaves as noted beside it.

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

    /// Clears every hook (tests).
    static void Reset() {
        IsProfileLoaded = nullptr;
        CurrentGameDialog = nullptr;
        RemainingCount = nullptr;
        PlayItemSound = nullptr;
    }
};

}  // namespace game
