/*
 * Checks how Vector2 treats vectors too short to normalise, and that interpolation and stepping
 * stop at their ends.
 */
#include "platform/math/vector2.h"

#include <gtest/gtest.h>

#include "platform/math/math_io.h"

namespace dg {
namespace {

TEST(Vector2Test, NormalizedIsZeroForTinyVectors) {
    EXPECT_EQ((Vector2{0.9e-5f, 0.0f}).Normalized(), Vector2::Zero());
    EXPECT_EQ((Vector2{3.0f, 4.0f}).Normalized(), (Vector2{0.6f, 0.8f}));
}

TEST(Vector2Test, LerpClampsAndMoveTowardsStopsAtTarget) {
    const Vector2 a{0.0f, 0.0f};
    const Vector2 b{3.0f, 4.0f};
    EXPECT_EQ(Vector2::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector2::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector2::MoveTowards(a, b, 5.0f), b);
    // The distance is 5, so a step of 1 covers a fifth of each component: 3 / 5 and 4 / 5.
    const Vector2 step = Vector2::MoveTowards(a, b, 1.0f);
    EXPECT_FLOAT_EQ(step.x, 0.6f);
    EXPECT_FLOAT_EQ(step.y, 0.8f);
}

}  // namespace
}  // namespace dg
