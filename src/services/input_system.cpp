/*
 * Offers the joystick's reading to the scene as a service. Awake registers it in place of an
 * earlier one, which is destroyed, and both readers give zero while locked or without a joystick.
 */
#include "services/input_system.h"

#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {

void InputSystem::Awake() {
    if (InputSystem* previous = scene().services().Replace(*this)) scene().Destroy(previous);
    if (!joystick) joystick = &engine().joystick();
}

void InputSystem::OnDestroy() {
    scene().services().Remove(*this);
}

Vector3 InputSystem::GetDirection(Vector3 firstAxis, Vector3 secondAxis) const {
    if (isLocked_ || !joystick) return Vector3::Zero();
    return firstAxis * joystick->Horizontal() + secondAxis * joystick->Vertical();
}

Vector3 InputSystem::GetRotation(Vector3 axis) const {
    if (isLocked_ || !joystick) return Vector3::Zero();
    // Horizontal goes first so that zero degrees is forward, not right; the factor turns radians
    // into degrees.
    const float theta = Mathf::Atan2(joystick->Horizontal(), joystick->Vertical()) * 57.29578f;
    return axis * theta;
}

}  // namespace dg
