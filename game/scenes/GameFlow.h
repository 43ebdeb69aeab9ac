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
    static constexpr float WinPauseSeconds = 3.f;  // from the last find to the next level

    /// Registers the game scene (SceneName::Hog), which plays the level GameOptions names.
    static void RegisterScenes();
    /// The level index the player plays next: the next uncompleted level, or a random earlier one once
    /// all are done.
    static int NextLevelIndex(int completed, int levelCount);

    bool OnTitle = true;  // on the title (opens the first level); false: following a level in play

    /// On the title: loads the saved profile and opens the player's level after a moment.
    void Start() override;
    /// The level's play reported the win: moves on to the next level after a pause.
    void WinHandler();

    /// Opens the level the player plays next.
    void OpenLevel();
    /// Records the level as completed (when it was the player's next one), saves, and opens the next.
    void CompleteLevel();

};

}  // namespace game
