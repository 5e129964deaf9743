#include "weapons/rocket.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "weapons/bullet_pool.h"

namespace dg {

void Rocket::Initialize(Vector3 startPoint, Vector3 endPoint, float speed, float damage,
                        BulletPool* bulletPool) {
    if (!_transform) _transform = &transform();
    _bulletPool = bulletPool;
    _speed = speed;
    _damage = damage;
    _endPoint = endPoint;
    _heightDelta = kLaunchHeight;
    _length = Vector3::Distance(startPoint, endPoint);
    const float half = _length * 0.5f;
    _height = kArc * half * half;
}

void Rocket::LateUpdate() {
    Transform& t = transform();
    const Vector3 p = t.Position();
    const Vector3 e = _endPoint;
    const float dt = time().deltaTime;

    // A 3-D step toward the end point, of which only x and z are kept.
    const float s = _speed * dt;
    const Vector3 d = e - p;
    const float sqr = d.SqrMagnitude();
    float x = e.x;
    float z = e.z;
    if (!(sqr == 0.0f || (s >= 0.0f && sqr <= s * s))) {
        const float len = Mathf::Sqrt(sqr);
        x = p.x + s * d.x / len;
        z = p.z + s * d.z / len;
    }

    const float h0 = _heightDelta;
    _heightDelta = std::max(0.0f, h0 - 10.0f * dt);
    const float dx = x - e.x;
    const float dz = z - e.z;
    const float r = Mathf::Sqrt(dx * dx + dz * dz);
    const float off = r - _length * 0.5f;
    const float y = h0 + _height - kArc * off * off;
    t.SetPosition({x, y, z});

    const float dy = y - e.y;
    if (dx * dx + dy * dy + dz * dz < 0.01f) {
        const Vector3 at{x, y, z};
        ShowExplosion(at);
        TouchMob(_damage, 1.0f, false);
        ReturnTo(_bulletPool.get());
    }
}

}  // namespace dg
