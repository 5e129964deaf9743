#include "scenery/explosion_pool.h"

namespace dg {

Ref<ExplosionPool> ExplosionPool::instance;

// The last pool created wins; the earlier component goes (its object stays).
void ExplosionPool::Awake() {
    if (instance && instance.get() != this) scene().Destroy(instance.get());
    instance = this;
}
void ExplosionPool::Start() {
    if (templ) Create(count, *templ);
}
void ExplosionPool::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace dg
