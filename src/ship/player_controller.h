#pragma once

#include "platform/scene/event.h"
#include "ship/ship_controller.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class CameraTarget;
class MainModule;

// Steers the player's craft from the joystick while the pointer is held, settles it when the
// pointer is let go, and keeps the camera on the middle of the craft's grid.
class PlayerController : public ShipController {
    DG_COMPONENT(PlayerController)
public:
    Ref<CameraTarget> cameraTarget;  // authored: the camera's follow point, a child of the craft

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void UpdateCamera();
    void UpdateGeneralMultiplier();

    int ModulesCount() const { return modulesCount_; }

private:
    int modulesCount_ = 0;
    bool keySteering_ = false;  // moving on keys or a gamepad stick, with no pointer held
    Ref<MainModule> main_;
    EventToken connectedToken_ = 0, disconnectedToken_ = 0;
};

}  // namespace dg
