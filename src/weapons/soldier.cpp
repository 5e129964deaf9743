/*
 * Turns a soldier smoothly toward the target its gun module sets, and gives that module the muzzle
 * position for its bullets.
 */
#include "weapons/soldier.h"

#include "platform/math/quaternion.h"
#include "platform/render/particle_effect.h"

namespace dg {

void Soldier::Start() {
    transform_ = &transform();
}

void Soldier::LateUpdate() {
    Transform* target = target_.get();
    if (!target) return;
    // transform_ is null until Start has run.
    Transform& own = transform_ ? *transform_ : transform();
    const Vector3 d = (target->Position() - own.Position()).Normalized();
    // Height is dropped so that the soldier turns level and does not tilt.
    const Quaternion wanted = Quaternion::LookRotation({d.x, 0.0f, d.z});
    // A frame of 0.02 s covers 0.2 of the remaining turn.
    own.SetRotation(Quaternion::Slerp(own.Rotation(), wanted, time().deltaTime * TURN_RATE));
}

void Soldier::SetActiveFX(bool active) {
    ParticleEffect* effect = fx.get();
    if (!effect) return;
    if (active) {
        effect->Play();
    } else {
        effect->Stop();
    }
}

Vector3 Soldier::GetBulletPosition() const {
    return bulletPosition ? bulletPosition->Position() : transform().Position();
}

Vector3 Soldier::GetDirection() const {
    // A missing mark also gives zero.
    if (!bulletPosition || !endPosition) return Vector3::Zero();
    return (bulletPosition->Position() - endPosition->Position()).Normalized();
}

}  // namespace dg
