#pragma once
// The way through the game: the title shows for a moment, then the player's current level opens on the
// play screen; when its play reports the win and the marks have turned green, the level counts as
// completed, the profile is saved and the next level opens. Once every level is done, levels are
// replayed at random.

#include "engine/scene/Component.h"

namespace game {

class LevelPlay;

class GameFlow : public engine::Component {
public:
    static constexpr float TitleSeconds = 1.5f;    // how long the title shows before the first level
    static constexpr float WinSoundSeconds = 1.5f; // from the last find to the win fanfare
    static constexpr float WinPauseSeconds = 3.f;  // from the last find to the next level

    /// Registers the game scene (SceneName::Hog), which plays the level GameOptions names.
    static void RegisterScenes();
    /// The level index the player plays next: the next uncompleted level, or a random earlier one once
    /// all are done.
    static int NextLevelIndex(int completed, int levelCount);

    /// A level chosen on the command line (--level N): opened at once instead of after the title, and
    /// only the first time; -1 for none.
    static inline int StartLevel = -1;
    /// The number of levels in the shipped level list.
    static int LevelCount();

    bool OnTitle = true;  // on the title (opens the first level); false: following a level in play

    /// On the title: loads the saved profile, starts the analytics and opens the player's level after a
    /// moment; in a level: starts the level's play clock.
    void Start() override;
    /// The level's play reported the win: stops the play clock and moves on to the next level after a
    /// pause.
    void WinHandler();

    /// Opens the level the player plays next.
    void OpenLevel();
    /// The win fanfare, once the marks have turned green.
    void PlayWinSound();
    /// Records the level as completed (when it was the player's next one), saves, reports the completion
    /// and opens the next.
    void CompleteLevel();

private:
    float _StartTime = 0.f;  // game time when the level's play began
    float _PlayTime = 0.f;   // game time from then to the last find
};

}  // namespace game
