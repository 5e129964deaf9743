#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace dg {

// Moves the camera's follow point a little toward where the joystick points, so the player
// sees more of where the craft is heading.
class CameraTarget : public Component {
    DG_COMPONENT(CameraTarget)
public:
    Ref<Transform> followPoint;  // moved by this component; the rig's follow target
    float deviation = 3.0f;      // how far the follow point leans, in units

    void Update() override;
    void SetOffset(Vector3 value) { offset_ = value; }

private:
    Vector3 offset_{};
};

}  // namespace dg
