#pragma once

#include "platform/scene/pool.h"
#include "scenery/explosion_particle.h"

namespace dg {

// The scene's pool of explosions (blasts, destroyed modules). The last one created is the
// instance; an earlier pool component is destroyed.
class ExplosionPool : public Pool<ExplosionParticle> {
    DG_COMPONENT(ExplosionPool)
public:
    int count = 0;
    const Prefab* templ = nullptr;  // the effect template, carrying an ExplosionParticle

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace dg
