#include "weapons/soldier.h"

#include "platform/math/quaternion.h"
#include "platform/render/particle_effect.h"

namespace dg {

void Soldier::Start() {
    _transform = &transform();
}

void Soldier::LateUpdate() {
    Transform* target = _target.get();
    if (!target) return;
    Transform& own = _transform ? *_transform : transform();
    const Vector3 d = (target->Position() - own.Position()).Normalized();
    const Quaternion wanted = Quaternion::LookRotation({d.x, 0.0f, d.z});
    own.SetRotation(Quaternion::Slerp(own.Rotation(), wanted, time().deltaTime * kTurnRate));
}

void Soldier::SetActiveFX(bool active) {
    ParticleEffect* fx = _fx.get();
    if (!fx) return;
    if (active) {
        fx->Play();
    } else {
        fx->Stop();
    }
}

Vector3 Soldier::GetBulletPosition() const {
    return _bulletPosition ? _bulletPosition->Position() : transform().Position();
}

Vector3 Soldier::GetDirection() const {
    if (!_bulletPosition || !_endPosition) return Vector3::zero();
    return (_bulletPosition->Position() - _endPosition->Position()).Normalized();
}

}  // namespace dg
