#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/object.h"
#include "weapons/aoe_bullet.h"

namespace dg {

class BulletPool;

// An area visual that eases toward its end point by a fixed fraction of the remaining
// distance each frame and explodes once it is within 0.1 of it.
class Bomb : public AOEBullet {
    DG_COMPONENT(Bomb)
public:
    void Initialize(Vector3 endPoint, float speed, float damage, BulletPool* pool);
    void LateUpdate() override;

private:
    Vector3 _endPoint{};
    float _speed = 0.0f;
    float _damage = 0.0f;
    Transform* _transform = nullptr;
    Ref<BulletPool> _bulletPool;
};

}  // namespace dg
