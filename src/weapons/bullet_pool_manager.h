#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "weapons/bullet_pool.h"

namespace dg {

// The scene's bullet visual pools, one per shooter kind, by index.
class BulletPoolManager : public Component {
    DG_COMPONENT(BulletPoolManager)
public:
    static constexpr int STORM_TROOPER_POOL = 0;
    static constexpr int FLAME_THROWER_POOL = 1;  // kept for the order; the flame fires none
    static constexpr int TANK_POOL = 2;
    static constexpr int ROCKET_POOL = 3;  // Rocket visuals only
    static constexpr int FORWARD_ROCKET_POOL = 4;
    static constexpr int MOB_BULLET_POOL = 5;

    // The manager that registered first (while it lives).

    // Entry i is the pool of index i.
    std::vector<Ref<BulletPool>> bulletPools;

    // None for an index without a pool.
    BulletPool* GetPool(int index) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace dg
