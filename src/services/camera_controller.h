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
    static constexpr float SHAKE_DISTANCE = 0.9f;  // world units at a full shake
    static constexpr float SHAKE_FADE = 2.0f;      // of a full shake per second
    Ref<Transform> cam;                            // the camera's transform, a child of the rig
    Ref<Transform> followingTarget;                // authored

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SetTarget(Transform* target) { followingTarget = target; }
    void ResetTarget() { followingTarget = resetTarget_; }
    // Shakes the camera by `amount` (0..1, the strongest of the shakes asked for wins), fading
    // over about half a second; nothing when the player turned screen shake off.
    void Shake(float amount);
    float ShakeAmount() const { return shake_; }

    Vector3 StartCamPosition() const { return startCamPosition_; }
    Vector3 StartEulerRotation() const { return startEulerRotation_; }

private:
    Vector3 NextShakeOffset(float dt);

    Vector3 startCamPosition_{};
    Vector3 startEulerRotation_{};
    Ref<Transform> resetTarget_;
    float shake_ = 0.0f;
    float shakePhase_ = 0.0f;
    Vector3 shakeOffset_{};  // added to the camera's glide, taken off again next frame
};

}  // namespace dg
