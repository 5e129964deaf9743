#pragma once

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "weapons/bullet_handler.h"

namespace dg {

// One bullet record as the bullet system lists it; Index is its slot in the list and in the
// move job's arrays.
struct BulletData {
    Ref<Transform> bulletTransform;
    Ref<::dg::BulletHandler> bulletHandler;
    int index = 0;
};

}  // namespace dg
