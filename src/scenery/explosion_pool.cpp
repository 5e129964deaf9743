#include "scenery/explosion_pool.h"

#include "platform/scene/scene.h"

namespace dg {

// The last pool created wins; the earlier component goes (its object stays).
void ExplosionPool::Awake() {
    if (ExplosionPool* previous = scene().services().Replace(*this)) scene().Destroy(previous);
}
void ExplosionPool::OnDestroy() {
    scene().services().Remove(*this);
}

}  // namespace dg
