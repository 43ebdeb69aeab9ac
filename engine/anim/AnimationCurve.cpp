/*
 * Keeps keys sorted by time and interpolates between neighbours. The constructor sorts once, and
 * AddKey and MoveKey insert at the right place, which is what lets Evaluate use a binary search.
 * Tangents are stored in the keys: SmoothTangents computes them from the neighbours at the time of
 * the call, and later key changes don't refresh them.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _Keys(std::move(keys)) {
    Sort();
}

void AnimationCurve::Sort() {
    std::stable_sort(_Keys.begin(), _Keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    // Written as a negation so that a NaN span is caught along with zero and negative ones, before
    // the division below.
    if (!(span > 0.f)) return b.value;
    // A non-finite tangent makes the segment a step: it holds a's value until b's time is reached.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const auto [h00, h10, h01, h11] = Mathf::Hermite((time - a.time) / span);
    // Tangents are slopes per second; the unit segment needs them scaled by its span.
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

float AnimationCurve::Evaluate(float time) const {
    if (_Keys.empty()) return 0.f;
    // NaN must be caught here: it fails every comparison, so the search below would run to end().
    if (std::isnan(time) || time <= _Keys.front().time) return _Keys.front().value;
    if (time >= _Keys.back().time) return _Keys.back().value;
    // The end checks above guarantee a key on both sides, so `it` and `it - 1` are valid. With
    // keys at 0, 1, 1, 2 and time 1, the segment starts at the second key of time 1.
    auto it = std::upper_bound(_Keys.begin(), _Keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    return EvaluateSegment(a, b, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    // A key with an existing time goes after the ones already there, as in the stable sort.
    auto it = std::upper_bound(_Keys.begin(), _Keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = _Keys.insert(it, key);
    return static_cast<int>(it - _Keys.begin());
}

// Moving key 0 of keys at 0, 1, 2 to time 1.5 returns 1, and the key at 1 becomes index 0.
int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return -1;
    _Keys.erase(_Keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    _Keys.erase(_Keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    const int n = length();
    if (index < 0 || index >= n || n < 2) return;
    auto slope = [](const Keyframe& a, const Keyframe& b) {
        const float dt = b.time - a.time;
        // Keys at the same time give a flat slope; a division by zero would give a tangent that
        // EvaluateSegment treats as a step.
        return dt != 0.f ? (b.value - a.value) / dt : 0.f;
    };
    Keyframe& k = _Keys[static_cast<std::size_t>(index)];
    float m;
    if (index == 0) {
        m = slope(k, _Keys[1]);
    } else if (index == n - 1) {
        m = slope(_Keys[static_cast<std::size_t>(n - 2)], k);
    } else {
        const float in = slope(_Keys[static_cast<std::size_t>(index - 1)], k);
        const float out = slope(k, _Keys[static_cast<std::size_t>(index + 1)]);
        // With slopes 2 in and 6 out, weight 0 gives 4 and weight 0.5 gives 0.75 * 2 + 0.25 * 6 =
        // 3.
        m = (1.f + weight) * 0.5f * in + (1.f - weight) * 0.5f * out;
    }
    k.inTangent = m;
    k.outTangent = m;
}

}  // namespace engine
