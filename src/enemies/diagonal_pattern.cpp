/*
 * Picks one angle, sets a base point at that angle and radius from the centre, then lays rows from
 * it until count points exist.
 */
#include "enemies/diagonal_pattern.h"

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

void DiagonalPattern::GetPoints(int count, Vector3 center, Random& random,
                                std::vector<Vector3>& points) const {
    points.clear();
    if (count <= 0 || angles.empty()) return;
    points.reserve(static_cast<size_t>(count));

    // The upper bound must be exclusive, since pick indexes angles directly.
    const int pick = random.Range(0, static_cast<int>(angles.size()));
    const float theta = angles[static_cast<size_t>(pick)] * Mathf::DEG2_RAD;
    const Vector3 base = center + Vector3{Mathf::Cos(theta), 0.0f, Mathf::Sin(theta)} * radius;

    for (int row = 0; static_cast<int>(points.size()) < count; ++row) {
        const Vector3 origin = base + Vector3::Forward() * static_cast<float>(row * (row + 1) / 2);
        // Row 0 starts a column later: count 10 gives its 6 points, then row 1's columns -3 to 0.
        const int first = row == 0 ? -2 : -3;
        for (int c = first; c <= 3 && static_cast<int>(points.size()) < count; ++c) {
            Vector3 p = origin + Vector3::Right() * static_cast<float>(c);
            p.y = center.y;
            points.push_back(p);
        }
    }
}

}  // namespace dg
