/*
 * Scores each target other than the focused one by its distance along the direction plus twice its
 * sideways offset, and returns the index of the cheapest. Heights are ignored throughout.
 */
#include "progression/placement_focus.h"

#include <limits>

namespace dg {

int StepPlacementFocus(std::span<const Vector3> targets, int current, Vector3 from,
                       Vector3 direction) {
    const auto flat = [](Vector3 v) { return Vector3{v.x, 0.0f, v.z}; };
    // An index outside the list counts as no focus, just like -1.
    const bool fromTarget = current >= 0 && current < static_cast<int>(targets.size());
    const Vector3 origin = flat(fromTarget ? targets[static_cast<size_t>(current)] : from);
    const Vector3 along = flat(direction).Normalized();
    int best = -1;
    int nearest = -1;
    float bestCost = std::numeric_limits<float>::infinity();
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (fromTarget && static_cast<int>(i) == current) continue;
        const Vector3 d = flat(targets[i]) - origin;
        if (d.Magnitude() < nearestDistance) {
            nearestDistance = d.Magnitude();
            nearest = static_cast<int>(i);
        }
        const float ahead = Vector3::Dot(d, along);
        if (ahead <= 0.01f) continue;  // not that way
        // A target 3 ahead and 1 aside costs 5: it beats one 6 straight ahead but loses to one 4
        // straight ahead.
        const float cost = ahead + 2.0f * (d - along * ahead).Magnitude();
        if (cost < bestCost) {
            bestCost = cost;
            best = static_cast<int>(i);
        }
    }
    // The condition groups as (best >= 0 || fromTarget), so the nearest target is a fallback only
    // when nothing was focused.
    return best >= 0 || fromTarget ? best : nearest;
}

}  // namespace dg
