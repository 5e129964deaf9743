/*
 * Eases the propeller toward the input heading frame by frame; without a propeller or an input
 * service it keeps its rotation.
 */
#include "stats/thruster_module.h"

#include "platform/math/quaternion.h"
#include "platform/scene/scene.h"
#include "services/input_system.h"

namespace dg {

void ThrusterModule::UpdateModule(float delta) {
    Transform* spinner = propeller.get();
    InputSystem* input = scene().Service<InputSystem>();
    if (!spinner || !input) return;
    const Quaternion heading = Quaternion::Euler(input->GetRotation(Vector3::Up()));
    // At 60 frames a second the weight is about 0.083, a twelfth of the remaining turn per frame.
    spinner->SetLocalRotation(Quaternion::Lerp(spinner->LocalRotation(), heading, delta * 5.0f));
}

}  // namespace dg
