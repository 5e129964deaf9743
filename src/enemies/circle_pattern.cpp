/*
 * Fills the caller's vector with points on a flat ring around the centre, turning each random
 * radius and angle into x and z offsets.
 */
#include "enemies/circle_pattern.h"

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

void CirclePattern::GetPoints(int count, Vector3 center, Random& random,
                              std::vector<Vector3>& points) const {
    points.clear();
    if (count <= 0) return;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Radius comes before angle; swapping the draws would change the points a given random
        // sequence yields.
        const float r = random.Range(insideRadius, outsideRadius);
        const float a = static_cast<float>(random.Range(-180, 180)) * Mathf::DEG2_RAD;
        points.push_back(center + Vector3::Right() * (r * Mathf::Cos(a)) +
                         Vector3::Forward() * (r * Mathf::Sin(a)));
    }
}

}  // namespace dg
