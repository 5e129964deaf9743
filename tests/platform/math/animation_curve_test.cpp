/*
 * Pins down how AnimationCurve is evaluated: Hermite spans between keys kept in time order, end
 * values held outside them, and a step where the out tangent is infinite.
 */
#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dg {
namespace {

TEST(AnimationCurveTest, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
    const AnimationCurve one({{2.0f, 7.0f}});
    EXPECT_EQ(one.Evaluate(-10.0f), 7.0f);
    EXPECT_EQ(one.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(one.Evaluate(10.0f), 7.0f);
}

TEST(AnimationCurveTest, HermiteWithFlatTangents) {
    // Keys given without tangents are flat, which reduces the span to 3t² - 2t³: at 0.25 that is
    // 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve c({{0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.15625f);  // smoothstep: eases in
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 0.84375f);
}

TEST(AnimationCurveTest, UsesLeftOutAndRightInTangents) {
    // Only keys[0].outTangent and keys[1].inTangent shape the span.
    const AnimationCurve c({{0.0f, 0.0f, 100.0f, 2.0f}, {2.0f, 0.0f, -2.0f, 100.0f}});
    // h10(0.5) * dt * 2 + h11(0.5) * dt * -2 = 0.125 * 2 * 2 + 0.125 * 2 * 2
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
    // An infinite out tangent holds the left value, 3, for the whole span; the right key takes
    // over exactly at its own time.
    const AnimationCurve step(
        {{0.0f, 3.0f, 0.0f, std::numeric_limits<float>::infinity()}, {1.0f, 5.0f}});
    EXPECT_EQ(step.Evaluate(0.9f), 3.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, LinearConstantAndClampOutsideKeys) {
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
    // The slope is 10 / 2 = 5, so time 1.5 gives 0.5 × 5 = 2.5.
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 5.0f);
    EXPECT_EQ(line.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(line.Evaluate(50.0f), 10.0f);
    // NaN must not spread into the result; 0 is also the first key's value here.
    EXPECT_EQ(line.Evaluate(std::nanf("")), 0.0f);
    EXPECT_EQ(line.Length(), 2);
    const AnimationCurve flat = AnimationCurve::Constant(0.0f, 4.0f, 6.0f);
    EXPECT_EQ(flat.Evaluate(2.0f), 6.0f);
    EXPECT_EQ(flat.Evaluate(9.0f), 6.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    // The result is the index at insertion: this key goes in front and moves the one at time 2 to
    // index 1.
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);  // time already taken
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.keys[1].value, 10.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
    const AnimationCurve unsorted({{1.0f, 1.0f}, {0.0f, 0.0f}});
    EXPECT_EQ(unsorted.keys.front().time, 0.0f);
}

}  // namespace
}  // namespace dg
