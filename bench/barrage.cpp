#include "barrage.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "services/game_config.h"
#include "weapons/bullet_system.h"
#include "weapons/gun_module.h"
#include "weapons/soldier.h"

namespace dg::bench {

namespace {
// Successive shots turn by the golden angle, so any run of them covers the circle evenly.
constexpr float kGoldenAngle = 2.39996323f;
constexpr float kTurn = 6.2831853f;
}  // namespace

void Barrage::Start() {
    muzzles_.clear();
    for (GunModule* gun : gameObject().GetComponentsInChildren<GunModule>()) {
        for (const Ref<Soldier>& soldier : gun->_soliders)
            muzzles_.push_back({gun, soldier});
    }
}

int Barrage::InFlight() const {
    const BulletSystem* bullets = Bullets.get();
    return bullets ? bullets->InFlight() : 0;
}

void Barrage::LateUpdate() {
    BulletSystem* bullets = Bullets.get();
    if (!bullets || muzzles_.empty() || GameConfig::Pause()) return;
    for (int missing = Target - InFlight(); missing > 0; --missing) {
        const Muzzle& m = muzzles_[next_];
        next_ = (next_ + 1) % muzzles_.size();
        GunModule* gun = m.gun.get();
        const Soldier* soldier = m.soldier.get();
        if (!gun || !soldier) continue;
        angle_ = std::fmod(angle_ + kGoldenAngle, kTurn);
        const Vector3 direction{std::cos(angle_), 0.0f, std::sin(angle_)};
        const float damage = gun->_damage * gun->Stats().DamageMultiplier;
        if (!bullets->Fire({Pool, soldier->GetBulletPosition(), direction, Speed, damage,
                            gun->_knockback, 0.0f, gun->_bulletLayer}))
            break;  // no record or no visual left: the next frame tries again
        ++shots_;
    }
}

}  // namespace dg::bench
