/*
 * Heals the craft and shows a popup at the bonus's own position, so Execute has to run before
 * Collect destroys the object.
 */
#include "progression/heal_bonus.h"

#include "interface/text_pool.h"
#include "platform/scene/scene.h"
#include "ship/main_module.h"

namespace dg {

void HealBonus::Execute(MainModule& mainModule) {
    mainModule.RecoverShipBy(healthAmount);
    TextPool::ShowPopup(scene(), MESSAGE, transform().Position());
}

void HealBonus::Collect() {
    scene().Destroy(&gameObject());
}

}  // namespace dg
