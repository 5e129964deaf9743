/*
 * Places the neighbouring tiles at fixed steps from a centre tile.
 */
#include "scenery/water_part.h"

#include <algorithm>

#include "platform/scene/transform.h"

namespace dg {

void WaterPart::CheckCenter() {
    const Transform* tile = transform().Parent() ? transform().Parent() : &transform();
    const Vector3 c = tile->Position();
    const size_t n = std::min(parts.size(), sides.size());
    for (size_t j = 0; j < n; ++j) {
        if (!parts[j]) continue;
        // With the centre at x = 120, delta 60 and a side of x = -1, the tile goes to x = 60.
        parts[j]->SetPosition({c.x + delta * sides[j].x, WATER_HEIGHT, c.z + delta * sides[j].z});
    }
}

}  // namespace dg
