#pragma once

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace dg {

// Unit quaternion rotation in the left-handed, +y up, +z forward space. A positive angle about
// an axis turns clockwise when looking along the axis: Euler(0, 90, 0) * forward = right,
// Euler(90, 0, 0) * forward = down (pitch down), Euler(0, 0, 90) * right = up.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees, applied z first, then x, then y, all about the parent axes (q = qy * qx * qz).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Inverse of Euler, each component in [0, 360); x is read in [0, 90] or [270, 360).
    // Identity reads exactly (0, 0, 0). At x = +-90 (gimbal lock) z reads 0 and y carries the
    // whole turn about the vertical.
    Vector3 EulerAngles() const;

    // Degrees about axis (need not be normalised); identity for a zero axis.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // +z turned onto forward, +y as close to up as possible. A (near) zero forward gives
    // identity; forward parallel to up gives the shortest turn of +z onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest turn taking the direction of from onto the direction of to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Identity when the quaternion has no length.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    static Quaternion Normalize(Quaternion q) { return q.Normalized(); }
    Quaternion Inverse() const;
    static Quaternion Inverse(Quaternion q) { return q.Inverse(); }

    // Normalised linear interpolation, t clamped to [0, 1], the short way round.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Spherical interpolation at constant angular speed, the short way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

namespace detail {
// LookRotation off the ground plane or about another up: the full basis.
Quaternion LookRotationFromBasis(Vector3 forward, Vector3 up);
}  // namespace detail

// Inline: every mover turns with it every frame, and out of line the few roots and divisions
// could not overlap from one mover to the next.
inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    // Facing along the ground with the world's up (every mover, every frame) is a turn about y
    // alone: its half angle comes from one root, the same quaternion the full basis gives.
    if (forward.y == 0.0f && up.x == 0.0f && up.y == 1.0f && up.z == 0.0f) {
        const float m = Mathf::Sqrt(forward.x * forward.x + forward.z * forward.z);
        if (m <= 1e-5f) return Identity();
        const float k = 1.0f / m;
        const float sinA = forward.x * k, cosA = forward.z * k;
        if (1.0f + 2.0f * cosA > 0.0f) {
            const float w = Mathf::Sqrt(0.5f * (1.0f + cosA));
            return {0.0f, 0.5f * sinA / w, 0.0f, w};
        }
        const float y = Mathf::Sqrt(0.5f * (1.0f - cosA));
        return {0.0f, y, 0.0f, 0.5f * sinA / y};
    }
    return detail::LookRotationFromBasis(forward, up);
}

// Hamilton product: a * b applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// Component negation. -q is the same rotation as q, but compares unequal with operator==.
constexpr Quaternion operator-(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Approximate: the rotations agree to within about 0.16 degrees (dot > 1 - 1e-6).
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

}  // namespace dg
