#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/object.h"
#include "weapons/aoe_bullet.h"

namespace dg {

class BulletPool;

// An area visual that flies itself along a parabolic arc from its launcher to a point on the
// ground and explodes there. It takes no bullet record, and its flight ignores the pause.
class Rocket : public AOEBullet {
    DG_COMPONENT(Rocket)
public:
    static constexpr float LAUNCH_HEIGHT = 1.5f;  // fades out within 0.15 s of launch
    static constexpr float ARC = 0.3f;

    // Does not move the rocket: the launcher places it.
    void Initialize(Vector3 startPoint, Vector3 endPoint, float speed, float damage,
                    BulletPool* bulletPool);
    void LateUpdate() override;

    float Length() const { return length_; }
    float Height() const { return height_; }

private:
    float damage_ = 0.0f;
    float length_ = 0.0f;
    float height_ = 0.0f;
    float heightDelta_ = LAUNCH_HEIGHT;
    float speed_ = 0.0f;
    Vector3 endPoint_{};
    Ref<BulletPool> bulletPool_;
    Transform* transform_ = nullptr;
};

}  // namespace dg
