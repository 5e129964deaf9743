/*
 * Collects what game code asks of a body between physics steps. Continuous input is summed in
 * force_ and torque_, and requested poses wait behind flags, while impulses and velocity changes
 * alter the public velocities at once. Enabling or disabling the component registers it with the
 * scene's physics world or takes it out.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Dividing by mass here lets both continuous modes share one sum: a force of 10 on
            // mass 2 adds 5. A later change of mass does not rescale what was already added.
            force_ += force * InverseMass();
            break;
        case ForceMode::Acceleration:
            force_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force * InverseMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

// No inertia tensor: a torque turns the body as a force would move it (per unit mass).
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque * InverseMass();
            break;
        case ForceMode::Acceleration:
            torque_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity += torque * InverseMass();
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    // A second call before the step replaces the first.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

Vector3 Rigidbody::Position() const {
    return transform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return transform().Rotation();
}

void Rigidbody::OnEnable() {
    scene().physics().Register(*this);
}
void Rigidbody::OnDisable() {
    scene().physics().Unregister(*this);
}

}  // namespace dg
