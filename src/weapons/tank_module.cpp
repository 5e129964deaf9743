#include "weapons/tank_module.h"

#include "weapons/bullet_pool_manager.h"

namespace dg {

void TankModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    FireAtTargets(BulletPoolManager::TANK_POOL, bulletRange);
}

void TankModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    range = Slot(p, UnitUpgradeType::RANGE);
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    damage = Slot(p, UnitUpgradeType::DAMAGE);
    knockback = Slot(p, UnitUpgradeType::KNOCKBACK);
    bulletRange = Slot(p, UnitUpgradeType::BULLET_RANGE);
    ReadSoldiers();
}

}  // namespace dg
