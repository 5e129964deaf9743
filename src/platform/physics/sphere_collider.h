#pragma once

#include "platform/physics/collider.h"

namespace dg {

// A sphere around `center`. Its world radius is `radius` times the largest absolute
// component of the object's lossy scale.
class SphereCollider : public Collider {
    DG_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    WorldShape ComputeWorldShape() const override;
};

}  // namespace dg
