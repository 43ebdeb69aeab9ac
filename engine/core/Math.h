/*
 * Gives small structs and inline functions for float arithmetic on vectors, rectangles and
 * colours, each passed and returned by value. Binary operators build a new value, while the
 * compound forms change the object and return it for chaining. Equality is exact per component, so
 * computed floats are better compared with Mathf::Approximately. Interpolation clamps t to 0..1
 * throughout, except in Mathf::LerpUnclamped.
 */
#pragma once
// Plain value types for positions, sizes, rectangles and colours, usable without any platform code.

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; callers must rule out zero to keep the components finite.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25 here and 5
    // from Magnitude, so compare it with a squared limit.
    float SqrMagnitude() const { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // From (0, 0) to (10, 20), t = 0.25 gives (2.5, 5); t = 1.5 is clamped and gives the end
    // point.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return a + (b - a) * t;
    }
    static constexpr Vector2 Zero() { return {0.f, 0.f}; }
    static constexpr Vector2 One() { return {1.f, 1.f}; }
};

// Lets the factor stand on the left, which a member operator cannot offer.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is expected; it lands on the z = 0
    // plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}  // NOLINT: implicit like the engine's own

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Multiplies component by component, unlike a dot product: (1, 2, 3) and (2, 2, 2) give (2, 4,
    // 6).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return a + (b - a) * t;
    }
    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

/// Axis-aligned rectangle given by its lower-left corner and size (y up).
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // Derived from position and size, so changing x moves both edges and keeps the width.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Left and bottom edges are inside, right and top edges are outside.
    constexpr bool Contains(Vector2 p) const {
        // With half-open edges, rectangles laid side by side do not both claim a point on their
        // shared edge: (0, 0, 10, 10) holds (0, 0) but not (10, 5). A zero or negative size holds
        // no point.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons mean that touching edges do not overlap: (0, 0, 10, 10) and (10, 0,
        // 5, 5) fail at 10 < 10. A zero-size rectangle strictly inside another does count.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// RGBA colour with float channels in [0, 1].
struct Color {
    // A default colour is opaque white, which leaves the other factor unchanged in operator*.
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    // Transparent black, so a blend from it changes the colour channels as well as alpha: halfway
    // to White is (0.5, 0.5, 0.5, 0.5).
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// Needs lo <= hi, since std::clamp is undefined for reversed bounds.
inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Goes past the ends when t leaves 0..1: from 0 to 10 at 1.5 gives 15, where Lerp stops at 10.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
// The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match. The tiny
// floor lets 0 equal 0 under the strict comparison; against 0, a value like 1e-7 still counts as
// different.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f * 8.f);
}
/// Rounds to the nearest integer, halves to the even neighbour.
inline float Round(float v) {
    // nearbyint follows the current rounding mode; the default one turns 0.5 into 0, and both 1.5
    // and 2.5 into 2.
    return std::nearbyint(v);
}
/// The cubic Hermite basis at t (0 to 1 across a segment): the weights of the start value, the start
/// tangent, the end value and the end tangent.
struct HermiteWeights {
    float h00, h10, h01, h11;
};
// At t = 0 only the start value counts and at t = 1 only the end value; t = 0.5 gives 0.5, 0.125,
// 0.5, -0.125. Tangents given per unit of the curve's axis must first be multiplied by the
// segment's length.
inline HermiteWeights Hermite(float t) {
    const float t2 = t * t, t3 = t2 * t;
    return {2.f * t3 - 3.f * t2 + 1.f, t3 - 2.f * t2 + t, 3.f * t2 - 2.f * t3, t3 - t2};
}
}  // namespace Mathf

}  // namespace engine
