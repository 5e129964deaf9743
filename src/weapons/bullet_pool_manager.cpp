/*
 * Offers the manager as a scene service from Awake until OnDestroy, and looks up pools by index
 * with a bounds check.
 */
#include "weapons/bullet_pool_manager.h"

#include "platform/scene/scene.h"

namespace dg {

BulletPool* BulletPoolManager::GetPool(int index) const {
    if (index < 0 || index >= static_cast<int>(bulletPools.size())) return nullptr;
    return bulletPools[static_cast<size_t>(index)].get();
}

void BulletPoolManager::Awake() {
    scene().services().Offer(*this);
}

void BulletPoolManager::OnDestroy() {
    scene().services().Remove(*this);
}

}  // namespace dg
