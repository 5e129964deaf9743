#include "enemies/diagonal_pattern.h"

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

std::vector<Vector3> DiagonalPattern::GetPoints(int count, Vector3 center, Random& random) const {
    std::vector<Vector3> points;
    if (count <= 0 || _angles.empty()) return points;
    points.reserve(static_cast<size_t>(count));

    const int pick = random.Range(0, static_cast<int>(_angles.size()));
    const float theta = _angles[static_cast<size_t>(pick)] * Mathf::Deg2Rad;
    const Vector3 base = center + Vector3{Mathf::Cos(theta), 0.0f, Mathf::Sin(theta)} * _radius;

    for (int row = 0; static_cast<int>(points.size()) < count; ++row) {
        const Vector3 origin = base + Vector3::forward() * static_cast<float>(row * (row + 1) / 2);
        const int first = row == 0 ? -2 : -3;
        for (int c = first; c <= 3 && static_cast<int>(points.size()) < count; ++c) {
            Vector3 p = origin + Vector3::right() * static_cast<float>(c);
            p.y = center.y;
            points.push_back(p);
        }
    }
    return points;
}

}  // namespace dg
