/*
 * Checks the points that the ring and wedge spawn patterns produce, first each shape by itself and
 * then the two forms of GetPoints against each other. Seeded generators make every run draw the
 * same values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/circle_pattern.h"
#include "enemies/diagonal_pattern.h"
#include "platform/services/random.h"

namespace dg {
namespace {

TEST(CirclePattern, PointsLieOnTheRingAtWholeDegreesAtTheCentresHeight) {
    // Equal inner and outer radii leave only the angle to chance, so every point must lie exactly
    // 5 from the centre.
    CirclePattern ring(5.0f, 5.0f);
    Random random(7);
    const Vector3 c{10.0f, 2.0f, -4.0f};
    for (const Vector3& p : ring.GetPoints(200, c, random)) {
        const Vector3 d = p - c;
        EXPECT_NEAR(d.Magnitude(), 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        const float degrees = std::atan2(d.z, d.x) * 57.2957795f;
        EXPECT_NEAR(degrees, std::round(degrees), 1e-2f);
        EXPECT_GE(std::round(degrees), -180.0f);
        EXPECT_LE(std::round(degrees), 179.0f);
    }
    EXPECT_TRUE(ring.GetPoints(0, c, random).empty());
}

TEST(DiagonalPattern, RowsOfSixThenSevenStepFurtherForward) {
    // A single angle in the list fixes the direction: 90 degrees points along +z, and the first
    // row stands 10 units out.
    DiagonalPattern wedge({90.0f}, 10.0f);
    Random random(1);
    const Vector3 c{0.0f, 1.5f, 0.0f};
    EXPECT_TRUE(wedge.GetPoints(0, c, random).empty());
    EXPECT_EQ(wedge.GetPoints(6, c, random).size(), 6u);

    // 14 points are 6 + 7 + 1, which fills two rows and puts one point in the third, enough to see
    // where that row starts.
    const std::vector<Vector3> points = wedge.GetPoints(14, c, random);
    ASSERT_EQ(points.size(), 14u);
    for (int i = 0; i < 6; ++i) {  // row 0 at z = 10, x from -2 to 3
        EXPECT_NEAR(points[i].x, -2.0f + i, 1e-5f);
        EXPECT_NEAR(points[i].z, 10.0f, 1e-5f);
        EXPECT_FLOAT_EQ(points[i].y, 1.5f);
    }
    for (int i = 6; i < 13; ++i) {  // row 1: one unit forward, x from -3 to 3
        EXPECT_NEAR(points[i].x, -3.0f + (i - 6), 1e-5f);
        EXPECT_NEAR(points[i].z, 11.0f, 1e-5f);
    }
    EXPECT_NEAR(points[13].x, -3.0f, 1e-5f);  // row 2 starts three units forward of row 0
    EXPECT_NEAR(points[13].z, 13.0f, 1e-5f);
}

TEST(SpawnPatterns, TheBufferFormReplacesItsContentsWithTheSamePoints) {
    const CirclePattern ring(3.0f, 6.0f);
    const DiagonalPattern wedge({0.0f, 90.0f, 180.0f}, 10.0f);
    const Vector3 c{1.0f, 0.5f, 2.0f};
    for (const PatternBase* pattern :
         {static_cast<const PatternBase*>(&ring), static_cast<const PatternBase*>(&wedge)}) {
        // Zero must empty the buffer, 9 ends partway through the wedge's second row, and 20
        // reaches past its first 13 points.
        for (int count : {0, 1, 9, 20}) {
            Random drawn(5), filled(5);
            const std::vector<Vector3> expected = pattern->GetPoints(count, c, drawn);
            // Longer than any count tried, so leftover points would show up as extra entries of
            // 99.
            std::vector<Vector3> buffer(30, Vector3{99.0f, 99.0f, 99.0f});  // a bigger batch before
            pattern->GetPoints(count, c, filled, buffer);
            EXPECT_EQ(buffer, expected) << "count " << count;
            // An equal next draw shows that both forms took the same number of values from their
            // generators, so swapping one for the other doesn't change later spawns.
            EXPECT_EQ(drawn.Range(0, 1000), filled.Range(0, 1000)) << "count " << count;
        }
    }
}

}  // namespace
}  // namespace dg
