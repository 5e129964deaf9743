#pragma once

#include <cstdint>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace dg {

// Seeded pseudo-random source (PCG32). Every mapping to ranges is done here with integer and
// IEEE arithmetic only, so one seed gives the same numbers on every platform and compiler.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    // A generator seeded from the clock. Runs that must be reproducible from one seed should
    // take Split() of their seeded generator instead.
    static Random FromClock();

    void Seed(uint64_t seed);
    // An independent generator seeded from this one's next outputs.
    Random Split();

    // Raw 32 random bits.
    uint32_t NextUInt();
    // Non-negative: [0, 2^31 - 1].
    int32_t NextInt();
    // Integer in [a, b); a when b <= a.
    int32_t Range(int32_t a, int32_t b);
    // Float in [a, b], both ends reachable; the ends may come in either order.
    float Range(float a, float b);
    // Float in [0, 1], both ends reachable.
    float Value();
    // Uniform point on the unit sphere.
    Vector3 OnUnitSphere();
    // Uniform point inside (or on) the unit circle.
    Vector2 InsideUnitCircle();

private:
    // Uniform integer in [0, bound) for bound > 0, without modulo bias.
    uint32_t Below(uint32_t bound);
    // Uniform in [-1, 1] as a double, both ends reachable.
    double Signed();

    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

}  // namespace dg
