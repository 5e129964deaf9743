/*
 * Checks the scalar helpers of Mathf against fixed values for rounding, integer conversion,
 * interpolation, stepping and angle wrapping. The angle tests compare with EXPECT_FLOAT_EQ, which
 * allows four units in the last place, while the other numeric checks demand equality. No state is
 * shared, so the tests can run in any order.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace dg {
namespace {

TEST(MathfTest, RoundsHalvesToEven) {
    struct Case {
        float in;
        int32_t out;
    };
    // The last row holds the largest float below 0.5: adding 0.5 to it rounds to 1.0f, so rounding
    // by floor(x + 0.5) would give 1 instead of 0.
    const Case cases[] = {{0.5f, 0},  {1.5f, 2},         {2.5f, 2},       {3.5f, 4},
                          {-0.5f, 0}, {-1.5f, -2},       {-2.5f, -2},     {-3.5f, -4},
                          {2.4f, 2},  {2.6f, 3},         {-2.6f, -3},     {-2.4f, -2},
                          {0.0f, 0},  {1e8f, 100000000}, {0.49999997f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(MathfTest, IntegerConversions) {
    EXPECT_EQ(Mathf::TruncToInt(2.9f), 2);
    EXPECT_EQ(Mathf::TruncToInt(-2.9f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-2.1f), -3);
    EXPECT_EQ(Mathf::CeilToInt(-2.9f), -2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
    // Out of range and NaN saturate instead of being undefined.
    EXPECT_EQ(Mathf::TruncToInt(3e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::TruncToInt(-3e9f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(MathfTest, ClampLerpAndSign) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // Without the clamp, t = 1.5 runs past the end: 2 + (4 - 2) * 1.5 = 5, where Lerp stops at 4.
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would divide by zero, so 0 is the agreed answer.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
}

TEST(MathfTest, AngleWrapping) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    // A plain fmod would keep the sign and give -10.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // The short way from 350 to 10 is +20 through zero, so a step of 5 reads 355 and a step of 30
    // stops at 10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, 0.0f) * Mathf::RAD2_DEG, 90.0f);
}

}  // namespace
}  // namespace dg
