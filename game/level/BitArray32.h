#pragma once
// Thirty-two flags in one signed word; bit i is bit (i & 31), least significant first.

#include <cstdint>

namespace game {

class BitArray32 {
public:
    BitArray32() = default;
    /// Flags taken from a stored word.
    explicit BitArray32(std::int32_t data) : _Data(data) {}

    /// The flag at index & 31.
    bool Get(std::int32_t index) const {
        return (static_cast<std::uint32_t>(_Data) >> (static_cast<std::uint32_t>(index) & 31u)) & 1u;
    }
    bool operator[](std::int32_t index) const { return Get(index); }
    /// Sets or clears the flag at index & 31.
    void Set(std::int32_t index, bool value) {
        const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(index) & 31u);
        auto w = static_cast<std::uint32_t>(_Data);
        _Data = static_cast<std::int32_t>(value ? (w | bit) : (w & ~bit));
    }

    /// The whole word.
    std::int32_t Data() const { return _Data; }
    void SetData(std::int32_t data) { _Data = data; }

private:
    std::int32_t _Data = 0;
};

}  // namespace game
