#pragma once

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "ship/base_module.h"

namespace dg {

// One emitter of the force field: an edge module and the field effect made for it (a child
// of that module).
struct ForceFieldUnitData {
    Ref<BaseModule> module;
    Ref<GameObject> particles;
};

}  // namespace dg
