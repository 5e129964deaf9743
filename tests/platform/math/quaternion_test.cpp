/*
 * Fixes the rotation conventions of Quaternion and then tests the operations built on them. Euler
 * angles are in degrees and turn about z, then x, then y, and a product applies its right operand
 * first. Most checks compare what a rotation does, through SameRotation or by turning vectors,
 * because q and -q are the same turn. Components are compared directly where an exact identity or
 * a matching sign matters.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math_test_helpers.h"
#include "platform/math/mathf.h"

namespace dg {
namespace {

// Circular difference of two angles in degrees.
float AngleGap(float a, float b) {
    return Mathf::Abs(Mathf::DeltaAngle(a, b));
}

TEST(QuaternionTest, HandednessAndEulerOrder) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // In the fifth row pitch leaves +x alone and yaw then takes it to -z; yaw first would end at
    // up. In the last row roll lifts +x to +y, which yaw leaves alone; yaw first would end at
    // back.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw: +z toward +x
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // positive pitch looks down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll: +x toward +y
        {{0, 30, 0}, Vector3::Forward(), {0.5f, 0.0f, std::sqrt(3.0f) / 2.0f}},
        // z, then x, then y: the order decides these two.
        {{90, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler;
    }
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // The product reads right to left, so roll 40 comes first, then pitch 20, then yaw 30.
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) *
                                    Quaternion::Euler(0, 0, 40)));
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(90, Vector3::Up()), Quaternion::Euler(0, 90, 0)));
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::Euler(10, 70, -20);
    const Quaternion b = Quaternion::Euler(-35, 5, 80);
    const Vector3 v{0.3f, -1.2f, 2.0f};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(a.Inverse() * (a * v), v));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
}

TEST(QuaternionTest, IdentityReadsExactlyZero) {
    for (const Quaternion q : {Quaternion::Identity(), Quaternion::Euler(0, 0, 0), Quaternion{}}) {
        const Vector3 e = q.EulerAngles();
        EXPECT_EQ(e, Vector3::Zero());
        // Negative zero equals zero under ==, so the comparison above would let it through; the
        // sign bit has to be tested on its own.
        EXPECT_FALSE(std::signbit(e.x) || std::signbit(e.y) || std::signbit(e.z));
    }
}

TEST(QuaternionTest, EulerRoundTrips) {
    struct Case {
        Vector3 in;
        Vector3 read;
    };
    // The angles read back may differ from those put in, as many triples give one rotation: -30
    // reads 330 and 400 reads 40. At x = 90 roll works against yaw, so y = 0 and z = 45 read as 0
    // - 45, which is 315; at x = -90 they add up to 45.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{359.5f, 0, 0}, {359.5f, 0, 0}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{0, 0, 359.5f}, {0, 0, 359.5f}},
        {{0, 180, 0}, {0, 180, 0}},
        {{30, 180, 0}, {30, 180, 0}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{45, 400, 720}, {45, 40, 0}},
        {{180, 0, 0}, {0, 180, 180}},  // x is read within [-90, 90]
        // Gimbal lock: z reads 0 and y takes the combined vertical turn.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 0, 45}, {90, 315, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.EulerAngles();
        // The gap is taken round the circle, so a read of 359.9999 still matches an expected 0.
        EXPECT_LT(AngleGap(e.x, c.read.x), 1e-3f) << c.in << " read " << e;
        EXPECT_LT(AngleGap(e.y, c.read.y), 1e-3f) << c.in << " read " << e;
        EXPECT_LT(AngleGap(e.z, c.read.z), 1e-3f) << c.in << " read " << e;
        // The rebuilt rotation must match even where the angles read differ from the input.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << c.in;
    }
}

TEST(QuaternionTest, EulerReadsStayInRangeAndRebuildTheRotation) {
    // The uneven steps give a wide mix of 20 * 18 * 17 = 6120 triples. None has x exactly at a
    // gimbal pole; the table in the test before covers those.
    for (float x = -360; x <= 360; x += 37)
        for (float y = -360; y <= 360; y += 41)
            for (float z = -360; z <= 360; z += 43) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.EulerAngles();
                for (float c : {e.x, e.y, e.z}) {
                    ASSERT_GE(c, 0.0f);
                    // The upper end is easy to break: a tiny negative angle plus 360 rounds to
                    // 360.0f in float.
                    ASSERT_LT(c, 360.0f);
                }
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << x << " " << y << " " << z;
            }
}

TEST(QuaternionTest, LookRotation) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()).EulerAngles(), Vector3::Zero());
    // This direction is too short to normalise, so the result must be the exact identity and not a
    // 90 degree yaw.
    const Quaternion tiny = Quaternion::LookRotation({1e-6f, 0, 0});
    EXPECT_TRUE(tiny.x == 0 && tiny.y == 0 && tiny.z == 0 && tiny.w == 1);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward()).EulerAngles(), Vector3::Zero());
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));

    const Vector3 d{2.0f, -1.0f, -3.0f};
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized()));
    EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-6f);  // no roll: right stays level
    EXPECT_GT((q * Vector3::Up()).y, 0.0f);

    // A half turn about x would also send forward to back, but upside down; checking up rules that
    // out.
    const Vector3 back = Quaternion::LookRotation(Vector3::Back()) * Vector3::Up();
    EXPECT_TRUE(Near(back, Vector3::Up()));

    // Along the up axis there is no unique roll; it must still be a valid turn onto forward.
    for (const Vector3 f : {Vector3::Up(), Vector3::Down(), Vector3{0, 5, 0}}) {
        const Quaternion v = Quaternion::LookRotation(f);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                    std::isfinite(v.w));
        EXPECT_TRUE(Near(v * Vector3::Forward(), f.Normalized()));
    }
}

// Headings on the ground take a shortcut; it must give the very quaternion of the full basis
// (an up of length 2 goes the long way), sign included, all the way round.
TEST(QuaternionTest, LookRotationOnTheGroundMatchesTheFullBasis) {
    for (int deg = 0; deg < 360; deg += 5) {
        const float a = static_cast<float>(deg) * Mathf::DEG2_RAD;
        // Sine on x and cosine on z make deg a yaw from +z toward +x; the length of 3 shows that
        // the input need not be normalised.
        const Vector3 f{3.0f * Mathf::Sin(a), 0.0f, 3.0f * Mathf::Cos(a)};
        const Quaternion fast = Quaternion::LookRotation(f);
        const Quaternion full = Quaternion::LookRotation(f, {0.0f, 2.0f, 0.0f});
        EXPECT_NEAR(fast.x, full.x, 1e-6f) << deg;
        EXPECT_NEAR(fast.y, full.y, 1e-6f) << deg;
        EXPECT_NEAR(fast.z, full.z, 1e-6f) << deg;
        EXPECT_NEAR(fast.w, full.w, 1e-6f) << deg;
    }
}

TEST(QuaternionTest, FromToRotation) {
    // For the two opposite pairs any half turn about a perpendicular axis will do, so the test
    // checks only where the first vector lands. Lengths may differ, since both sides are
    // normalised.
    const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3::Right()},
                                {{1, 2, 3}, {-3, 0.5f, 2}},
                                {Vector3::Forward(), Vector3::Back()},
                                {Vector3::Right(), Vector3::Left()},
                                {Vector3::Up(), {0, 3, 0}}};
    for (const auto& p : pairs) {
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near(q * p[0].Normalized(), p[1].Normalized())) << p[0] << " -> " << p[1];
    }
}

TEST(QuaternionTest, LerpIsNormalisedClampedAndShort) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    // Halfway between a and b the plain component blend has a length of about 0.924, so this fails
    // unless Lerp normalises its result.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
    // At t = 2 the blend 2b - a has y = 1.414 and w = 0.414, a turn of about 147 degrees. It
    // passes b but does not reach 180, as the blend is not linear in angle; hence the loose bound.
    EXPECT_GT(Quaternion::Angle(a, Quaternion::LerpUnclamped(a, b, 2.0f)), 120.0f);
    // -b is the same rotation; the blend must not swing the long way round.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, -b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Quaternion::Lerp(a, b, 1.0f) == b);
}

TEST(QuaternionTest, SlerpRotateTowardsAndAngle) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // Slerp is linear in angle: a quarter of the 90 degrees between yaw 10 and yaw 100 is 22.5.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, -b, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-2f);
    // A step larger than the gap stops at b instead of turning past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 500.0f), b));
    // Exact zero is a real demand: a dot product one float step below 1 would give about 0.04
    // degrees through acos.
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
}

TEST(QuaternionTest, EqualityIsApproximate) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    // A hundredth of a degree counts as equal, a whole degree does not.
    EXPECT_TRUE(a == Quaternion::Euler(0, 10.01f, 0));
    EXPECT_TRUE(a != Quaternion::Euler(0, 11, 0));
    EXPECT_EQ(Quaternion{}.w, 1.0f);
    // A zero quaternion has no direction to keep, so it normalises to the identity.
    EXPECT_TRUE((Quaternion{0, 0, 0, 0}).Normalized() == Quaternion::Identity());
}

}  // namespace
}  // namespace dg
