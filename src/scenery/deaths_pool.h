#pragma once

#include "platform/scene/prefab_pool.h"
#include "scenery/explosion_particle.h"

namespace dg {

// The scene's pool of mob death puffs; registers like ExplosionPool.
class DeathsPool : public PrefabPool<ExplosionParticle> {
    DG_COMPONENT(DeathsPool)
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace dg
