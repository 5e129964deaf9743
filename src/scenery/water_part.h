#pragma once

#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class Transform;

// The trigger of one water tile: it knows the tiles to lay around its own, one direction in
// `sides` for each entry of `parts`, `delta` apart.
class WaterPart : public Component {
    DG_COMPONENT(WaterPart)
public:
    static constexpr float WATER_HEIGHT = -1.6f;  // the sea's surface

    std::vector<Transform*> parts;
    std::vector<Vector3> sides;
    float delta = 60.0f;

    // Lays the other tiles out again around this part's tile (its parent; itself without one).
    void CheckCenter();
};

}  // namespace dg
