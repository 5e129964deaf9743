#include "stats/thruster_module.h"

#include "platform/math/quaternion.h"
#include "progression/unit_listener.h"
#include "services/input_system.h"

namespace dg {

void ThrusterModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void ThrusterModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    _multiplier = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
}

void ThrusterModule::UpdateModule(float delta) {
    Transform* propeller = _propeller.get();
    InputSystem* input = InputSystem::instance.get();
    if (!propeller || !input) return;
    const Quaternion heading = Quaternion::Euler(input->GetRotation(Vector3::up()));
    propeller->SetLocalRotation(
        Quaternion::Lerp(propeller->LocalRotation(), heading, delta * 5.0f));
}

}  // namespace dg
