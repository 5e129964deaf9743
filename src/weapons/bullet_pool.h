#pragma once

#include "platform/scene/pool.h"
#include "weapons/bullet_behaviour.h"

namespace dg {

// The idle visuals of one bullet kind, made when the scene starts.
class BulletPool : public Pool<BulletBehaviour> {
    DG_COMPONENT(BulletPool)
public:
    const Prefab* templ = nullptr;  // the visual, carrying a BulletBehaviour
    int count = 0;

    void Start() override;
};

}  // namespace dg
