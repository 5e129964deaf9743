#pragma once

#include "platform/math/color.h"
#include "platform/scene/object.h"

namespace dg {

class GameObject;

// One background: the colour of the sky and fog, and the scene object holding its set.
struct BGPack {
    Color bgcolor{};
    Ref<GameObject> bgobj;
};

}  // namespace dg
