#include "weapons/stormtrooper_module.h"

#include "weapons/weapon_kinds.h"

#include "weapons/bullet_pool_manager.h"

namespace dg {

void StormtrooperModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    FireAtTargets(BulletPoolManager::STORM_TROOPER_POOL, 0.0f, WeaponKind::STORMTROOPER);
}

void StormtrooperModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    TakeAimSlots(p);
    ReadSoldiers();
}

}  // namespace dg
