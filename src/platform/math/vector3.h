/*
 * Float 3-vector arithmetic as a small value type: the static helpers and free operators return
 * new vectors, while Normalize and the compound assignments change the object in place. Helpers
 * that test a length (ClampMagnitude, MoveTowards, Approximately) compare squares first and take a
 * square root just when they have to rescale. Normalized, Angle and Project give zero for
 * near-zero input where a division would lose meaning; the division operators have no such guard.
 */
#pragma once

#include "platform/math/mathf.h"

namespace dg {

// Left-handed space: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Comparing this with a squared limit saves the root. The squares reach infinity once a
    // component passes about 1.8e19.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }
    // Zero vector for lengths up to 1e-5: a zero direction stays zero instead of turning NaN.
    Vector3 Normalized() const {
        const float mag = Magnitude();
        if (mag > 1e-5f) return {x / mag, y / mag, z / mag};
        return Zero();
    }
    // A vector no longer than 1e-5 is overwritten with zero, so its direction is lost.
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(Right(), Up()) is Forward(), and swapping the arguments negates the
    // result. SignedAngle takes its sign from this.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude();
    }
    // t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 float rounding can
    // leave the result slightly off b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Target when already there, or when maxDelta >= 0 and the squared distance is within
    // maxDelta squared; otherwise current + (target - current) / distance * maxDelta.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const float dx = target.x - current.x;
        const float dy = target.y - current.y;
        const float dz = target.z - current.z;
        const float sqrDist = dx * dx + dy * dy + dz * dz;
        // The zero test stands apart from the range test so that a negative maxDelta at the target
        // cannot reach the 0 / 0 below. Away from the target a negative maxDelta steps backwards:
        // from x = 0 toward 10 with -2 gives -2.
        if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
        const float dist = Mathf::Sqrt(sqrDist);
        return {current.x + dx / dist * maxDelta, current.y + dy / dist * maxDelta,
                current.z + dz / dist * maxDelta};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sqrMag = v.SqrMagnitude();
        if (sqrMag <= maxLength * maxLength) return v;
        // Not zero here, as sqrMag is greater than a square. For (3, 4, 0) and maxLength 2.5, 25 >
        // 6.25, mag is 5 and the result (1.5, 2, 0).
        const float mag = Mathf::Sqrt(sqrMag);
        return {v.x / mag * maxLength, v.y / mag * maxLength, v.z / mag * maxLength};
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Unsigned angle in degrees; 0 if either vector is (near) zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float denom = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the ratio of parallel vectors just past 1 or -1, where the arc cosine
        // is NaN.
        const float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return Mathf::Acos(d) * Mathf::RAD2_DEG;
    }
    // Angle in degrees, positive when the turn from -> to is a positive rotation about axis
    // (Euler(0, 90, 0) turns forward into right: SignedAngle(forward, right, up) = 90).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float angle = Angle(from, to);
        // Only the sign depends on axis; the angle is not measured in the plane across it. A dot
        // product of zero counts as positive, so opposite vectors give 180, not -180.
        // SignedAngle(right, forward, up) has the cross product (0, -1, 0) and gives -90.
        return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) has sqrMag 4 and d 6, so x is 2 * 6 / 4 = 3.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::EPSILON) return Zero();
        const float d = Dot(v, onNormal);
        return {onNormal.x * d / sqrMag, onNormal.y * d / sqrMag, onNormal.z * d / sqrMag};
    }
    // Takes away the part along the normal: (3, 4, 0) with normal (0, 1, 0) leaves (3, 0, 0). For
    // a near-zero normal Project gives zero, so v comes back unchanged.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Squared distance below 1e-5 squared (as computed in float).
    static constexpr bool Approximately(Vector3 a, Vector3 b) {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        // The tolerance is absolute: near 1000 neighbouring floats are about 6.1e-5 apart, so
        // there only equal components pass.
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // s is a copy, so v *= v.x scales all three components by the old x.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Exact component equality; Vector3::Approximately is the tolerant comparison.
constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Defined through == so the two cannot disagree; a vector holding NaN is unequal even to itself.
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

}  // namespace dg
