#pragma once

#include "platform/math/vector3.h"

namespace dg {

// One authored side of a module, in the module's local space before scaling.
struct SidePoint {
    Vector3 position{};
};

}  // namespace dg
