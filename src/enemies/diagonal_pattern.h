#pragma once

#include <vector>

#include "enemies/pattern_base.h"

namespace dg {

// A block formation placed in one of a few directions: rows of unit spacing along world x,
// each row starting one unit further forward than the step before (offsets 0, 1, 3, 6, ...).
// Row 0 holds 6 points, later rows 7.
class DiagonalPattern : public PatternBase {
public:
    DiagonalPattern() = default;
    DiagonalPattern(std::vector<float> angles, float radius)
        : angles(std::move(angles)), radius(radius) {}

    // Empty when count <= 0. Needs at least one angle (the loader guarantees it).
    using PatternBase::GetPoints;
    void GetPoints(int count, Vector3 center, Random& random,
                   std::vector<Vector3>& points) const override;

    std::vector<float> angles;  // degrees
    float radius = 0.0f;
};

}  // namespace dg
