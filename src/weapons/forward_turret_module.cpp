/*
 * Spins the turret body and, when the countdown elapses, hands the bullet system one shot per
 * soldier, with position and direction read from the soldier at that moment. Upgrade supplies the
 * period and the numbers each shot carries.
 */
#include "weapons/forward_turret_module.h"

#include "weapons/weapon_kinds.h"

#include "platform/math/mathf.h"
#include "services/sound_service.h"
#include "weapons/bullet_pool_manager.h"

namespace dg {

void ForwardTurretModule::UpdateModule(float delta) {
    // Runs ahead of the countdown, so the body keeps turning between salvos.
    TurretSpin::Apply(turretBody.get(), angle, rotateSpeed, delta);
    if (!CountDown(delta)) return;
    BulletSystem* bullets = Bullets();
    if (!bullets) return;
    SoundService::PlayAt(scene(), SoundClips::SHOT_TURRET, transform().Position(), 0.7f);
    for (const Ref<Soldier>& ref : soldiers) {
        Soldier* soldier = ref.get();
        if (!soldier) continue;
        // The result is ignored: with two free records left and four soldiers, the first two fire
        // and the others skip this salvo.
        bullets->Fire({BulletPoolManager::FORWARD_ROCKET_POOL, soldier->GetBulletPosition(),
                       soldier->GetDirection(), speed, GunDamage(), knockback, bulletRange,
                       bulletLayer, WeaponKind::FORWARD_TURRET});
    }
}

void ForwardTurretModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    damage = Slot(p, UnitUpgradeType::DAMAGE);
    knockback = Slot(p, UnitUpgradeType::KNOCKBACK);
    // The turret's blast radius comes in whole units.
    bulletRange = static_cast<float>(Mathf::TruncToInt(Slot(p, UnitUpgradeType::BULLET_RANGE)));
    rotateSpeed = Slot(p, UnitUpgradeType::SPEED);
    ReadSoldiers();
}

}  // namespace dg
