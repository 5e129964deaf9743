/*
 * Checks that a Plane keeps a unit normal, that point distances are signed by side, and how
 * Raycast reports hits and misses. A hit needs the plane ahead of the origin, but the distance is
 * written on a miss too.
 */
#include "platform/math/plane.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace dg {
namespace {

TEST(PlaneTest, ConstructionAndSignedDistance) {
    // Ground at y = 2, built from an unnormalised normal.
    const Plane p({0.0f, 5.0f, 0.0f}, Vector3{7.0f, 2.0f, -3.0f});
    EXPECT_EQ(p.normal, Vector3::Up());
    EXPECT_EQ(p.distance, -2.0f);
    EXPECT_EQ(p.GetDistanceToPoint({0.0f, 5.0f, 0.0f}), 3.0f);
    EXPECT_EQ(p.GetDistanceToPoint({0.0f, -1.0f, 0.0f}), -3.0f);
    EXPECT_TRUE(p.GetSide({0.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(p.GetSide({0.0f, 1.0f, 0.0f}));
    // Here the normal is normalised but the given distance is kept as it is, not divided by 3.
    const Plane q({0.0f, 3.0f, 0.0f}, -2.0f);
    EXPECT_EQ(q.normal, Vector3::Up());
    EXPECT_EQ(q.GetDistanceToPoint({0.0f, 2.0f, 0.0f}), 0.0f);
    EXPECT_TRUE(Near(p.ClosestPointOnPlane({1.0f, 9.0f, 1.0f}), {1.0f, 2.0f, 1.0f}));
}

TEST(PlaneTest, Raycast) {
    const Plane ground(Vector3::Up(), Vector3::Zero());
    struct Case {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float enter;
    };
    // In the slanted row the direction becomes (0, -0.6, 0.8), so falling 3 units takes 3 / 0.6 =
    // 5.
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, true, 10.0f},   // straight down onto it
        {{0, 10, 0}, {0, -4, 0}, true, 10.0f},   // distance is along the unit direction
        {{0, 3, -4}, {0, -3, 4}, true, 5.0f},    // slanted, unnormalised
        {{0, 10, 0}, {0, 1, 0}, false, -10.0f},  // plane is behind the origin
        {{0, 10, 0}, {1, 0, 0}, false, 0.0f},    // parallel
        {{0, 0, 0}, {1, 0, 1}, false, 0.0f},     // parallel, in the plane
    };
    for (const Case& c : cases) {
        // A start value that no row expects shows that Raycast writes enter even when it returns
        // false.
        float enter = 123.0f;
        const Ray ray(c.origin, c.direction);
        EXPECT_EQ(ground.Raycast(ray, enter), c.hit) << c.origin << " " << c.direction;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.origin << " " << c.direction;
        if (c.hit) {
            EXPECT_NEAR(ray.GetPoint(enter).y, 0.0f, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace dg
