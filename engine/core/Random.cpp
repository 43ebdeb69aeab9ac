/*
 * Draws numbers from one shared state, which each NextUInt call advances. The ranged and float
 * draws build on it, so the same seed repeats a run only if the draws come in the same order.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

void Random::InitState(int seed) {
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    _State.s[0] = x;
    for (int i = 1; i < 4; ++i) {
        x = 1812433253u * x + 1u;
        _State.s[i] = x;
    }
    // From an all-zero state the xor steps would yield 0 forever.
    if ((_State.s[0] | _State.s[1] | _State.s[2] | _State.s[3]) == 0) _State.s[0] = 1;  // never all zero
}

int Random::EntropySeed() {
    std::random_device device;  // getrandom(2) on Linux
    return static_cast<int>(device());
}

std::uint32_t Random::NextUInt() {
    auto& s = _State.s;
    std::uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int Random::Range(int min, int max) {
    // An empty range consumes no draw.
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Value() {
    // Keeps 23 bits, so the largest draw divides to exactly 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    const float t = Value();
    if (t >= 1.f) return max;
    return min + (max - min) * t;
}

}  // namespace engine
