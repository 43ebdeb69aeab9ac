#pragma once
// Until the result dialog exists, this carries the player on from a won level: a moment after the play
// reports the win (the marks turn green meanwhile), the level is recorded as completed when it was the
// player's next one, the profile is saved with the time, and the next level is launched.

#include "engine/scene/Component.h"

namespace game {

class LevelComplete : public engine::Component {
public:
    static constexpr float WinSoundSeconds = 1.5f;  // from the last find to the win fanfare
    static constexpr float WinPauseSeconds = 3.f;   // from the last find to the next level

    /// The play's win: the fanfare once the marks have turned green, then the next level.
    void WinHandler();
    /// The win fanfare.
    void PlayWinSound();
    /// Records the level, saves and launches the next one.
    void Next();
};

}  // namespace game
