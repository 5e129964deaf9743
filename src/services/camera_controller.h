#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace dg {

// Glides the camera rig after its follow target and the camera (a child of the rig) toward the
// distance and offsets of the current CameraConfig view, every frame.
class CameraController : public Component {
    DG_COMPONENT(CameraController)
public:
    Ref<Transform> Cam;              // the camera's transform, a child of the rig
    Ref<Transform> FollowingTarget;  // authored

    void Start() override;
    void Update() override;

    void SetTarget(Transform* target) { FollowingTarget = target; }
    void ResetTarget() { FollowingTarget = resetTarget; }

    Vector3 StartCamPosition() const { return startCamPosition; }
    Vector3 StartEulerRotation() const { return startEulerRotation; }

private:
    Vector3 startCamPosition{};
    Vector3 startEulerRotation{};
    Ref<Transform> resetTarget;
};

}  // namespace dg
