#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "ship/side.h"

namespace dg {

// Authored on the child modules of a craft assembled in advance: the module's cell, its side
// vectors (taken as they are) and the side reported when the craft adopts it. The main module
// reads it at start and then removes it.
class ModuleData : public Component {
    DG_COMPONENT(ModuleData)
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::vector<Vector3> sides;
    Side connectedSide = Side::UP;
};

}  // namespace dg
