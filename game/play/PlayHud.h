#pragma once
// Builds the differences screen over a level's play: the controller (GameDifferencesDialog) on a layer
// stretched over the play canvas, below the dialogs, with its HUD drawn with the UI kit: the divider
// between the two pictures, the level and the five star slots at the top, the pause and shop buttons
// in the top corners, the hint button (count or video badge) at the bottom, and the zoom badge.

namespace game {

class GameDifferencesDialog;
class LevelPlay;

class PlayHud {
public:
    /// Builds the screen for `play` (inside the scene builder, after PlayScreen::Build).
    static GameDifferencesDialog* Build(LevelPlay& play);

    static constexpr float DividerWidth = 12.f;  // layout units between the two pictures
};

}  // namespace game
