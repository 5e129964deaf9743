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

    float Timer() const { return _timer; }
    int32_t Damage() const { return _damage; }

private:
    float _timer = 0.0f;
    int32_t _damage = 0;
    Ref<Rigidbody> _body;
    bool spent_ = false;
};

}  // namespace dg
