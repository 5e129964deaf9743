#include "services/camera_controller.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "services/camera_config.h"

namespace dg {

void CameraController::Start() {
    CameraConfig* config = CameraConfig::instance.get();
    if (Cam && config) Cam->SetLocalPosition(-Cam->Forward() * config->Distance);
    if (Cam) startCamPosition = Cam->LocalPosition();
    startEulerRotation = transform().LocalEulerAngles();
    resetTarget = FollowingTarget;
}

void CameraController::Update() {
    Transform* target = FollowingTarget.get();
    CameraConfig* config = CameraConfig::instance.get();
    if (!target || !config) return;
    const float dt = time().deltaTime;
    const float s = config->SpeedMoving;
    const float t = Mathf::Clamp01(dt * s);

    Transform& rig = transform();
    rig.SetPosition(Vector3::Lerp(rig.Position(), target->Position(), t));

    if (Cam) {
        Vector3 u = startCamPosition.Normalized();
        Vector3 goal = u * config->Distance + config->OffsetPosition;
        Cam->SetLocalPosition(Vector3::Lerp(Cam->LocalPosition(), goal, t));
    }

    Quaternion goalRotation = Quaternion::Euler(startEulerRotation + config->OffsetRotation);
    rig.SetLocalRotation(Quaternion::Lerp(rig.LocalRotation(), goalRotation, dt * s * 0.5f));
}

}  // namespace dg
