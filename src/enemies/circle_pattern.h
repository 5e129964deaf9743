#pragma once

#include "enemies/pattern_base.h"

namespace dg {

// Points on a random ring: each point draws its own radius and whole-degree angle, so points
// of one call are independent and may coincide.
class CirclePattern : public PatternBase {
public:
    CirclePattern() = default;
    CirclePattern(float insideRadius, float outsideRadius)
        : insideRadius(insideRadius), outsideRadius(outsideRadius) {}

    using PatternBase::GetPoints;
    void GetPoints(int count, Vector3 center, Random& random,
                   std::vector<Vector3>& points) const override;

    float insideRadius = 0.0f;
    float outsideRadius = 0.0f;
};

}  // namespace dg
