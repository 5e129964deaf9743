#include "interface/arrow_spread.h"

#include <algorithm>
#include <cstddef>

namespace dg {

namespace {

// A few arrows at most share a border: a handful of passes settles them, and a crowd pressed
// into a corner stops after the last pass rather than pushing for ever.
constexpr int PASSES = 16;
// Below this the two points give no direction of their own.
constexpr float SAME_SPOT = 0.5f;

Vector2 Clamped(Vector2 p, const Rect& bounds) {
    return {std::clamp(p.x, bounds.x, bounds.x + bounds.width),
            std::clamp(p.y, bounds.y, bounds.y + bounds.height)};
}

// Across the line from the centre: along the border an arrow on that line sits on.
Vector2 Across(Vector2 p, Vector2 center) {
    const Vector2 out = p - center;
    const float length = out.Magnitude();
    if (length < SAME_SPOT) return Vector2::Right();
    return Vector2{-out.y, out.x} / length;
}

}  // namespace

void SpreadArrows(std::vector<Vector2>& points, float spacing, const Rect& bounds, Vector2 center) {
    if (spacing <= 0.0f) return;
    for (int pass = 0; pass < PASSES; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t j = i + 1; j < points.size(); ++j) {
                const Vector2 d = points[j] - points[i];
                const float distance = d.Magnitude();
                if (distance >= spacing) continue;
                const Vector2 dir =
                    distance >= SAME_SPOT ? d / distance : Across(points[i], center);
                const Vector2 push = dir * ((spacing - distance) * 0.5f);
                points[i] = Clamped(points[i] - push, bounds);
                points[j] = Clamped(points[j] + push, bounds);
                moved = true;
            }
        }
        if (!moved) return;
    }
}

}  // namespace dg
