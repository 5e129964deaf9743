/*
 * Registers this pool as the scene's service, destroying the one it replaces, and unregisters on
 * destruction.
 */
#include "scenery/deaths_pool.h"

#include "platform/scene/scene.h"

namespace dg {

void DeathsPool::Awake() {
    if (DeathsPool* previous = scene().services().Replace(*this)) scene().Destroy(previous);
}
void DeathsPool::OnDestroy() {
    scene().services().Remove(*this);
}

}  // namespace dg
