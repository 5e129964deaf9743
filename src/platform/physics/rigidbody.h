#pragma once

#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass · distance / s², spread over the next step
    Acceleration,    // distance / s², spread over the next step, ignores mass
    Impulse,         // mass · distance / s, at once: Δv = impulse / mass
    VelocityChange,  // distance / s, at once, ignores mass
};

// Bits of Rigidbody::constraints. Frozen axes are world axes.
enum RigidbodyConstraints : int32_t {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

// A simulated body. Once per physics step a dynamic body gets gravity (when useGravity) and
// its pending forces, loses speed to drag (v ← v / (1 + drag·dt), the same law for angular
// drag), has the frozen components of its velocity and angular velocity zeroed, and then
// moves its object's transform. A transform moved by game code is picked up at the next step.
//
// A kinematic body is not simulated, but it still makes its colliders take part in trigger
// contacts. Its velocity is kept (not cleared) while kinematic and is used again when it turns
// dynamic. Impulses and velocity changes given to a kinematic body change that stored
// velocity; forces and accelerations given to it are dropped at the next step.
//
// The body takes part while it is enabled and its object active. Colliders on its own object
// and on descendants without a body of their own belong to it.
class Rigidbody : public Component {
    DG_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int32_t constraints = 0;  // RigidbodyConstraints bits
    Vector3 velocity{};
    Vector3 angularVelocity{};  // radians per second about the world axes

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Moves the body to this pose at the start of the next step (kinematic or not).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    Vector3 Position() const;
    Quaternion Rotation() const;
    bool Registered() const { return slot_ >= 0; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    float InverseMass() const { return mass > 1e-7f ? 1.0f / mass : 1e7f; }

    int slot_ = -1;
    Vector3 force_{};  // summed force-mode input, in acceleration units
    Vector3 torque_{};
    Vector3 correction_{};  // separation of solid contacts gathered during a step
    bool corrected_ = false;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{};
    Quaternion moveRotation_ = Quaternion::Identity();
};

}  // namespace dg
