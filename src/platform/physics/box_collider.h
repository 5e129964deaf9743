#pragma once

#include "platform/physics/collider.h"

namespace dg {

// A box of `size` around `center`, turned with the object's world rotation and scaled by its
// lossy scale.
class BoxCollider : public Collider {
    DG_COMPONENT(BoxCollider)
public:
    Vector3 size{1.0f, 1.0f, 1.0f};

    WorldShape ComputeWorldShape() const override;
};

}  // namespace dg
