#pragma once
// A curve of keys evaluated with cubic Hermite segments. Before the first key it reads the first
// value and after the last key the last value (clamped); an empty curve reads 0.

#include <vector>

#include "engine/anim/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve through these keys (sorted by time; keys at the same time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The curve's value at `time`.
    float Evaluate(float time) const;

    /// Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    /// Replaces the key at `index` (re-sorted by time); returns its new index, -1 for a bad index.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    /// Sets both tangents of key `index` to a weighted blend of the slopes towards its neighbours:
    /// weight 0 averages them, 1 takes the incoming slope, -1 the outgoing one; values beyond ±1
    /// overshoot. An end key takes the slope towards its only neighbour.
    void SmoothTangents(int index, float weight);

    const std::vector<Keyframe>& keys() const { return _Keys; }
    int length() const { return static_cast<int>(_Keys.size()); }
    const Keyframe& operator[](int index) const { return _Keys[static_cast<std::size_t>(index)]; }
    /// Time of the last key (0 when empty).
    float EndTime() const { return _Keys.empty() ? 0.f : _Keys.back().time; }

    /// The Hermite value between two keys at `time` (a <= time <= b).
    static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time);

private:
    void Sort();
    std::vector<Keyframe> _Keys;
};

}  // namespace engine
