/*
 * Provides a small float 2-vector value type with its arithmetic, interpolation and angle helpers.
 * Methods return new values, except Normalize and the compound assignments, which change the
 * object in place. Lengths go through Magnitude, and Lerp clamps t before handing over to
 * LerpUnclamped. Functions that need a square root or arc cosine are not constexpr, while the
 * plain component arithmetic is.
 */
#pragma once

#include "platform/math/mathf.h"

namespace dg {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Avoids the square root, so prefer it for comparing lengths, with the limit squared as well.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return Mathf::Sqrt(x * x + y * y); }
    // Zero vector for lengths up to 1e-5, so that stray tiny vectors never blow up.
    Vector2 Normalized() const {
        const float mag = Magnitude();
        if (mag > 1e-5f) return {x / mag, y / mag};
        return Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        // A t outside [0, 1] extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding may
        // leave the result slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Target when it is reached within maxDelta (or already there), else a step of maxDelta.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        const float dx = target.x - current.x;
        const float dy = target.y - current.y;
        const float sqrDist = dx * dx + dy * dy;
        // Compares squares to skip the root when the target is in reach. The sign check is needed
        // because squaring would make a negative maxDelta look like a positive reach; a negative
        // step moves away from target instead. The zero test prevents 0 / 0 below.
        if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
        const float dist = Mathf::Sqrt(sqrDist);
        // From (0, 0) towards (3, 4) with maxDelta 2, dist is 5 and the result is (1.2, 1.6).
        return {current.x + dx / dist * maxDelta, current.y + dy / dist * maxDelta};
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1,
        // 2).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Unsigned angle in degrees; 0 if either vector is (near) zero.
    static float Angle(Vector2 from, Vector2 to) {
        // One root of the product replaces two separate magnitudes. For (1, 0) and (0, 2) denom is
        // 2 and the dot product 0, giving 90 degrees.
        const float denom = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where the arc cosine would
        // be NaN.
        const float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return Mathf::Acos(d) * Mathf::RAD2_DEG;
    }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Exact component equality; use a tolerance explicitly where one is wanted.
constexpr bool operator==(Vector2 a, Vector2 b) {
    // By float rules 0 equals -0, and a vector holding a NaN is unequal even to itself.
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

}  // namespace dg
