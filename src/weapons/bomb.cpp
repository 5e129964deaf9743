#include "weapons/bomb.h"

#include "platform/math/mathf.h"
#include "weapons/bullet_pool.h"

namespace dg {

void Bomb::Initialize(Vector3 endPoint, float speed, float damage, BulletPool* pool) {
    if (!_transform) _transform = &transform();
    _bulletPool = pool;
    _endPoint = endPoint;
    _speed = speed;
    _damage = damage;
}

void Bomb::LateUpdate() {
    Transform& t = transform();
    const float step = Mathf::Clamp01(_speed * time().deltaTime);
    const Vector3 p = t.Position() + (_endPoint - t.Position()) * step;
    t.SetPosition(p);
    if ((p - _endPoint).SqrMagnitude() < 0.01f) {
        TouchMob(_damage, 1.0f, false);
        ReturnTo(_bulletPool.get());
    }
}

}  // namespace dg
