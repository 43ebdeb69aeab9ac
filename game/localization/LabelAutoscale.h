#pragma once
// A label companion that shrinks the font so that a new text fits: never above the label's own font
// size, scaled down by the ratio of the label's width to the text's width, and further when a wrapped
// text would run past the label's height. A label whose rectangle changes size (a resized window) is
// fitted again.

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class LabelAutoscale : public engine::Component {
public:
    /// The label; null: the Text on the same object.
    engine::WeakRef<engine::Text> TextMesh;

    /// Remembers the label's width and font size as the defaults.
    void Awake() override;
    /// Fits the text again when the label's rectangle changed size.
    void LateUpdate() override;

    const std::string& text() const;
    /// Sets the text at the default font size, then shrinks the font until it fits.
    void SetText(std::string value);

    float DefaultFontSize() const { return _DefaultFontSize; }

private:
    engine::Text* Label();
    void Remember();
    void Fit();

    float _DefaultTitleWidth = 0.f;
    float _DefaultFontSize = 0.f;
    float _DefaultTitleHeight = 0.f;
    bool _Remembered = false;
};

}  // namespace game
