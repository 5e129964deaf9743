/*
 * Moves a craft by writing its transform directly, scaled by the speed settings and the frame
 * time, and settles it on request.
 */
#include "ship/ship_controller.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace dg {

void ShipController::Initialize() {
    physics_ = GetComponent<Rigidbody>();
    maxVelocityMultiplier_ = 1.0f;
    generalMultiplier_ = 1.0f;
}

void ShipController::UpdateShip(Vector3 direction, bool move) {
    if (!move) return;
    Transform& t = transform();
    t.SetPosition(t.Position() + direction * (forceMoving * maxVelocityMultiplier_) *
                                     generalMultiplier_ * time().deltaTime);
}

void ShipController::ResetShip() {
    // Stops only the spin; the linear velocity is left alone. The position below keeps x and z and
    // returns to height 0.
    if (Rigidbody* body = physics_.get()) body->angularVelocity = Vector3{};
    Transform& t = transform();
    Vector3 p = t.Position();
    t.SetPosition({p.x, 0.0f, p.z});
}

}  // namespace dg
