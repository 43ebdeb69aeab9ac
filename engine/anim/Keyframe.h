#pragma once
// One key of an animation curve: a value at a time with the slopes on either side of it.

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    /// Slope (value per second) arriving at the key; an infinite slope holds the previous value (step).
    float inTangent = 0.f;
    /// Slope leaving the key; an infinite slope holds this key's value up to the next key (step).
    float outTangent = 0.f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.f, float out = 0.f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace engine
