#pragma once

#include "platform/scene/prefab_pool.h"
#include "scenery/explosion_particle.h"

namespace dg {

// The scene's pool of explosions (blasts, destroyed modules). The last one created is the
// instance; an earlier pool component is destroyed.
class ExplosionPool : public PrefabPool<ExplosionParticle> {
    DG_COMPONENT(ExplosionPool)
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace dg
