/*
 * Builds affine and projection matrices and applies them to points and directions. The builders
 * write through the (row, col) accessor, so only Inverse depends on the flat array, and its
 * formula works in either layout. TRS starts from Rotate and folds scale and position into it, and
 * LookAt goes through TRS. A camera usually combines Perspective or Ortho with the Inverse of a
 * LookAt matrix, then sends points through MultiplyPoint, which does the divide by w that the
 * other two multiply methods leave out.
 */
#include "platform/math/matrix4x4.h"

namespace dg {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = Identity();
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = Identity();
    // These formulas assume a unit quaternion; any other length skews the axes instead of just
    // turning them. Each column is the image of one axis. For 90 degrees about y, y * y = w * y =
    // 0.5, so column 2 becomes (1, 0, 0): +z turns onto +x.
    r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    r(0, 1) = 2.0f * (x * y - w * z);
    r(0, 2) = 2.0f * (x * z + w * y);
    r(1, 0) = 2.0f * (x * y + w * z);
    r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    r(1, 2) = 2.0f * (y * z - w * x);
    r(2, 0) = 2.0f * (x * z - w * y);
    r(2, 1) = 2.0f * (y * z + w * x);
    r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r = Identity();
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Matrix4x4 r = Rotate(rot);
    const float s[3] = {scale.x, scale.y, scale.z};
    // Scaling column col by s[col] equals multiplying by Scale(scale) on the right, without a full
    // matrix product. Column 3 is outside the loop, so the position is never scaled.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            r(row, col) *= s[col];
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: 90 degrees gives f = 1, so a point with y = z lands on
    // the top edge, at NDC y = 1.
    const float f = 1.0f / Mathf::Tan(fovYDegrees * Mathf::DEG2_RAD * 0.5f);
    const float depth = zFar - zNear;
    // Starts from zeros rather than Identity, because r(3, 3) must stay 0 for clip w to be exactly
    // view z.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Needs zNear and zFar to differ. With near 1 and far 3 the two terms are 2 and -3: z = 1
    // gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = Identity();
    // Each axis is scaled to a span of 2 and then shifted to centre on 0, so opposite bounds must
    // differ. With left 0 and right 4, the scale is 0.5 and the offset -1, taking x = 0 to -1 and
    // x = 4 to 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // If target coincides with eye, LookRotation returns identity, so the result is a plain
    // translation to eye.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion; the formula is layout-agnostic (inverse and transpose commute).
    const float* a = m;
    Matrix4x4 r;
    float* inv = r.m;
    // Up to the determinant step, inv holds the adjugate, that is the transposed cofactors, not
    // yet the inverse. It is written into r, so the source elements stay intact while later
    // entries still read them.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the source gives the determinant, reusing cofactors
    // already computed. For Scale({2, 4, 1}), inv[0] is 4 and det is 8, so the final entry is 0.5.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The test is exact on purpose of range: a uniform scale of 0.01 has a determinant near 1e-6
    // and still inverts, where a tolerance could reject it.
    if (det == 0.0f) return Matrix4x4{};
    const float invDet = 1.0f / det;
    for (float& v : r.m)
        v *= invDet;
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    const float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    const float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    const float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    // For a TRS matrix the bottom row is (0, 0, 0, 1), so w is 1 and the result matches
    // MultiplyPoint3x4. After Perspective, w is view z, and a point behind the camera is divided
    // by a negative w, which flips its x and y.
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // A point on the camera plane (w = 0) has no projection; leave it undivided.
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    // The result keeps the scale, so a unit vector may not stay unit length. Surface normals under
    // non-uniform scale need the inverse transpose instead.
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Order matters: Translate by 1 on x times Scale by 2 takes x = 1 to 3, while the reverse product
// takes it to 4. The sum goes into a separate r, so assigning the result back to an operand is
// fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

}  // namespace dg
