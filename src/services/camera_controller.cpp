/*
 * Eases the rig's position, the camera's local position and the rig's rotation toward goals built
 * from the target and CameraConfig. Start records the camera's direction and the rig's angles, and
 * Update measures its goals from them. Shake only raises a level, which Update turns into an
 * offset on top of the glide.
 */
#include "services/camera_controller.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "services/camera_config.h"
#include "services/player_settings.h"

namespace dg {

void CameraController::Awake() {
    scene().services().Offer(*this);
}

void CameraController::OnDestroy() {
    scene().services().Remove(*this);
}

void CameraController::Start() {
    CameraConfig* config = scene().Service<CameraConfig>();
    if (cam && config) cam->SetLocalPosition(-cam->Forward() * config->distance);
    // Read after the camera has been placed, because Update uses the direction of this vector and
    // takes the length from the config.
    if (cam) startCamPosition_ = cam->LocalPosition();
    startEulerRotation_ = transform().LocalEulerAngles();
    resetTarget_ = followingTarget;
}

void CameraController::Shake(float amount) {
    if (!PlayerSettings::Load(engine().store()).screenShake) return;
    // Taking the larger value keeps a weak hit from cutting a strong shake short, and repeated
    // hits from adding up past 1.
    shake_ = Mathf::Max(shake_, Mathf::Clamp01(amount));
}

Vector3 CameraController::NextShakeOffset(float dt) {
    if (shake_ <= 0.0f) return Vector3::Zero();
    shake_ = Mathf::Max(0.0f, shake_ - dt * SHAKE_FADE);
    shakePhase_ += dt;
    // Squared, so small hits nudge and big ones jolt; two frequencies so it never looks like
    // a sway.
    const float size = shake_ * shake_ * SHAKE_DISTANCE;
    return Vector3{std::sin(shakePhase_ * 53.0f), 0.0f, std::cos(shakePhase_ * 41.0f)} * size;
}

void CameraController::Update() {
    Transform* target = followingTarget.get();
    CameraConfig* config = scene().Service<CameraConfig>();
    if (!target || !config) return;
    const float dt = time().deltaTime;
    const float s = config->speedMoving;
    // Clamped so that a long frame lands on the goal instead of passing it.
    const float t = Mathf::Clamp01(dt * s);

    Transform& rig = transform();
    rig.SetPosition(Vector3::Lerp(rig.Position(), target->Position(), t));

    if (cam) {
        Vector3 u = startCamPosition_.Normalized();
        Vector3 goal = u * config->distance + config->offsetPosition;
        // Last frame's shake is taken off first; otherwise the glide would start from the shaken
        // place and the jolts would leak into the path.
        const Vector3 glide = Vector3::Lerp(cam->LocalPosition() - shakeOffset_, goal, t);
        shakeOffset_ = NextShakeOffset(dt);
        cam->SetLocalPosition(glide + shakeOffset_);
    }

    Quaternion goalRotation = Quaternion::Euler(startEulerRotation_ + config->offsetRotation);
    // The rig turns at half the rate it moves: at 0.02 s and speed 3, 0.03 against 0.06.
    rig.SetLocalRotation(Quaternion::Lerp(rig.LocalRotation(), goalRotation, dt * s * 0.5f));
}

}  // namespace dg
