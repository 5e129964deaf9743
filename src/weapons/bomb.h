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
    Vector3 endPoint_{};
    float speed_ = 0.0f;
    float damage_ = 0.0f;
    Transform* transform_ = nullptr;
    Ref<BulletPool> bulletPool_;
};

}  // namespace dg
