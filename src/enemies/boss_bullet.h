#pragma once

#include <cstdint>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class Rigidbody;

// A boss projectile: a plain copy driven by the physics, frozen (kinematic) while the game is
// paused, destroyed when its life runs out (paused or not) or when it touches a module.
class BossBullet : public Component {
    DG_COMPONENT(BossBullet)
public:
    void Initialize(Vector3 direction, int32_t damage, float speed, float timer);

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    float Timer() const { return timer_; }
    int32_t Damage() const { return damage_; }

private:
    float timer_ = 0.0f;
    int32_t damage_ = 0;
    Ref<Rigidbody> body_;
    bool spent_ = false;
};

}  // namespace dg
