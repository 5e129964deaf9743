#include "platform/math/quaternion.h"

namespace dg {

namespace {

// Rotation from an orthonormal basis (the images of +x, +y, +z).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    // One reciprocal per branch instead of three divisions: this runs for every mover, every
    // frame.
    Quaternion q;
    if (trace > 0.0f) {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        const float k = 1.0f / s;
        q = {(m21 - m12) * k, (m02 - m20) * k, (m10 - m01) * k, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        const float k = 1.0f / s;
        q = {0.25f * s, (m01 + m10) * k, (m02 + m20) * k, (m21 - m12) * k};
    } else if (m11 > m22) {
        const float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        const float k = 1.0f / s;
        q = {(m01 + m10) * k, 0.25f * s, (m12 + m21) * k, (m02 - m20) * k};
    } else {
        const float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        const float k = 1.0f / s;
        q = {(m02 + m20) * k, (m12 + m21) * k, 0.25f * s, (m10 - m01) * k};
    }
    return q.Normalized();
}

// Radians to degrees in [0, 360); -0 and values that round up to 360 read as 0.
float ToDegrees360(float radians) {
    float deg = radians * Mathf::RAD2_DEG;
    if (deg < 0.0f) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg + 0.0f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) *
           AngleAxis(z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Entries of the rotation matrix R = Ry * Rx * Rz. With it:
    // r12 = -sin x, (r02, r22) = cos x * (sin y, cos y), (r10, r11) = cos x * (sin z, cos z).
    const float r12 = 2.0f * (y * z - w * x);
    const float r02 = 2.0f * (x * z + w * y);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    const float r10 = 2.0f * (x * y + w * z);
    const float r11 = 1.0f - 2.0f * (x * x + z * z);
    const float cosX = Mathf::Sqrt(r10 * r10 + r11 * r11);
    // atan2 keeps full precision near the poles, where asin(-r12) would not.
    const float ex = Mathf::Atan2(-r12, cosX);
    float ey;
    float ez;
    if (cosX > 1e-3f) {
        ey = Mathf::Atan2(r02, r22);
        ez = Mathf::Atan2(r10, r11);
    } else {
        // Looking straight up or down: y and z turn about the same axis. Put it all in y.
        const float r00 = 1.0f - 2.0f * (y * y + z * z);
        const float r20 = 2.0f * (x * z - w * y);
        ey = Mathf::Atan2(-r20, r00);
        ez = 0.0f;
    }
    return {ToDegrees360(ex), ToDegrees360(ey), ToDegrees360(ez)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    const float half = angle * Mathf::DEG2_RAD * 0.5f;
    const float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

Quaternion detail::LookRotationFromBasis(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Quaternion::Identity();
    // The usual up is already of unit length.
    const Vector3 n = up.SqrMagnitude() == 1.0f ? up : up.Normalized();
    Vector3 r = Vector3::Cross(n, f);
    const float rMag = r.Magnitude();
    if (rMag <= 1e-5f) return Quaternion::FromToRotation(Vector3::Forward(), f);
    r = r * (1.0f / rMag);
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the turn of a onto b.
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) return 0.0f;
    return Mathf::Acos(d) * 2.0f * Mathf::RAD2_DEG;
}

Quaternion Quaternion::Normalized() const {
    const float mag = Mathf::Sqrt(Dot(*this, *this));
    if (mag < 1e-6f) return Identity();
    const float k = 1.0f / mag;
    return {x * k, y * k, z * k, w * k};
}

Quaternion Quaternion::Inverse() const {
    const float sqrMag = Dot(*this, *this);
    if (sqrMag < Mathf::EPSILON) return Identity();
    return {-x / sqrMag, -y / sqrMag, -z / sqrMag, w / sqrMag};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = -b;
    const float s = 1.0f - t;
    return Quaternion{s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z, s * a.w + t * b.w}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by, and nlerp is exact enough.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = Mathf::Acos(d);
    const float sinTheta = Mathf::Sin(theta);
    const float wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
    const float wb = Mathf::Sin(t * theta) / sinTheta;
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                      wa * a.w + wb * b.w}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace dg
