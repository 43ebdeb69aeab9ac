#pragma once
// The way through the game: the title shows for a moment, then the player's current level opens on the
// play screen; when its play reports the win and the marks have turned green, the level counts as
// completed, the profile is saved and the next level opens. Once every level is done, levels are
// replayed at random.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class GameDialog;

class GameFlow : public engine::Component {
public:
    static constexpr float TitleSeconds = 1.5f;    // how long the title shows before the first level
    static constexpr float ResultSeconds = 1.5f;   // from the result's opening to the next level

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
    engine::WeakRef<GameDialog> Screen;  // the level's play controller (in a level)

    /// On the title: loads the saved profile, starts the analytics and opens the player's level after a
    /// moment; in a level: starts the level's play clock.
    void Start() override;
    /// The play screen opens the result (1.5 s after the last find): takes the level's play time and, in
    /// place of the result dialog still to come, moves on to the next level after a pause.
    void WinHandler();

    /// Opens the level the player plays next.
    void OpenLevel();
    /// Records the level as completed (when it was the player's next one), saves, reports the completion
    /// and opens the next.
    void CompleteLevel();

private:
    float _PlayTime = 0.f;   // seconds of active play in the level
};

}  // namespace game
