/*
 * Turns each frame's input into movement of the craft and refits the camera whenever a module
 * joins or leaves the grid. LateUpdate passes the direction to the base controller's UpdateShip,
 * then calls ResetShip when steering ends. The main module's two events drive the module count,
 * the sounds and UpdateCamera.
 */
#include "ship/player_controller.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/camera_config.h"
#include "services/camera_target.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "services/sound_service.h"
#include "ship/main_module.h"

namespace dg {

void PlayerController::Start() {
    // Puts both speed multipliers back to 1, so a value set before Start is lost.
    Initialize();
    main_ = GetComponent<MainModule>();
    if (MainModule* main = main_.get()) {
        connectedToken_ =
            main->OnModuleConnected.Add([this](BaseModule* m, Side s) { ModuleConnected(m, s); });
        disconnectedToken_ =
            main->OnModuleDisconnected.Add([this](BaseModule* m) { ModuleDisconnected(m); });
    }
}

void PlayerController::OnDestroy() {
    // The handlers capture `this`, so they must be removed before this component goes away.
    if (MainModule* main = main_.get()) {
        main->OnModuleConnected.Remove(connectedToken_);
        main->OnModuleDisconnected.Remove(disconnectedToken_);
    }
}

void PlayerController::LateUpdate() {
    Vector3 direction{};
    if (InputSystem* input = scene().Service<InputSystem>()) {
        direction = input->GetDirection(Vector3::Right(), Vector3::Forward());
    }
    const Input& pointer = engine().input();
    // A held finger steers on a phone. Keys and a gamepad stick have no finger to hold: they
    // steer whenever they are off centre, and letting go of them settles the craft like a
    // released finger does.
    const bool keys = !pointer.PointerHeld() && direction != Vector3::Zero();
    const bool move = (pointer.PointerHeld() || keys) && !GameConfig::Pause(engine());
    UpdateShip(direction, move);
    // Keys held during a pause still count as steering, so the craft settles only once they are
    // let go. Pressing the pointer while on keys also settles it once.
    if (pointer.PointerReleased() || (keySteering_ && !keys)) ResetShip();
    keySteering_ = keys;
}

void PlayerController::ModuleConnected(BaseModule*, Side) {
    modulesCount_ += 1;
    SoundService::Play(scene(), SoundClips::MODULE_ATTACHED);
    UpdateCamera();
}

void PlayerController::ModuleDisconnected(BaseModule*) {
    modulesCount_ -= 1;
    SoundService::Play(scene(), SoundClips::MODULE_LOST);
    UpdateCamera();
}

void PlayerController::UpdateCamera() {
    MainModule* main = main_.get();
    if (!main) return;
    const Vector3 m = main->GetMiddlePosition();
    const Vector3 first = main->FirstGridPoint();
    const Vector3 last = main->LastGridPoint();
    // The longer of the two horizontal extents decides the distance: an extent of 9 gives 9 / 45 +
    // 1 = 1.2, and an extent of 0 gives 1.
    const float d = std::max(last.x - first.x, last.z - first.z);
    if (CameraConfig* config = scene().Service<CameraConfig>())
        config->ChangeInGameDistance(d / 45.0f + 1.0f);
    if (CameraTarget* target = cameraTarget.get()) target->transform().SetLocalPosition(m);
}

void PlayerController::UpdateGeneralMultiplier() {
    // Copies the value, so a later change to the stats has no effect on speed until this runs
    // again.
    if (MainModule* main = main_.get()) generalMultiplier_ = main->Stats().speedMultiplier;
}

}  // namespace dg
