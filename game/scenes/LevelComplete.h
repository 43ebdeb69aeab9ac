#pragma once
// Until the result dialog exists, this carries the player on from a won level: a moment after the play
// reports the win (the marks turn green meanwhile), the level is recorded as completed when it was the
// player's next one, the profile is saved with the time, and the next level is launched.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class GameDialog;

class LevelComplete : public engine::Component {
public:
    static constexpr float WinSoundSeconds = 1.5f;  // from the last find to the win fanfare
    static constexpr float WinPauseSeconds = 3.f;   // from the last find to the next level
    static constexpr float ResultSeconds = 1.5f;    // from the play screen's result moment to the next level

    engine::WeakRef<GameDialog> Screen;  // the level's play controller, when the play screen has one

    /// The level's first frame: its play time counts from here.
    void Start() override;
    /// The play's win: the fanfare once the marks have turned green, then the next level.
    void WinHandler();
    /// The play screen's result moment (it has played the fanfare): takes its play time, then the next
    /// level after a moment.
    void ResultHandler();
    /// The win fanfare.
    void PlayWinSound();
    /// Records the level, saves, reports "level_completed" and launches the next one.
    void Next();

private:
    float _StartTime = 0.f;  // game time at the level's first frame
    float _PlayTime = 0.f;   // game time from the first frame to the win
};

}  // namespace game
