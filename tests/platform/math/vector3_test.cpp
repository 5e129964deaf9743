/*
 * Pins down the Vector3 rules that are easy to change by accident: the length below which a vector
 * normalises to zero, how MoveTowards treats overshooting and negative steps, and the left-handed
 * axes. Zero-length inputs are expected to give zero, never NaN. Equality is exact, so computed
 * results are compared through Near wherever rounding may show.
 */
#include "platform/math/vector3.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace dg {
namespace {

TEST(Vector3Test, NormalizedIsZeroAtOrBelowTheThreshold) {
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // This row and the next bracket the threshold: a length of 0.9e-5 gives zero, while 1.1e-5 is
    // scaled up to 1.
    EXPECT_EQ(Vector3(0.9e-5f, 0.0f, 0.0f).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(1.1e-5f, 0.0f, 0.0f).Normalized(), Vector3(1.0f, 0.0f, 0.0f));
    Vector3 v{0.0f, 0.0f, -2.0f};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Back());
}

TEST(Vector3Test, MoveTowardsRule) {
    const Vector3 from{1.0f, 1.0f, 1.0f};
    const Vector3 to{4.0f, 5.0f, 1.0f};  // distance 5
    struct Case {
        float maxDelta;
        Vector3 expected;
    };
    // The unit direction is (3, 4, 0) / 5 = (0.6, 0.8, 0), so a step of 1 ends at (1.6, 1.8, 1)
    // and a step of -1 at (0.4, 0.2, 1).
    const Case cases[] = {
        {5.0f, to},                   // exactly reaches: the target itself
        {7.0f, to},                   // would overshoot: the target
        {1.0f, {1.6f, 1.8f, 1.0f}},   // a step of 1 along the line
        {-1.0f, {0.4f, 0.2f, 1.0f}},  // negative steps move away
        {0.0f, from},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::MoveTowards(from, to, c.maxDelta), c.expected)) << c.maxDelta;
    }
    // The target is returned bit for bit, and zero distance is the target even for a
    // negative step.
    EXPECT_EQ(Vector3::MoveTowards(from, to, 5.0f), to);
    // With no distance there is no direction to move away along, so the negative step has nothing
    // to act on.
    EXPECT_EQ(Vector3::MoveTowards(to, to, -1.0f), to);
}

TEST(Vector3Test, CrossIsLeftHandedWithTheUsualFormula) {
    // Each axis crossed with the next, in the order right, up, forward, gives the third; swapping
    // the operands would flip the sign.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()),
                    90.0f);
}

TEST(Vector3Test, Helpers) {
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{2.0f, 4.0f, 6.0f};
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(3.0f, 6.0f, 9.0f));
    EXPECT_EQ(Vector3::Scale(b, {0.5f, 2.0f, -1.0f}), Vector3(1.0f, 8.0f, -6.0f));
    // The length is 50, so the vector is scaled by 5 / 50; the shorter one below stays as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.0f, 30.0f, 40.0f}, 5.0f), {0.0f, 3.0f, 4.0f}));
    EXPECT_EQ(Vector3::ClampMagnitude({0.0f, 3.0f, 0.0f}, 5.0f), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), {1.0f, 0.0f, 1.0f}), 45.0f);
    // A zero vector has no direction, and the angle is defined as 0 instead of dividing by its
    // length.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    // The axis need not be a unit vector: dot 8 divided by squared length 4 gives 2, times the
    // axis gives y = 4.
    EXPECT_EQ(Vector3::Project({3.0f, 4.0f, 5.0f}, {0.0f, 2.0f, 0.0f}), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane({3.0f, 4.0f, 5.0f}, Vector3::Up()),
              Vector3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(Vector3::Project({3.0f, 4.0f, 5.0f}, Vector3::Zero()), Vector3::Zero());
    // The minimum is taken per component, so the result can be a vector that is neither input.
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3Test, EqualityIsExactApproximatelyIsTolerant) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    // Near 1, floats are about 1.2e-7 apart, so adding 1e-6 does give a different value and the
    // exact comparison must see it.
    const Vector3 nudged{1.0f + 1e-6f, 2.0f, 3.0f};
    EXPECT_NE(a, nudged);
    EXPECT_TRUE(Vector3::Approximately(a, nudged));
    EXPECT_FALSE(Vector3::Approximately(a, {1.0f, 2.0f, 3.0001f}));
}

}  // namespace
}  // namespace dg
