#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class FloatingJoystick;

// Turns the floating joystick into a movement vector or a heading on the caller's axes, and
// can lock input out (after a run has ended).
class InputSystem : public Component {
    DG_COMPONENT(InputSystem)
public:
    // Authored; the engine's on-screen joystick when left empty.
    FloatingJoystick* joystick = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // firstAxis · horizontal + secondAxis · vertical; zero while locked.
    Vector3 GetDirection(Vector3 firstAxis, Vector3 secondAxis) const;
    // axis · atan2(horizontal, vertical) in degrees: 0 forward, 90 right, -90 left, 180 back,
    // 0 at rest; zero while locked.
    Vector3 GetRotation(Vector3 axis) const;

    void Lock() { isLocked_ = true; }
    void Unlock() { isLocked_ = false; }
    bool IsLocked() const { return isLocked_; }

private:
    bool isLocked_ = false;
};

}  // namespace dg
