#include "weapons/tank_module.h"

#include "weapons/weapon_kinds.h"

#include "weapons/bullet_pool_manager.h"

namespace dg {

void TankModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    FireAtTargets(BulletPoolManager::TANK_POOL, bulletRange, WeaponKind::TANK);
}

void TankModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    TakeAimSlots(p);
    bulletRange = Slot(p, UnitUpgradeType::BULLET_RANGE);
    ReadSoldiers();
}

}  // namespace dg
