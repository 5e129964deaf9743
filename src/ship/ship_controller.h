#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class Rigidbody;

// Holds a craft's speed settings and moves its transform directly: no forces act on a craft;
// its rigid body only serves contacts and is settled when the player lets go.
class ShipController : public Component {
    DG_COMPONENT(ShipController)
public:
    float forceMoving = 5.0f;  // authored: units per second at full joystick deflection

    void Initialize();
    // Moves by direction × forceMoving × maxVelocityMultiplier × generalMultiplier × Δt; the
    // direction is not normalised, so a half-deflected joystick moves at half speed.
    void UpdateShip(Vector3 direction, bool move);
    void ResetShip();
    void SetVelocityMultiplier(float multiplier) { maxVelocityMultiplier_ = multiplier; }

    float MaxVelocityMultiplier() const { return maxVelocityMultiplier_; }

protected:
    float maxVelocityMultiplier_ = 1.0f;
    float generalMultiplier_ = 1.0f;
    Ref<Rigidbody> physics_;
};

}  // namespace dg
