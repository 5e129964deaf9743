#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

// The effect of a bullet kind: the pooled visual of a kind drawn by objects, or the one copy
// of a kind drawn as rows that adds the effect wherever one of its shots hits a mob.
class BulletBehaviour : public Component {
    DG_COMPONENT(BulletBehaviour)
public:
    // Called once when a bullet of this kind hits a mob at `at` (the shot's point); plain
    // bullets add nothing. `source`: the kind of module whose shot it is (WeaponKind).
    virtual void TouchMob(Vector3 /*at*/, float /*damage*/, float /*radius*/, bool /*knockback*/,
                          const char* /*source*/) {}
};

}  // namespace dg
