#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "weapons/gun_module.h"

namespace dg {

// A spinning launcher that sends _count arc rockets each period from random soldiers to
// random points ahead of the way the turret faces.
class RocketModule : public GunModule {
    DG_COMPONENT(RocketModule)
public:
    float angleRange = 0.0f;  // degrees either side of the facing
    Ref<Transform> turretBody;
    int32_t count = 0;  // rockets per tick
    float rotateSpeed = 0.0f;
    float angle = 0.0f;

    void UpdateModule(float delta) override;
    void Upgrade(const UpgradeParams& upgradeParams) override;

    // `count` points between 0.8 and 1.0 times _range from `center`, at angles in
    // [startAngle, endAngle] degrees measured from +x toward +z, at the centre's height.
    std::vector<Vector3> GetPoints(int count, Vector3 center, float startAngle, float endAngle);
};

}  // namespace dg
