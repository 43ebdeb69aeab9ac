#pragma once
// The layer the dialogs live in: centred on its canvas and scaled so that it is 1080 layout units high
// (narrower screens: at least 1400 wide), whatever the canvas's own scaling. Dialogs are laid out in
// these units once and look the same on every screen.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class DialogLayer : public engine::Component {
public:
    static constexpr float ReferenceHeight = 1080.f;
    static constexpr float MinimumWidth = 1400.f;
    /// With the comfort setting "larger text": texts, buttons and panels grow by this much, as far as a
    /// layout of LargerMinimumWidth units still fits the width (the widest dialog is narrower).
    static constexpr float LargerScale = 1.2f;
    static constexpr float LargerMinimumWidth = 1170.f;

    /// Layout units to canvas units for a canvas of this size (and the player's text size).
    static float ScaleFor(engine::Vector2 canvasSize);
    static float ScaleFor(engine::Vector2 canvasSize, bool larger);

    /// Fits the layer to its parent now.
    void Fit();
    void Awake() override { Fit(); }
    /// Every frame: follows the canvas when the screen changes size.
    void Update() override { Fit(); }
};

}  // namespace game
