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
    static constexpr float kLaunchHeight = 1.5f;  // fades out within 0.15 s of launch
    static constexpr float kArc = 0.3f;

    // Does not move the rocket: the launcher places it.
    void Initialize(Vector3 startPoint, Vector3 endPoint, float speed, float damage,
                    BulletPool* bulletPool);
    void LateUpdate() override;

    float Length() const { return _length; }
    float Height() const { return _height; }
    float HeightDelta() const { return _heightDelta; }

private:
    float _damage = 0.0f;
    float _length = 0.0f;
    float _height = 0.0f;
    float _heightDelta = kLaunchHeight;
    float _speed = 0.0f;
    Vector3 _endPoint{};
    Ref<BulletPool> _bulletPool;
    Transform* _transform = nullptr;
};

}  // namespace dg
