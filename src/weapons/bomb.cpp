/*
 * Eases a bomb toward its end point, then sets off the blast there and hands the bomb to its pool.
 */
#include "weapons/bomb.h"

#include "weapons/weapon_kinds.h"

#include "platform/math/mathf.h"
#include "weapons/bullet_pool.h"

namespace dg {

void Bomb::Initialize(Vector3 endPoint, float speed, float damage, BulletPool* pool) {
    if (!transform_) transform_ = &transform();
    bulletPool_ = pool;
    endPoint_ = endPoint;
    speed_ = speed;
    damage_ = damage;
}

void Bomb::LateUpdate() {
    Transform& t = transform();
    // At speed 5 and a frame of 0.02 s the bomb covers a tenth of what remains; the clamp keeps a
    // long frame from overshooting.
    const float step = Mathf::Clamp01(speed_ * time().deltaTime);
    const Vector3 p = t.Position() + (endPoint_ - t.Position()) * step;
    t.SetPosition(p);
    if ((p - endPoint_).SqrMagnitude() < 0.01f) {
        TouchMob(t.Position(), damage_, 1.0f, false, WeaponKind::BOMB);
        ReturnTo(bulletPool_.get());
    }
}

}  // namespace dg
