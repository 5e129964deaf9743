#include "enemies/circle_pattern.h"

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

std::vector<Vector3> CirclePattern::GetPoints(int count, Vector3 center, Random& random) const {
    std::vector<Vector3> points;
    if (count <= 0) return points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float r = random.Range(_insideRadius, _outsideRadius);
        const float a = static_cast<float>(random.Range(-180, 180)) * Mathf::Deg2Rad;
        points.push_back(center + Vector3::right() * (r * Mathf::Cos(a)) +
                         Vector3::forward() * (r * Mathf::Sin(a)));
    }
    return points;
}

}  // namespace dg
