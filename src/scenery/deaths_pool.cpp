#include "scenery/deaths_pool.h"

namespace dg {

Ref<DeathsPool> DeathsPool::instance;

void DeathsPool::Awake() {
    if (instance && instance.get() != this) scene().Destroy(instance.get());
    instance = this;
}
void DeathsPool::Start() {
    if (templ) Create(count, *templ);
}
void DeathsPool::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace dg
