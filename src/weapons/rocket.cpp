/*
 * Flies a rocket by computing its height from the horizontal distance still to go, then explodes
 * it near the end point and returns it to its pool. Initialize must run before each flight, as it
 * resets the arc and the launch height.
 */
#include "weapons/rocket.h"

#include "weapons/weapon_kinds.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "weapons/bullet_pool.h"

namespace dg {

void Rocket::Initialize(Vector3 startPoint, Vector3 endPoint, float speed, float damage,
                        BulletPool* bulletPool) {
    if (!transform_) transform_ = &transform();
    bulletPool_ = bulletPool;
    speed_ = speed;
    damage_ = damage;
    endPoint_ = endPoint;
    heightDelta_ = LAUNCH_HEIGHT;
    length_ = Vector3::Distance(startPoint, endPoint);
    const float half = length_ * 0.5f;
    // The peak of the arc: a length of 10 gives 0.3 * 5 * 5 = 7.5.
    height_ = ARC * half * half;
}

void Rocket::LateUpdate() {
    Transform& t = transform();
    const Vector3 p = t.Position();
    const Vector3 e = endPoint_;
    const float dt = time().deltaTime;

    // A 3-D step toward the end point, of which only x and z are kept.
    const float s = speed_ * dt;
    const Vector3 d = e - p;
    const float sqr = d.SqrMagnitude();
    float x = e.x;
    float z = e.z;
    // Keeps x and z on the end point when the step would reach or pass it, and avoids dividing by
    // a zero length.
    if (!(sqr == 0.0f || (s >= 0.0f && sqr <= s * s))) {
        const float len = Mathf::Sqrt(sqr);
        x = p.x + s * d.x / len;
        z = p.z + s * d.z / len;
    }

    const float h0 = heightDelta_;
    heightDelta_ = std::max(0.0f, h0 - 10.0f * dt);
    const float dx = x - e.x;
    const float dz = z - e.z;
    const float r = Mathf::Sqrt(dx * dx + dz * dz);
    const float off = r - length_ * 0.5f;
    // For length 10, r = 10 and r = 0 both give h0, and r = 5 gives h0 + 7.5.
    const float y = h0 + height_ - ARC * off * off;
    t.SetPosition({x, y, z});

    const float dy = y - e.y;
    // Squared, so this means closer than 0.1.
    if (dx * dx + dy * dy + dz * dz < 0.01f) {
        const Vector3 at{x, y, z};
        ShowExplosion(at);
        TouchMob(t.Position(), damage_, 1.0f, false, WeaponKind::ROCKET);
        ReturnTo(bulletPool_.get());
    }
}

}  // namespace dg
