#include "enemies/circle_pattern.h"

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

std::vector<Vector3> CirclePattern::GetPoints(int count, Vector3 center, Random& random) const {
    std::vector<Vector3> points;
    if (count <= 0) return points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float r = random.Range(insideRadius, outsideRadius);
        const float a = static_cast<float>(random.Range(-180, 180)) * Mathf::DEG2_RAD;
        points.push_back(center + Vector3::Right() * (r * Mathf::Cos(a)) +
                         Vector3::Forward() * (r * Mathf::Sin(a)));
    }
    return points;
}

}  // namespace dg
