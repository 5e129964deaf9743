/*
 * Holds the view numbers that CameraController reads each frame, so a mode switch only rewrites
 * fields and the camera glides there by itself. Awake keeps the authored values as stock, from
 * which the menu and run views are restored.
 */
#include "services/camera_config.h"

#include "platform/scene/scene.h"

namespace dg {

void CameraConfig::Awake() {
    if (CameraConfig* previous = scene().services().Replace(*this)) scene().Destroy(previous);
    stockPosition_ = offsetPosition;
    stockRotation_ = offsetRotation;
    stockDistance_ = lastDistance_ = distance;
}

void CameraConfig::OnDestroy() {
    scene().services().Remove(*this);
}

void CameraConfig::SetMenuMode() {
    distance = MENU_DISTANCE;
    offsetRotation = stockRotation_;
    offsetPosition = stockPosition_;
    isNormalMode_ = false;
}

void CameraConfig::SetNormalMode() {
    offsetRotation = stockRotation_;
    offsetPosition = stockPosition_;
    distance = lastDistance_;
    isNormalMode_ = true;
}

void CameraConfig::SetUpgradeMode() {
    stockRotation_ = offsetRotation;
    offsetRotation = Vector3{};
    // Relative to the view being left: 20 becomes 15.
    distance *= 0.75f;
    isNormalMode_ = false;
}

void CameraConfig::SetShopMode() {
    // These are steps from the current view, not fixed values, so each call shifts it further.
    offsetPosition.z -= 2.5f;
    distance -= 10.0f;
    offsetRotation.y -= 45.0f;
    isNormalMode_ = false;
}

void CameraConfig::ChangeDistance(float delta) {
    if (!isNormalMode_) return;
    distance = lastDistance_ = stockDistance_ * delta;
}

void CameraConfig::ChangeInGameDistance(float delta) {
    // The run distance is remembered in every view, but only a shorter one applies at once. With
    // stock 20 and delta 1.5, a current distance of 20 stays until SetNormalMode brings in 30.
    lastDistance_ = stockDistance_ * delta;
    if (lastDistance_ < distance) distance = lastDistance_;
}

}  // namespace dg
