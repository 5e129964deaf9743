#include "scenery/deaths_pool.h"

#include "platform/scene/scene.h"

namespace dg {

void DeathsPool::Awake() {
    if (DeathsPool* previous = scene().services().Replace(*this)) scene().Destroy(previous);
}
void DeathsPool::Start() {
    if (templ) Create(count, *templ);
}
void DeathsPool::OnDestroy() {
    scene().services().Remove(*this);
}

}  // namespace dg
