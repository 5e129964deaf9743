#include "weapons/bullet_pool_manager.h"

namespace dg {

Ref<BulletPoolManager> BulletPoolManager::instance;

BulletPool* BulletPoolManager::GetPool(int index) const {
    if (index < 0 || index >= static_cast<int>(bulletPools.size())) return nullptr;
    return bulletPools[static_cast<size_t>(index)].get();
}

void BulletPoolManager::Awake() {
    if (!instance) instance = this;
}

void BulletPoolManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace dg
