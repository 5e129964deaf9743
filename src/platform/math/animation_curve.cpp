/*
 * Builds key-framed curves and samples them. The constructor sorts the keys and AddKey inserts in
 * place, because Evaluate finds its span by binary search and would pick wrong neighbours in
 * unsorted keys. Linear and Constant go through the same constructor, so their end times may come
 * in either order.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dg {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // Written as !(t > first) so that a NaN time also lands here instead of past the end.
    if (!(t > keys.front().time)) return keys.front().value;
    // Past this line t lies strictly between the first and last times, so the search below finds a
    // key with another before it.
    if (t >= keys.back().time) return keys.back().value;

    // First key strictly after t; the span [right - 1, right] has a positive length.
    const auto right = std::upper_bound(
        keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt rescales them to the 0 to 1 span. Keys (0, 0)
    // and (2, 10) with flat tangents give 1.5625 at t = 0.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierThan);
    if (at != keys.end() && at->time == key.time) return -1;
    // Taken before the insert, which may invalidate the iterator.
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

}  // namespace dg
