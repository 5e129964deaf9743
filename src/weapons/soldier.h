#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

class ParticleEffect;

// A small gunner on a gun module: marks the muzzle and the barrel's rear end, turns toward
// its target after the frame's updates, and shows the firing effect.
class Soldier : public Component {
    DG_COMPONENT(Soldier)
public:
    static constexpr float TURN_RATE = 10.0f;  // interpolation factor per second

    Ref<Transform> bulletPosition;  // the muzzle
    Ref<Transform> endPosition;     // the barrel's rear end
    Ref<ParticleEffect> fx;

    void Start() override;
    void LateUpdate() override;

    void SetTarget(Transform* target) { target_ = target; }
    Transform* Target() const { return target_.get(); }
    void SetActiveFX(bool active);
    Vector3 GetBulletPosition() const;
    // Unit vector along the barrel, rear to muzzle; zero when the two marks coincide.
    Vector3 GetDirection() const;

private:
    Transform* transform_ = nullptr;
    Ref<Transform> target_;
};

}  // namespace dg
