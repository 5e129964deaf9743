/*
 * Pushes itself back on disable; without a pool, nothing happens.
 */
#include "scenery/explosion_particle.h"

namespace dg {

void ExplosionParticle::OnDisable() {
    if (Pool<ExplosionParticle>* p = pool_.get()) p->Push(this);
}

}  // namespace dg
