/*
 * Eases the follow point toward the input direction times the deviation, plus the offset. With no
 * input system or a stick at rest, the direction is zero and the point returns to the offset.
 */
#include "services/camera_target.h"

#include "platform/math/mathf.h"
#include "platform/scene/scene.h"
#include "services/input_system.h"

namespace dg {

void CameraTarget::Update() {
    Transform* point = followPoint.get();
    if (!point) return;
    Vector3 d{};
    if (InputSystem* input = scene().Service<InputSystem>()) {
        d = input->GetDirection(Vector3::Right(), Vector3::Forward());
    }
    const float t = Mathf::Clamp01(time().deltaTime * 4.0f);
    point->SetLocalPosition(Vector3::Lerp(point->LocalPosition(), d * deviation + offset_, t));
}

}  // namespace dg
