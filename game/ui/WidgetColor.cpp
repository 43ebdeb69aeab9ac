/*
 * Converts between RGB and hue, saturation and value, and tints by scaling the last two in
 * between. For example (0.2, 0.4, 0.8) has v 0.8, s 0.75 and h (4 - 1/3) / 6 = 0.611; going back,
 * sector 3 with f 0.667 gives p 0.2 and q 0.4, the same colour.
 */
#include "game/ui/WidgetColor.h"

#include <algorithm>
#include <cmath>

namespace game {

Hsv WidgetColor::ToHsv(engine::Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float d = max - min;
    Hsv out;
    out.v = max;
    out.s = max > 0.f ? d / max : 0.f;
    // A grey has no hue; returning here keeps h at 0 and avoids dividing by zero below.
    if (d <= 0.f) return out;
    float h;
    if (max == c.r)
        h = (c.g - c.b) / d;
    else if (max == c.g)
        h = 2.f + (c.b - c.r) / d;
    else
        h = 4.f + (c.r - c.g) / d;
    h /= 6.f;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.083, which wraps to
    // 0.917.
    if (h < 0.f) h += 1.f;
    out.h = h;
    return out;
}

engine::Color WidgetColor::FromHsv(Hsv hsv) {
    const float h = (hsv.h - std::floor(hsv.h)) * 6.f;
    // A tiny negative hue can round up to 6 here, and the remainder brings it back to sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float v = hsv.v, s = std::clamp(hsv.s, 0.f, 1.f);
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.f};
        case 1:
            return {q, v, p, 1.f};
        case 2:
            return {p, v, t, 1.f};
        case 3:
            return {p, q, v, 1.f};
        case 4:
            return {t, p, v, 1.f};
        default:
            return {v, p, q, 1.f};
    }
}

engine::Color WidgetColor::Tint(engine::Color c, float sFactor, float vFactor) {
    Hsv hsv = ToHsv(c);
    hsv.s *= sFactor;
    hsv.v *= vFactor;
    return FromHsv(hsv);
}

}  // namespace game
