#include "weapons/stormtrooper_module.h"

#include "weapons/bullet_pool_manager.h"

namespace dg {

void StormtrooperModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    FireAtTargets(BulletPoolManager::STORM_TROOPER_POOL, 0.0f);
}

void StormtrooperModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    range = Slot(p, UnitUpgradeType::RANGE);
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    damage = Slot(p, UnitUpgradeType::DAMAGE);
    knockback = Slot(p, UnitUpgradeType::KNOCKBACK);
    ReadSoldiers();
}

}  // namespace dg
