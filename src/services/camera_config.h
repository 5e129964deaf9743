#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

// The numbers of the current camera view and the switches between the four views: menu,
// run, upgrade choice and shop. The run view's distance follows the craft's size.
class CameraConfig : public Component {
    DG_COMPONENT(CameraConfig)
public:
    // Authored.
    float distance = 20.0f;    // current distance of the camera from the rig
    float speedMoving = 3.0f;  // smoothing rate of rig and camera, per second
    Vector3 offsetPosition{};  // extra local offset of the camera
    Vector3 offsetRotation{};  // extra Euler rotation of the rig, degrees

    void Awake() override;
    void OnDestroy() override;

    void SetMenuMode();
    void SetNormalMode();
    void SetUpgradeMode();
    void SetShopMode();
    void ChangeDistance(float delta);
    void ChangeInGameDistance(float delta);

    bool IsNormalMode() const { return isNormalMode_; }
    float LastDistance() const { return lastDistance_; }

    static constexpr float MENU_DISTANCE = 30.0f;

private:
    float stockDistance_ = 0.0f;
    float lastDistance_ = 0.0f;
    Vector3 stockRotation_{};
    Vector3 stockPosition_{};
    bool isNormalMode_ = false;
};

}  // namespace dg
