#pragma once

#include "platform/scene/prefab_pool.h"
#include "weapons/bullet_behaviour.h"

namespace dg {

// The idle visuals of one bullet kind, made when the scene starts.
class BulletPool : public PrefabPool<BulletBehaviour> {
    DG_COMPONENT(BulletPool)
};

}  // namespace dg
