#pragma once
// Adapts a UI element to the screen's shape: on wide screens (16:9 and wider) it can take a uniform
// scale, on narrower ones (4:3 tablets) another scale, a height, a font size, a shift and the clip meant
// for normal screens; it can also stretch the element across the view. Applied when created and again
// whenever the screen changes size, from the element's settings as built.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class UILayout : public engine::Component {
public:
    static constexpr float DefaultWideScale = 1.365f;

    float WideScale = DefaultWideScale;  // uniform scale on wide screens (with Scale)
    bool Scale = false;                  // apply the wide/normal scale
    bool Animation = false;              // on normal screens, make the first clip without "ws" the default
    float SizeY = 0.f;                   // height on normal screens; 0 keeps it
    float FontSize = 0.f;                // font size of the element's label on normal screens; 0 keeps it
    bool RightLeftAlign = false;         // stretch the width to the camera's view
    bool CustomWideScreenScale = false;  // a wide-screen scale that overrides the others
    float CustomWideScreenScaleValue = 1.f;
    bool CustomNormalScreenScale = false;  // a normal-screen scale that overrides the others
    float CustomNormalScreenScaleValue = 1.f;
    float NormalScreenOffsetX = 0.f;  // horizontal shift on normal screens; 0 = none

    /// Creation: lays the element out for the screen as it is.
    void Awake() override;
    /// After each frame's updates: lays it out again when the screen has changed size.
    void LateUpdate() override;

    /// Lays the element out for the present screen (Globals' aspect and wide flag brought up to date).
    void Apply();

private:
    bool _Captured = false;
    engine::Vector3 _BaseScale{1.f, 1.f, 1.f};
    engine::Vector2 _BaseSize{};
    engine::Vector2 _BasePosition{};
    float _BaseFontSize = 0.f;
    int _AppliedWidth = -1, _AppliedHeight = -1;
    engine::Vector3 _WideScreenScale{1.f, 1.f, 1.f};
};

}  // namespace game
