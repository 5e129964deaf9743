#include "stats/thruster_module.h"

#include "platform/math/quaternion.h"
#include "platform/scene/scene.h"
#include "services/input_system.h"
#include "ship/unit_listener.h"

namespace dg {

void ThrusterModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void ThrusterModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    multiplier = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
}

void ThrusterModule::UpdateModule(float delta) {
    Transform* spinner = propeller.get();
    InputSystem* input = scene().Service<InputSystem>();
    if (!spinner || !input) return;
    const Quaternion heading = Quaternion::Euler(input->GetRotation(Vector3::Up()));
    spinner->SetLocalRotation(Quaternion::Lerp(spinner->LocalRotation(), heading, delta * 5.0f));
}

}  // namespace dg
