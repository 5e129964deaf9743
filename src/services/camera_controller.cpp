#include "services/camera_controller.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/scene.h"
#include "services/camera_config.h"

namespace dg {

void CameraController::Start() {
    CameraConfig* config = scene().Service<CameraConfig>();
    if (cam && config) cam->SetLocalPosition(-cam->Forward() * config->distance);
    if (cam) startCamPosition_ = cam->LocalPosition();
    startEulerRotation_ = transform().LocalEulerAngles();
    resetTarget_ = followingTarget;
}

void CameraController::Update() {
    Transform* target = followingTarget.get();
    CameraConfig* config = scene().Service<CameraConfig>();
    if (!target || !config) return;
    const float dt = time().deltaTime;
    const float s = config->speedMoving;
    const float t = Mathf::Clamp01(dt * s);

    Transform& rig = transform();
    rig.SetPosition(Vector3::Lerp(rig.Position(), target->Position(), t));

    if (cam) {
        Vector3 u = startCamPosition_.Normalized();
        Vector3 goal = u * config->distance + config->offsetPosition;
        cam->SetLocalPosition(Vector3::Lerp(cam->LocalPosition(), goal, t));
    }

    Quaternion goalRotation = Quaternion::Euler(startEulerRotation_ + config->offsetRotation);
    rig.SetLocalRotation(Quaternion::Lerp(rig.LocalRotation(), goalRotation, dt * s * 0.5f));
}

}  // namespace dg
