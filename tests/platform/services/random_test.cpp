/*
 * Checks the generator behind Random: one seed must give one sequence, and the mappings of its
 * draws to ranges, sphere points and circle points must keep their bounds and their even spread.
 * The statistical tests use fixed seeds, so their verdict does not change from run to run; only
 * the generators from FromClock start differently each time. Draw collects raw outputs so that two
 * generators can be compared.
 */
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dg {
namespace {

std::vector<uint32_t> Draw(Random& random, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(random.NextUInt());
    return out;
}

TEST(RandomTest, OneSeedGivesOneSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 200; ++i) {
        // The two generators take turns, so state shared between them would make their sequences
        // drift apart.
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
        Vector3 pa = a.OnUnitSphere();
        Vector3 pb = b.OnUnitSphere();
        ASSERT_EQ(pa.x, pb.x);
        ASSERT_EQ(pa.y, pb.y);
        ASSERT_EQ(pa.z, pb.z);
    }
    Random c(43);
    Random d(42);
    EXPECT_NE(Draw(c, 8), Draw(d, 8));
    // Both have already drawn eight numbers from different seeds. Seed must drop that position
    // entirely, or the sequences would not meet.
    d.Seed(43);
    c.Seed(43);
    EXPECT_EQ(Draw(c, 8), Draw(d, 8));
}

// Replays and recorded runs depend on these exact numbers: a change of generator or of a
// range mapping shows up here, not as a desynchronised replay.
TEST(RandomTest, SequenceIsPinned) {
    Random random(12345);
    std::array<int32_t, 6> ints{};
    // The draws below share one sequence, so their order is part of the pinned result: one draw
    // more or less shifts the values after it.
    for (int32_t& v : ints)
        v = random.Range(0, 100);
    std::array<float, 3> floats{};
    for (float& v : floats)
        v = random.Range(-1.0f, 1.0f);
    int32_t next = random.NextInt();

    EXPECT_EQ(ints, (std::array<int32_t, 6>{49, 24, 17, 77, 80, 28}));
    EXPECT_EQ(floats, (std::array<float, 3>{-0.99616611f, 0.0990535021f, 0.322604775f}));
    EXPECT_EQ(next, 1815438997);
}

TEST(RandomTest, IntegerRangeIsHalfOpen) {
    struct Case {
        int32_t a, b;
    };
    for (Case c : {Case{0, 3}, Case{-3, 4}, Case{7, 8}, Case{-10, -6}}) {
        Random random(7);
        // One slot for each value in [a, b): for -3 and 4 that is seven slots, with -3 counted in
        // slot 0. With 5000 draws over at most seven values, an empty slot means the value cannot
        // be reached.
        std::vector<int> seen(static_cast<size_t>(c.b - c.a), 0);
        for (int i = 0; i < 5000; ++i) {
            int32_t v = random.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++seen[static_cast<size_t>(v - c.a)];
        }
        for (int count : seen)
            EXPECT_GT(count, 0) << "[" << c.a << ", " << c.b << ")";
    }

    Random random(1);
    // An empty range and a reversed one both give back the first bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit in int32_t, so it cannot be
        // computed as a signed 32-bit difference.
        ASSERT_LT(random.Range(INT32_MIN, INT32_MAX), INT32_MAX);
        ASSERT_GE(random.NextInt(), 0);
    }
}

TEST(RandomTest, IntegerRangeIsEvenlySpread) {
    Random random(99);
    std::array<int, 10> buckets{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i)
        ++buckets[static_cast<size_t>(random.Range(0, 10))];
    // Each bucket should hold 10000, give or take 1000. The standard deviation is about 95, so an
    // even generator stays well inside the margin.
    for (int count : buckets)
        EXPECT_NEAR(count, draws / 10, draws / 100);
}

TEST(RandomTest, FloatRangeIsClosedAndTakesEitherOrder) {
    Random random(3);
    double sum = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        float v = random.Range(0.1f, 0.4f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.4f);
        // The higher bound comes first here. For floats this is the same interval, unlike the
        // integer form, which returns its first bound.
        float w = random.Range(-60.0f, -120.0f);
        ASSERT_GE(w, -120.0f);
        ASSERT_LE(w, -60.0f);
        float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        sum += u;
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    // The distance between the bounds is 6.8e38, above the largest float of about 3.4e38, so
    // subtracting them in float would give infinity.
    float wide = random.Range(-3.4e38f, 3.4e38f);
    EXPECT_TRUE(std::isfinite(wide));
}

TEST(RandomTest, PointsOnTheSphereAndInTheCircleAreUniform) {
    Random random(5);
    const int draws = 20000;
    double sx = 0, sy = 0, sz = 0, cx = 0, cy = 0, upper = 0;
    for (int i = 0; i < draws; ++i) {
        Vector3 p = random.OnUnitSphere();
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-6f);
        sx += p.x;
        sy += p.y;
        sz += p.z;
        // The area of a cap grows in proportion to its height: z from 0.5 to 1 is a quarter of the
        // way from -1 to 1, hence the 0.25 below.
        if (p.z > 0.5f) ++upper;  // a cap holding a quarter of the surface
        Vector2 q = random.InsideUnitCircle();
        ASSERT_LE(q.x * q.x + q.y * q.y, 1.0f);
        cx += q.x;
        cy += q.y;
    }
    EXPECT_NEAR(sx / draws, 0, 0.02);
    EXPECT_NEAR(sy / draws, 0, 0.02);
    EXPECT_NEAR(sz / draws, 0, 0.02);
    EXPECT_NEAR(upper / draws, 0.25, 0.015);
    EXPECT_NEAR(cx / draws, 0, 0.02);
    EXPECT_NEAR(cy / draws, 0, 0.02);
}

TEST(RandomTest, ClockAndSplitGeneratorsAreIndependent) {
    Random a = Random::FromClock();
    Random b = Random::FromClock();
    // Made back to back, the two can start at nearly the same instant and must still give
    // different sequences.
    EXPECT_NE(Draw(a, 4), Draw(b, 4));

    Random root(8);
    Random child = root.Split();
    Random again(8);
    Random childAgain = again.Split();
    EXPECT_EQ(Draw(child, 4), Draw(childAgain, 4)) << "a split of a seeded run is reproducible";
    EXPECT_NE(Draw(root, 4), Draw(child, 4));
}

}  // namespace
}  // namespace dg
