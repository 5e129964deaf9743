/*
 * Checks the edges of a Rect, its centre and its half-open bounds, by which rectangles side by
 * side never both contain a point on their shared edge.
 */
#include "platform/math/rect.h"

#include <gtest/gtest.h>

#include "platform/math/math_io.h"

namespace dg {
namespace {

TEST(RectTest, EdgesCentreAndHalfOpenContains) {
    // The fields are x, y, width and height, so the far edges are 1 + 4 = 5 and 2 + 6 = 8.
    const Rect r{1.0f, 2.0f, 4.0f, 6.0f};
    EXPECT_EQ(r.XMin(), 1.0f);
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.YMin(), 2.0f);
    EXPECT_EQ(r.YMax(), 8.0f);
    EXPECT_EQ(r.Center(), (Vector2{3.0f, 5.0f}));
    EXPECT_TRUE(r.Contains({1.0f, 2.0f}));  // minimum corner is inside
    EXPECT_TRUE(r.Contains({4.9f, 7.9f}));
    EXPECT_FALSE(r.Contains({5.0f, 5.0f}));  // maximum edge is outside
    EXPECT_FALSE(r.Contains({3.0f, 8.0f}));
    EXPECT_FALSE(r.Contains({0.9f, 5.0f}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
}

}  // namespace
}  // namespace dg
