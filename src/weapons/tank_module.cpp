#include "weapons/tank_module.h"

#include "weapons/bullet_pool_manager.h"

namespace dg {

void TankModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    FireAtTargets(BulletPoolManager::TANK_POOL, _bulletRange);
}

void TankModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    _range = Slot(p, UnitUpgradeType::RANGE);
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    _damage = Slot(p, UnitUpgradeType::DAMAGE);
    _knockback = Slot(p, UnitUpgradeType::KNOCKBACK);
    _bulletRange = Slot(p, UnitUpgradeType::BULLET_RANGE);
    ReadSoldiers();
}

}  // namespace dg
