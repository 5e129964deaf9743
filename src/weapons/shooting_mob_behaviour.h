#pragma once

#include <cstdint>

#include "enemies/mob_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

class BulletSystem;

// A mob body that also shoots: every _timeToShoot seconds it looks for a craft module within
// _range and fires one mob bullet at the first one found. The countdown carries over between
// lives of the body.
class ShootingMobBehaviour : public MobBehaviour {
    DG_COMPONENT(ShootingMobBehaviour)
public:
    // Template settings.
    float timeToShoot = 1.0f;
    float bulletSpeed = 1.0f;
    float range = 1.0f;
    float bulletDamageFactor = 2.0f;  // a shot hurts this many times the mob's damage
    int bulletLayer = 0;
    Ref<Transform> bulletPlace;  // the muzzle
    int32_t mask = 0;            // layers searched for targets

    void Start() override;
    void UpdateBehaviour(float delta) override;
    bool UpdatesEachFrame() const override { return true; }
    // Fires one mob bullet along `direction`; false when nothing was fired.
    bool Shoot(Vector3 direction);

    float Timer() const { return timer_; }

private:
    float timer_ = 0.0f;
    Ref<BulletSystem> bulletSystem_;
};

}  // namespace dg
