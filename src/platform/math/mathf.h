#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Scalar helpers. Everything is computed in float: gameplay numbers are tuned for 32-bit
// results, and values right at an integer come out differently in double.
namespace dg::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG2_RAD = PI * 2.0f / 360.0f;
inline constexpr float RAD2_DEG = 57.29578f;
// Smallest normal float: denormals may be flushed to zero on some targets, so we never rely
// on them.
inline constexpr float EPSILON = std::numeric_limits<float>::min();
inline constexpr float INF = std::numeric_limits<float>::infinity();
inline constexpr float NEGATIVE_INF = -std::numeric_limits<float>::infinity();

inline float Abs(float f) {
    return std::fabs(f);
}
constexpr int32_t Abs(int32_t v) {
    return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
constexpr int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}
constexpr int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}

constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// 0 when a == b rather than a division by zero.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Zero counts as positive.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Relative tolerance of 1e-6, with a tiny absolute floor so that values near zero compare.
inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), EPSILON * 8.0f);
}

inline float Sqrt(float f) {
    return std::sqrt(f);
}
inline float Sin(float f) {
    return std::sin(f);
}
inline float Cos(float f) {
    return std::cos(f);
}
inline float Tan(float f) {
    return std::tan(f);
}
inline float Acos(float f) {
    return std::acos(f);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Log(float f) {
    return std::log(f);
}

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Done by hand so the
// result never depends on the floating-point rounding mode.
inline float Round(float f) {
    const float low = std::floor(f);
    const float frac = f - low;  // exact for every float
    if (frac > 0.5f) return low + 1.0f;
    if (frac < 0.5f) return low;
    return std::fmod(low, 2.0f) == 0.0f ? low : low + 1.0f;
}

// float -> int32 that truncates toward zero like a cast, but saturates out-of-range values
// and maps NaN to 0 instead of invoking undefined behaviour.
inline int32_t TruncToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}
inline int32_t RoundToInt(float f) {
    return TruncToInt(Round(f));
}
inline int32_t FloorToInt(float f) {
    return TruncToInt(std::floor(f));
}
inline int32_t CeilToInt(float f) {
    return TruncToInt(std::ceil(f));
}

// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Bounces t back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

}  // namespace dg::Mathf
