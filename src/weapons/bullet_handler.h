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
    static constexpr float LIFE = 2.0f;  // in ageing passes of 0.15, not seconds

    bool idle = true;  // the record is free for the next shot

    void Initialize(Vector3 direction, float damage, float knockback, float range, int layer);
    void SetBehaviour(BulletBehaviour* behaviour, BulletPool* pool);
    // Frees the record and sends the visual home.
    void ResetBullet();
    void DestroyBullet();
    void DecreaseTimer(float time);
    bool HasBehaviour() const { return static_cast<bool>(behaviour_); }
    // The system listing this record, told when the record is taken or freed.
    void SetRecord(BulletSystem* system, int index);

    float Damage() const { return damage_; }
    // The kind of module that fired it (WeaponKind; "" for a mob's shot).
    void SetSource(const char* source) { source_ = source ? source : ""; }
    float Range() const { return range_; }
    float Timer() const { return timer_; }
    Vector3 Direction() const { return direction_; }
    BulletBehaviour* Behaviour() const { return behaviour_.get(); }

    // The first step of any overlap ends the bullet.
    void OnTriggerStay(Collider& other) override;
    // A mob (its handler's row), likewise.
    void OnRowTriggerStay(TriggerRows& rows, uint32_t row) override;

private:
    float damage_ = 0.0f;
    const char* source_ = "";
    float knockback_ = 0.0f;
    float range_ = 0.0f;
    float timer_ = 0.0f;
    Vector3 direction_{};
    Ref<BulletPool> bulletPool_;
    Ref<BulletBehaviour> behaviour_;
    Ref<BulletSystem> system_;
    int record_ = -1;
};

}  // namespace dg
