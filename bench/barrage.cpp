/*
 * Tops up a flight of bullets at the end of each unpaused frame. Start lists one muzzle per
 * soldier of the guns found under the object, and LateUpdate cycles through that list, carrying
 * its place and angle from frame to frame. Until Start has filled the list, nothing is fired.
 */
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
constexpr float GOLDEN_ANGLE = 2.39996323f;
constexpr float TURN = 6.2831853f;
}  // namespace

void Barrage::Start() {
    muzzles_.clear();
    for (GunModule* gun : gameObject().GetComponentsInChildren<GunModule>()) {
        for (const Ref<Soldier>& soldier : gun->soldiers)
            muzzles_.push_back({gun, soldier});
    }
}

int Barrage::InFlight() const {
    const BulletSystem* system = bullets.get();
    return system ? system->InFlight() : 0;
}

void Barrage::LateUpdate() {
    BulletSystem* system = bullets.get();
    if (!system || muzzles_.empty() || GameConfig::Pause(engine())) return;
    // The shortfall is taken once: with a target of 2000 and 1990 in flight, at most 10 passes. A
    // muzzle whose gun or soldier is gone uses up a pass, so the loop still ends.
    for (int missing = target - InFlight(); missing > 0; --missing) {
        const Muzzle& m = muzzles_[next_];
        next_ = (next_ + 1) % muzzles_.size();
        GunModule* gun = m.gun.get();
        const Soldier* soldier = m.soldier.get();
        if (!gun || !soldier) continue;
        angle_ = std::fmod(angle_ + GOLDEN_ANGLE, TURN);
        const Vector3 direction{std::cos(angle_), 0.0f, std::sin(angle_)};
        const float damage = gun->damage * gun->Stats().damageMultiplier;
        if (!system->Fire({pool, soldier->GetBulletPosition(), direction, speed, damage,
                           gun->knockback, 0.0f, gun->bulletLayer}))
            break;  // no record or no visual left: the next frame tries again
        ++shots_;
    }
}

}  // namespace dg::bench
