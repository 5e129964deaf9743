#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace dg {

// 4x4 matrix stored column-major (m[col * 4 + row]), so it uploads to OpenGL unchanged.
// Points are column vectors: (a * b) * p applies b first.
struct Matrix4x4 {
    float m[16] = {};

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translate(pos) * Rotate(rot) * Scale(scale): scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);

    // Clip matrix for a left-handed view space (camera at the origin looking down +z):
    // z = near maps to NDC -1 and z = far to +1, OpenGL style; clip w = view z.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Same depth convention as Perspective: z = near -> -1, z = far -> +1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Placement of an object at eye looking at target (object-to-world). Its Inverse() is the
    // view matrix of a camera placed that way.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    // General inverse; the zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.Inverse(); }
    Matrix4x4 Transpose() const;

    // Full transform with the divide by w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row. Faster, for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace dg
