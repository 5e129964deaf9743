#pragma once

#include <cstdint>

#include "platform/math/vector3.h"
#include "weapons/bullet_behaviour.h"

namespace dg {

class BulletPool;

// A bullet kind that explodes on impact: every mob within the radius of the hit point takes the
// full damage and, with knock-back, is pushed away from that centre.
class AOEBullet : public BulletBehaviour {
    DG_COMPONENT(AOEBullet)
public:
    int32_t mask = 0;  // the layers the blast searches

    void TouchMob(Vector3 at, float damage, float radius, bool knockback,
                  const char* source) override;

protected:
    // Shows one explosion at `point` when the explosion pool has one to give.
    void ShowExplosion(Vector3 point);
    // A projectile that has arrived goes back to its pool, or is simply hidden without one.
    void ReturnTo(BulletPool* pool);
};

}  // namespace dg
