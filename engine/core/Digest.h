#pragma once
// A running 64-bit FNV-1a digest of values, for telling cheaply whether a state changed since the last
// look (not for security, nor for storing). Floats are added by value, so -0 and 0 differ and a NaN equals
// only the same NaN bits.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

class Digest {
public:
    void AddBytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _Value ^= p[i];
            _Value *= 0x100000001b3ull;
        }
    }
    /// A number, a pointer (its identity) or an enumeration. Structs are added field by field by their
    /// owners, so padding never enters the digest.
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) void Add(T value) {
        AddBytes(&value, sizeof value);
    }
    /// A string, with its length first so that ("ab", "c") and ("a", "bc") differ.
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    void Add(Vector2 v) { Add(v.x), Add(v.y); }
    void Add(Vector3 v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    std::uint64_t value() const { return _Value; }

private:
    std::uint64_t _Value = 0xcbf29ce484222325ull;
};

}  // namespace engine
