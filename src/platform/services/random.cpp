#include "platform/services/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace dg {

namespace {

constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t STREAM = 1442695040888963407ULL;
// Value() works on a 2^24 grid: every step is a float exactly, and so are both ends.
constexpr uint32_t VALUE_STEPS = 1u << 24;

uint64_t SplitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

Random Random::FromClock() {
    // Two clocks and the object's address: generators made in the same tick still differ.
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    seed ^= SplitMix(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    Random random(seed);
    random.Seed(seed ^ SplitMix(reinterpret_cast<uintptr_t>(&random)));
    return random;
}

void Random::Seed(uint64_t seed) {
    // The reference PCG32 seeding, on one stream.
    state_ = 0;
    increment_ = STREAM | 1u;
    NextUInt();
    state_ += SplitMix(seed);
    NextUInt();
}

Random Random::Split() {
    uint64_t high = NextUInt();
    return Random((high << 32) | NextUInt());
}

uint32_t Random::NextUInt() {
    uint64_t old = state_;
    state_ = old * MULTIPLIER + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t Random::NextInt() {
    return static_cast<int32_t>(NextUInt() >> 1);
}

uint32_t Random::Below(uint32_t bound) {
    // Lemire's multiply-and-reject.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int32_t Random::Range(int32_t a, int32_t b) {
    if (b <= a) return a;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int32_t>(a + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
    return static_cast<float>(Below(VALUE_STEPS + 1)) / VALUE_STEPS;
}

double Random::Signed() {
    return static_cast<double>(Value()) * 2.0 - 1.0;
}

float Random::Range(float a, float b) {
    // In double so that even the widest float range does not overflow; clamped because the
    // last rounding could step just past an end.
    double t = Value();
    auto value = static_cast<float>(a + (static_cast<double>(b) - a) * t);
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

Vector3 Random::OnUnitSphere() {
    // Marsaglia's method: only +, * and sqrt, which IEEE rounds identically everywhere.
    for (;;) {
        double u = Signed();
        double v = Signed();
        double s = u * u + v * v;
        if (s >= 1.0) continue;
        double k = 2.0 * std::sqrt(1.0 - s);
        return {static_cast<float>(u * k), static_cast<float>(v * k),
                static_cast<float>(1.0 - 2.0 * s)};
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        double u = Signed();
        double v = Signed();
        if (u * u + v * v <= 1.0) return {static_cast<float>(u), static_cast<float>(v)};
    }
}

}  // namespace dg
