#include "services/camera_config.h"

#include "platform/scene/scene.h"

namespace dg {

Ref<CameraConfig> CameraConfig::instance;

void CameraConfig::Awake() {
    if (instance && instance.get() != this) scene().Destroy(instance.get());
    instance = this;
    _stockPosition = OffsetPosition;
    _stockRotation = OffsetRotation;
    _stockDistance = _lastDistance = Distance;
}

void CameraConfig::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void CameraConfig::SetMenuMode() {
    Distance = kMenuDistance;
    OffsetRotation = _stockRotation;
    OffsetPosition = _stockPosition;
    _isNormalMode = false;
}

void CameraConfig::SetNormalMode() {
    OffsetRotation = _stockRotation;
    OffsetPosition = _stockPosition;
    Distance = _lastDistance;
    _isNormalMode = true;
}

void CameraConfig::SetUpgradeMode() {
    _stockRotation = OffsetRotation;
    OffsetRotation = Vector3{};
    Distance *= 0.75f;
    _isNormalMode = false;
}

void CameraConfig::SetShopMode() {
    OffsetPosition.z -= 2.5f;
    Distance -= 10.0f;
    OffsetRotation.y -= 45.0f;
    _isNormalMode = false;
}

void CameraConfig::ChangeDistance(float delta) {
    if (!_isNormalMode) return;
    Distance = _lastDistance = _stockDistance * delta;
}

void CameraConfig::ChangeInGameDistance(float delta) {
    _lastDistance = _stockDistance * delta;
    if (_lastDistance < Distance) Distance = _lastDistance;
}

}  // namespace dg
