#include "enemies/dash_object.h"

#include "platform/math/quaternion.h"
#include "platform/scene/transform.h"

namespace dg {

void DashObject::LateUpdate() {
    // A zero direction (the boss on top of the craft) keeps the last turn.
    if (direction_.SqrMagnitude() > 0.0f)
        transform().SetRotation(Quaternion::LookRotation(direction_));
}

}  // namespace dg
