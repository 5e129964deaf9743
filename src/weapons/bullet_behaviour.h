#pragma once

#include "platform/scene/component.h"

namespace dg {

// The visual of a bullet: a pooled object that rides on a bullet record while it flies and
// adds the per-kind effect when the record hits a mob.
class BulletBehaviour : public Component {
    DG_COMPONENT(BulletBehaviour)
public:
    // Called once when the bullet carrying this visual hits a mob; plain bullets add nothing.
    // `source`: the kind of module whose shot it is (WeaponKind).
    virtual void TouchMob(float /*damage*/, float /*radius*/, bool /*knockback*/,
                          const char* /*source*/) {}
};

}  // namespace dg
