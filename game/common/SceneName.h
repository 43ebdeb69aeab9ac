#pragma once
// The names of the scenes the game loads by name.

namespace game {

struct SceneName {
    /// The start-up scene.
    static constexpr const char* Loader = "Loader";
    /// The empty scene every level launch passes through to free the previous level.
    static constexpr const char* CleanupLoader = "CleanupLoader";
    /// The game scene: play screen and dialogs.
    static constexpr const char* Hog = "Hog";
    /// The designers' preview of one level (diffgame --preview).
    static constexpr const char* Preview = "LevelPreview";
};

}  // namespace game
