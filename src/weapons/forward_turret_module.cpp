#include "weapons/forward_turret_module.h"

#include "platform/math/mathf.h"
#include "weapons/bullet_pool_manager.h"

namespace dg {

void ForwardTurretModule::UpdateModule(float delta) {
    TurretSpin::Apply(_turretBody.get(), _angle, _rotateSpeed, delta);
    if (!CountDown(delta)) return;
    BulletSystem* bullets = Bullets();
    if (!bullets) return;
    for (const Ref<Soldier>& ref : _soliders) {
        Soldier* soldier = ref.get();
        if (!soldier) continue;
        bullets->Fire({BulletPoolManager::FORWARD_ROCKET_POOL, soldier->GetBulletPosition(),
                       soldier->GetDirection(), _speed, GunDamage(), _knockback, _bulletRange,
                       _bulletLayer});
    }
}

void ForwardTurretModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    _damage = Slot(p, UnitUpgradeType::DAMAGE);
    _knockback = Slot(p, UnitUpgradeType::KNOCKBACK);
    // The turret's blast radius comes in whole units.
    _bulletRange = static_cast<float>(Mathf::TruncToInt(Slot(p, UnitUpgradeType::BULLET_RANGE)));
    _rotateSpeed = Slot(p, UnitUpgradeType::SPEED);
    ReadSoldiers();
}

}  // namespace dg
