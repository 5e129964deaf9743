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
    Ref<Transform> cam;              // the camera's transform, a child of the rig
    Ref<Transform> followingTarget;  // authored

    void Start() override;
    void Update() override;

    void SetTarget(Transform* target) { followingTarget = target; }
    void ResetTarget() { followingTarget = resetTarget_; }

    Vector3 StartCamPosition() const { return startCamPosition_; }
    Vector3 StartEulerRotation() const { return startEulerRotation_; }

private:
    Vector3 startCamPosition_{};
    Vector3 startEulerRotation_{};
    Ref<Transform> resetTarget_;
};

}  // namespace dg
