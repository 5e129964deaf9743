/*
 * Fires one volley per period through the shared gun code, with a single rifle sound for all
 * soldiers.
 */
#include "weapons/stormtrooper_module.h"

#include "services/sound_service.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/weapon_kinds.h"

namespace dg {

void StormtrooperModule::UpdateModule(float delta) {
    // A tick without enemies is spent too: the next try comes a full period later.
    if (!CountDown(delta)) return;
    if (FireAtTargets(BulletPoolManager::STORM_TROOPER_POOL, 0.0f, WeaponKind::STORMTROOPER))
        SoundService::PlayAt(scene(), SoundClips::SHOT_RIFLE, transform().Position(), 0.7f);
}

void StormtrooperModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    TakeAimSlots(p);
    ReadSoldiers();
}

}  // namespace dg
