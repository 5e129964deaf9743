#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

// The numbers of the current camera view and the switches between the four views: menu,
// run, upgrade choice and shop. The run view's distance follows the craft's size.
class CameraConfig : public Component {
    DG_COMPONENT(CameraConfig)
public:
    static Ref<CameraConfig> instance;

    // Authored.
    float Distance = 20.0f;       // current distance of the camera from the rig
    float SpeedMoving = 3.0f;     // smoothing rate of rig and camera, per second
    Vector3 OffsetPosition{};     // extra local offset of the camera
    Vector3 OffsetRotation{};     // extra Euler rotation of the rig, degrees

    void Awake() override;
    void OnDestroy() override;

    void SetMenuMode();
    void SetNormalMode();
    void SetUpgradeMode();
    void SetShopMode();
    void ChangeDistance(float delta);
    void ChangeInGameDistance(float delta);

    bool IsNormalMode() const { return _isNormalMode; }
    float LastDistance() const { return _lastDistance; }
    float StockDistance() const { return _stockDistance; }

    static constexpr float kMenuDistance = 30.0f;

private:
    float _stockDistance = 0.0f;
    float _lastDistance = 0.0f;
    Vector3 _stockRotation{};
    Vector3 _stockPosition{};
    bool _isNormalMode = false;
};

}  // namespace dg
