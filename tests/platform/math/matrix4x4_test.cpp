/*
 * Checks Matrix4x4 by passing points through it and comparing them with results worked out another
 * way, such as a quaternion and vector formula or the known edges of a view volume. TRS is tested
 * first against scale, rotate and translate done by hand, then against its own inverse and against
 * the product of three single matrices. The projection tests fix the clip range at -1 to 1, with
 * the view along +z.
 */
#include "platform/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace dg {
namespace {

// Stops at the first element off by more than tol and names its storage index, so a failure shows
// where the product went wrong.
testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-5f) {
    const Matrix4x4 id = Matrix4x4::Identity();
    for (int i = 0; i < 16; ++i)
        if (Mathf::Abs(m.m[i] - id.m[i]) > tol)
            return testing::AssertionFailure() << "element " << i << " is " << m.m[i];
    return testing::AssertionSuccess();
}

TEST(Matrix4x4Test, TrsMatchesScaleRotateTranslateAndInverts) {
    const Vector3 pos{3.0f, -2.0f, 5.0f};
    const Quaternion rot = Quaternion::Euler(30, 45, 60);
    const Vector3 scale{2.0f, 0.5f, 3.0f};
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);

    // Column-major storage: the translation is the last column.
    EXPECT_EQ(m.m[12], pos.x);
    // The call operator takes row, then column, so this is element 1 + 3 * 4 = 13 of the storage.
    EXPECT_EQ(m(1, 3), pos.y);
    EXPECT_EQ(m.GetPosition(), pos);

    const Vector3 p{1.0f, -4.0f, 0.5f};
    const Vector3 expected = rot * Vector3::Scale(scale, p) + pos;
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
    // A vector is a direction with a length, so pos is left out here.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-4f));

    EXPECT_TRUE(NearIdentity(m * m.Inverse()));
    EXPECT_TRUE(NearIdentity(m.Inverse() * m));
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(expected), p, 1e-4f));

    const Matrix4x4 composed =
        Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(composed.m[i], m.m[i], 1e-6f) << i;
}

TEST(Matrix4x4Test, TransposeAndSingularInverse) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), Vector3::One());
    EXPECT_EQ(m.Transpose()(3, 0), m(0, 3));
    const Matrix4x4 back = m.Transpose().Transpose();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back.m[i], m.m[i]);
    // A zero scale on y makes the determinant 0; the inverse is then expected to be all zeros
    // rather than infinities or NaN.
    const Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    for (float v : singular.Inverse().m)
        EXPECT_EQ(v, 0.0f);
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToMinusAndPlusOne) {
    const float fov = 60.0f;
    const float aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, 0.3f, 100.0f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-5f);
    // Perspective depth is not linear in z: with these planes, z = 10 already lands near 0.946, so
    // only the range is checked.
    const float mid = p.MultiplyPoint({0, 0, 10.0f}).z;
    EXPECT_GT(mid, -1.0f);
    EXPECT_LT(mid, 1.0f);
    // A point on the top edge of the view cone lands on y = +1 (up stays up), and the right
    // edge on x = +1.
    const float halfHeight = Mathf::Tan(fov * 0.5f * Mathf::DEG2_RAD);
    // The field of view is vertical: tan(30 degrees) is about 0.577, so at depth 10 the top edge
    // is 5.77 up, and the right edge is 16/9 of that.
    const Vector3 top = p.MultiplyPoint({0, halfHeight * 10.0f, 10.0f});
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    const Vector3 right = p.MultiplyPoint({halfHeight * aspect * 10.0f, 0, 10.0f});
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
}

TEST(Matrix4x4Test, OrthoAndLookAt) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // This corner is right, bottom and near at once, hence 1, -1, -1.
    EXPECT_TRUE(Near(o.MultiplyPoint({4, -2, 1}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 11}), {0, 0, 1}));

    const Vector3 eye{0, 10, -10};
    const Matrix4x4 cam = Matrix4x4::LookAt(eye, Vector3::Zero());
    // LookAt maps camera space to world space: the target lies sqrt(100 + 100) in front of the
    // eye, so that point on local +z must land on it.
    EXPECT_TRUE(Near(cam.MultiplyPoint3x4({0, 0, std::sqrt(200.0f)}), Vector3::Zero(), 1e-4f));
    EXPECT_TRUE(Near(cam.Inverse().MultiplyPoint3x4(eye), Vector3::Zero(), 1e-4f));
}

}  // namespace
}  // namespace dg
