#pragma once
// The engine's shared random source (xorshift128). Seedable; its state can be saved and restored.

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    struct State {
        std::array<std::uint32_t, 4> s{};
        bool operator==(const State&) const = default;
    };

    /// Seeds the shared source.
    static void InitState(int seed);
    /// A seed read from the system's entropy source (the kernel's random pool), for runs that must
    /// differ from each other.
    static int EntropySeed();
    /// An integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    static float Value();
    static std::uint32_t NextUInt();

    static State GetState() { return _State; }
    static void SetState(const State& state) { _State = state; }

private:
    static inline State _State = {{123456789u, 362436069u, 521288629u, 88675123u}};
};

}  // namespace engine
