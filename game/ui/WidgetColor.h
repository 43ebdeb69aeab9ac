#pragma once
// Colour arithmetic of the widget kit: hue, saturation and value conversions and the tint that a
// colouring part derives from its control's base colour.

#include "engine/core/Math.h"

namespace game {

struct Hsv {
    float h = 0.f;  // 0 ... 1
    float s = 0.f;
    float v = 0.f;
};

class WidgetColor {
public:
    static Hsv ToHsv(engine::Color c);
    /// Back to RGB with alpha 1; a value above 1 is kept (channels may exceed 1).
    static engine::Color FromHsv(Hsv hsv);
    /// c with its saturation times sFactor and its value times vFactor, alpha 1.
    static engine::Color Tint(engine::Color c, float sFactor, float vFactor);
};

}  // namespace game
