/*
 * Fits a label's text by measuring it at the default font size and scaling the font down. SetText
 * and LateUpdate both end in Fit, which relies on the size and font that Remember captured first.
 * The remembered rectangle follows later resizes, but the default font size is taken once and
 * stays.
 */
#include "game/localization/LabelAutoscale.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

const std::string kEmpty;

}  // namespace

engine::Text* LabelAutoscale::Label() {
    if (!TextMesh.Get()) TextMesh = engine::WeakRef<engine::Text>(GetComponent<engine::Text>());
    return TextMesh.Get();
}

void LabelAutoscale::Awake() {
    Remember();
}

void LabelAutoscale::Remember() {
    engine::Text* label = Label();
    // Capturing only once matters: after a fit the label's font may already be shrunk, and reading
    // it again would make that the new default.
    if (!label || _Remembered) return;
    const engine::RectTransform* rect = label->rectTransform();
    _DefaultTitleWidth = rect ? rect->size().x : 0.f;
    _DefaultTitleHeight = rect ? rect->size().y : 0.f;
    _DefaultFontSize = label->fontSize;
    _Remembered = true;
}

const std::string& LabelAutoscale::text() const {
    const engine::Text* label = TextMesh.Get();
    return label ? label->text() : kEmpty;
}

void LabelAutoscale::SetText(std::string value) {
    engine::Text* label = Label();
    if (!label) return;
    // SetText may come before Awake, so the defaults are captured here before Fit can change the
    // font.
    Remember();
    label->SetText(std::move(value));
    Fit();
}

void LabelAutoscale::LateUpdate() {
    engine::Text* label = TextMesh.Get();
    if (!label || !_Remembered) return;
    const engine::RectTransform* rect = label->rectTransform();
    if (!rect) return;
    const engine::Vector2 size = rect->size();
    if (size.x != _DefaultTitleWidth || size.y != _DefaultTitleHeight) {
        _DefaultTitleWidth = size.x;
        _DefaultTitleHeight = size.y;
        Fit();
    }
}

void LabelAutoscale::Fit() {
    engine::Text* label = TextMesh.Get();
    if (!label) return;
    // Starting from the default each time lets a shorter text, or a widened label, get its larger
    // font back.
    label->fontSize = _DefaultFontSize;
    if (_DefaultTitleWidth <= 0.f || label->text().empty()) return;
    const float width = label->textBounds().x;
    // For a label 200 wide, a text 250 wide at size 40 gets 200 / 250 * 40 = 32.
    if (width > _DefaultTitleWidth) label->fontSize = _DefaultTitleWidth / width * _DefaultFontSize;
    // Glyph sizes are whole pixels, so a scaled text can still be a little too wide; a wrapped text can
    // also run too many lines for the label. A few more steps settle both.
    for (int step = 0; step < 8; ++step) {
        const engine::Vector2 bounds = label->textBounds();
        float scale = 1.f;
        if (bounds.x > _DefaultTitleWidth + 0.5f) scale = std::min(scale, _DefaultTitleWidth / bounds.x);
        // A smaller font can also wrap into fewer lines, so the full height ratio could shrink too
        // far. One step therefore goes no lower than 0.8: a text twice too high asks for 0.5 but
        // gets 0.8, and is then measured again.
        if (_DefaultTitleHeight > 0.f && bounds.y > _DefaultTitleHeight + 0.5f)
            scale = std::min(scale, std::max(0.8f, _DefaultTitleHeight / bounds.y));
        if (scale >= 1.f) break;
        // The extra 2% keeps whole-pixel glyphs from landing just over the limit again, and the
        // font never drops below 1.
        label->fontSize = std::max(1.f, label->fontSize * scale * 0.98f);
    }
}

}  // namespace game
