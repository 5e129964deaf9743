#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class BulletBehaviour;
class BulletPool;
class BulletSystem;

// A bullet record: the flying part of a bullet, on an object with a trigger collider. It
// carries the damage numbers, detects the hit and ends the bullet's life. The bullet system
// moves it; a pooled visual rides on it as a child while it flies.
class BulletHandler : public Component {
    DG_COMPONENT(BulletHandler)
public:
    static constexpr float kLife = 2.0f;  // in ageing passes of 0.15, not seconds

    bool Destroyed = true;  // the record is free

    void Initialize(Vector3 direction, float damage, float knockback, float range, int layer);
    void SetBehaviour(BulletBehaviour* behaviour, BulletPool* pool);
    // Frees the record and sends the visual home.
    void ResetBullet();
    void DestroyBullet();
    void DecreaseTimer(float time);
    bool HasBehaviour() const { return static_cast<bool>(_behaviour); }
    // The system listing this record, told when the record is taken or freed.
    void SetRecord(BulletSystem* system, int index);

    float Damage() const { return _damage; }
    float Knockback() const { return _knockback; }
    float Range() const { return _range; }
    float Timer() const { return _timer; }
    Vector3 Direction() const { return _direction; }
    BulletBehaviour* Behaviour() const { return _behaviour.get(); }

    // The first step of any overlap ends the bullet.
    void OnTriggerStay(Collider& other) override;

private:
    float _damage = 0.0f;
    float _knockback = 0.0f;
    float _range = 0.0f;
    float _timer = 0.0f;
    Vector3 _direction{};
    Ref<BulletPool> _bulletPool;
    Ref<BulletBehaviour> _behaviour;
    Ref<BulletSystem> system_;
    int record_ = -1;
};

}  // namespace dg
