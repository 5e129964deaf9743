#pragma once

#include <vector>

namespace dg {

// Tangents are slopes (value per unit of time).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Key-framed curve: cubic Hermite between neighbouring keys, held at the first / last key's
// value outside the key range. keys must stay sorted by time (AddKey keeps them so).
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    // Sorts the keys by time.
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    // 0 with no keys; the key's value with one key. Between keys a and b it uses a.outTangent
    // and b.inTangent; an infinite tangent makes that span a step holding a's value.
    float Evaluate(float t) const;
    // Inserts in time order and returns the new key's index, or -1 (and changes nothing)
    // when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    // Number of keys.
    int Length() const { return static_cast<int>(keys.size()); }

    // Straight line from (t0, v0) to (t1, v1), every tangent the slope; flat beyond.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // v everywhere, with keys at t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float v);
};

}  // namespace dg
