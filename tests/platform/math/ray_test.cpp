/*
 * Checks that Ray scales its direction to length 1, so GetPoint(2.5f) moves 2.5 units and not 25,
 * and that a zero direction stays zero.
 */
#include "platform/math/ray.h"

#include <gtest/gtest.h>

#include "platform/math/math_io.h"

namespace dg {
namespace {

TEST(RayTest, NormalisesDirection) {
    const Ray ray({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
    EXPECT_EQ(ray.direction, Vector3::Forward());
    EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1.0f, 0.0f, 2.5f));
    EXPECT_EQ(Ray(Vector3::Zero(), Vector3::Zero()).direction, Vector3::Zero());
}

}  // namespace
}  // namespace dg
