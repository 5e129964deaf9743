#pragma once

#include "platform/scene/pool.h"
#include "scenery/explosion_particle.h"

namespace dg {

// The scene's pool of mob death puffs; registers like ExplosionPool.
class DeathsPool : public Pool<ExplosionParticle> {
    DG_COMPONENT(DeathsPool)
public:
    int count = 0;
    const Prefab* templ = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace dg
