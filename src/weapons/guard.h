#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

class Collider;

// A guard circling the craft: on first contact it retires an enemy shot, destroys a
// boss shot, or hurts a mob and pulls it toward itself. Its trigger may sit on a child (the
// guard object carries a kinematic body, so the child's contacts reach it too).
class Guard : public Component {
    DG_COMPONENT(Guard)
public:
    void SetTarget(Transform* target) { target_ = target; }
    Transform* Target() const { return target_.get(); }
    void SetParams(float knockback, float damage) {
        knockback_ = knockback;
        damage_ = damage;
    }
    float Damage() const { return damage_; }
    float Knockback() const { return knockback_; }

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    // A shot or a mob: a row of the shots' or the crowd's block.
    void OnRowTriggerEnter(TriggerRows& rows, uint32_t row) override;

private:
    float knockback_ = 0.0f;
    float damage_ = 0.0f;
    Ref<Transform> target_;
};

// Turns `own` about the vertical to face `target`; a target right on it changes nothing.
void FaceTarget(Transform& own, const Transform* target);

}  // namespace dg
