#pragma once

#include "platform/math/vector3.h"
#include "ship/ship_module.h"

namespace dg {

// The answer of a side search: the module whose side was chosen, the side (or, for an addon
// place, the target cell as floats) and where the attaching module comes to rest in the
// craft body's local space.
struct ShipModuleSide {
    dg::ShipModule shipModule;
    Vector3 sidePosition{};
    Vector3 position{};
};

}  // namespace dg
