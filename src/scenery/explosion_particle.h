#pragma once

#include "platform/scene/component.h"
#include "platform/scene/pool.h"

namespace dg {

// A one-shot effect that goes back to its pool when it is disabled: its ParticleEffect
// switches the object off when it finishes, or someone deactivates it.
class ExplosionParticle : public Component {
    DG_COMPONENT(ExplosionParticle)
public:
    void SetPool(Pool<ExplosionParticle>* pool) { this->pool_ = pool; }
    void OnDisable() override;

private:
    Ref<Pool<ExplosionParticle>> pool_;
};

}  // namespace dg
