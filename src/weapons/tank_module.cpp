/*
 * Fires shells through the shared gun code and plays one shot sound when the search found a
 * target.
 */
#include "weapons/tank_module.h"

#include "services/sound_service.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/weapon_kinds.h"

namespace dg {

void TankModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    if (FireAtTargets(BulletPoolManager::TANK_POOL, bulletRange, WeaponKind::TANK))
        SoundService::PlayAt(scene(), SoundClips::SHOT_TANK, transform().Position());
}

void TankModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    TakeAimSlots(p);
    // TakeAimSlots does not read this slot; UpdateModule passes the value on with each shot.
    bulletRange = Slot(p, UnitUpgradeType::BULLET_RANGE);
    ReadSoldiers();
}

}  // namespace dg
